/*
 * Tests NameFromTag, which builds "artist - title" plus the file's own extension. The name comes
 * from the ID3v1 tag in the last 128 bytes or, with Id3v2First, from a leading ID3v2 tag when that
 * tag is usable. A blank or missing tag gives no name, and a file too short to read or missing
 * ends with an IoError. ScratchFolder holds real files, and ReadOnlyMedium checks that reading a
 * name never writes.
 */
#include "mp3/tag_source.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>

#include "core/io_error.h"
#include "faulty_file_system.h"
#include "scratch_folder.h"
#include "tag_bytes.h"

namespace tb {
namespace {

std::string Audio(std::size_t size) {
  return std::string(size, '\xFF');
}

class NameFromTagTest : public ::testing::Test {
 protected:
  // Defaults to reading the ID3v1 tag only.
  std::optional<std::string> NameOf(const std::string& name, TagChoice choice = TagChoice::Id3v1) {
    return NameFromTag(folder_.Files(), folder_.Dir(), name, choice);
  }

  testing::ScratchFolder folder_;
};

// A file without a tag, or with a blank one, gives no name: it keeps its own.
TEST_F(NameFromTagTest, ArtistAndTitleOfTheLast128Bytes) {
  const std::optional<std::string> none;
  struct Case {
    std::string name;
    std::string bytes;
    std::optional<std::string> expected;
  };
  // Leading spaces are trimmed, and a tag whose fields are blank after trimming gives no name. The
  // "TAG" marker must be upper case and start exactly 128 bytes from the end. A name with no
  // extension gets none, and "x.y.mpeg" keeps only ".mpeg".
  const Case cases[] = {
      {"x.mp3", Audio(300) + testing::ArtistTitleTag("Cure, the", "A Forest"),
       "Cure, the - A Forest.mp3"},
      {"x.mp3", testing::ArtistTitleTag("A", "B"), "A - B.mp3"},  // exactly 128 bytes
      {"x.mp3", Audio(300) + testing::ArtistTitleTag("  Cure, the", "", '\0'), "Cure, the - .mp3"},
      {"x.mp3", Audio(300) + testing::ArtistTitleTag("", "A Forest", '\0'), " - A Forest.mp3"},
      {"x.mp3", Audio(300) + testing::ArtistTitleTag("", "", '\0'), none},
      {"x.mp3", Audio(300) + testing::ArtistTitleTag("", ""), none},
      {"x.mp3", Audio(300) + testing::ArtistTitleTag("  ", " \t "), none},
      {"x.mp3", Audio(300), none},
      {"x.mp3", Audio(300) + "tag" + testing::ArtistTitleTag("A", "B").substr(3), none},
      {"x.mp3", Audio(300) + testing::ArtistTitleTag("A", "B") + "!",
       none},  // "TAG" one byte too early
      {"track", Audio(10) + testing::ArtistTitleTag("A", "B"), "A - B"},
      {"x.y.mpeg", Audio(10) + testing::ArtistTitleTag("A", "B"), "A - B.mpeg"},
  };
  for (const auto& c : cases) {
    folder_.Write(c.name, c.bytes);
    // Adds the expected name, or "(none)", to any failure message.
    EXPECT_EQ(NameOf(c.name), c.expected) << c.expected.value_or("(none)");
  }
}

TEST_F(NameFromTagTest, Id3v2FirstTakesAUsableId3v2TagElseTheId3v1Tag) {
  using testing::Id3v2Tag;
  const std::string long_title = "A Forest (a title far longer than thirty characters)";
  const std::string v1 = testing::ArtistTitleTag("V1 artist", "V1 title");
  const std::string cyrillic = "\xD0\x9A\xD0\xB8\xD0\xBD\xD0\xBE";
  struct Case {
    std::string bytes;
    std::optional<std::string> id3v2_first;
  };
  // ID3v2 fields are not cut to 30 characters. An encoding-0 artist keeps its bytes as they are,
  // apart from trimming. The encoding-3 case and a blank ID3v2 tag both fall back to the ID3v1
  // tag, and with no ID3v1 tag a blank ID3v2 tag gives no name.
  const Case cases[] = {
      {Id3v2Tag({.artist = "Cure, the", .title = long_title}) + Audio(300) + v1,
       "Cure, the - " + long_title + ".mp3"},
      {Id3v2Tag({.artist = "  Cure\xE9 ", .title = "", .encoding = '\0', .version = 4}) +
           Audio(300) + v1,
       "Cure\xE9 - .mp3"},
      {Id3v2Tag({.artist = cyrillic, .title = "Title", .encoding = '\3', .version = 4}) +
           Audio(300) + v1,
       "V1 artist - V1 title.mp3"},
      {Id3v2Tag({.artist = " ", .title = "", .encoding = '\0'}) + Audio(300) + v1,
       "V1 artist - V1 title.mp3"},
      {Audio(300) + v1, "V1 artist - V1 title.mp3"},
      {Id3v2Tag({.artist = " ", .title = "", .encoding = '\0'}) + Audio(300), std::nullopt},
      {Id3v2Tag({.artist = "A", .title = "B"}), "A - B.mp3"},  // shorter than an ID3v1 tag
  };
  for (const auto& c : cases) {
    folder_.Write("x.mp3", c.bytes);
    EXPECT_EQ(NameOf("x.mp3", TagChoice::Id3v2First), c.id3v2_first);
  }
  // Without the choice the ID3v1 tag is read as ever, even behind a usable
  // ID3v2 tag; with it, a file shorter than an ID3v1 tag whose ID3v2 tag
  // gives nothing ends with the ID3v1 tag's error.
  folder_.Write("x.mp3", cases[0].bytes);
  EXPECT_EQ(NameOf("x.mp3"), "V1 artist - V1 title.mp3");
  // Four bytes with no usable ID3v2 tag fall through to the ID3v1 read, which throws because the
  // file is shorter than a record.
  folder_.Write("x.mp3", "ID3\3");
  EXPECT_THROW(NameOf("x.mp3", TagChoice::Id3v2First), IoError);
}

TEST_F(NameFromTagTest, ReadsATagWrittenByAnIndependentTool) {
  // TB_FIXTURES_DIR comes from the build. The size check confirms the whole fixture was read
  // before it is used.
  std::ifstream fixture(TB_FIXTURES_DIR "/id3/tagged_by_id3v2.mp3", std::ios::binary);
  std::stringstream bytes;
  bytes << fixture.rdbuf();
  ASSERT_EQ(bytes.str().size(), 428u);
  folder_.Write("x.mp3", bytes.str());
  // Read as ID3v1 by default, so the title is cut at 30 characters.
  EXPECT_EQ(NameOf("x.mp3"), "Cure, the - A Forest (a title longer than.mp3");
}

// A read-only medium, where opening for writing and changing attributes fail.
class ReadOnlyMedium : public testing::FaultyFileSystem {
 public:
  using FaultyFileSystem::FaultyFileSystem;
  std::unique_ptr<BinaryFile> OpenBinary(const std::string& path, OpenMode mode) override {
    // Any open other than read-only throws, so a write attempt shows up as a test error.
    if (mode != OpenMode::ReadOnly) throw IoError(30, "cannot open " + path + " for writing");
    return FaultyFileSystem::OpenBinary(path, mode);
  }
  bool SetAttributes(const std::string&, std::uint32_t) override {
    // Fails the test if any attribute is changed.
    ADD_FAILURE() << "attributes changed";
    return false;
  }
};

TEST_F(NameFromTagTest, ReadingANameOpensForReadingOnlyAndChangesNoAttribute) {
  const std::string path = folder_.Write("x.mp3", Audio(10) + testing::ArtistTitleTag("A", "B"));
  ReadOnlyMedium medium(folder_.Files());
  EXPECT_EQ(NameFromTag(medium, folder_.Dir(), "x.mp3"), "A - B.mp3");
  folder_.Write("y.mp3", testing::Id3v2Tag({.artist = "C", .title = "D"}) + Audio(10) +
                             testing::ArtistTitleTag("A", "B"));
  EXPECT_EQ(NameFromTag(medium, folder_.Dir(), "y.mp3", TagChoice::Id3v2First), "C - D.mp3");
}

TEST_F(NameFromTagTest, ShortFileEndsWithAMessageGivingItsSize) {
  // The message uses the singular "byte" when the size is 1.
  for (const auto& [size, length] : {std::pair{57, "57 bytes"}, std::pair{1, "1 byte"}}) {
    const std::string path = folder_.Write("x.mp3", Audio(size));
    try {
      NameOf("x.mp3");
      FAIL() << "no error";
    } catch (const IoError& error) {
      EXPECT_EQ(std::string(error.what()), "Cannot read the ID3v1 tag of '" + path +
                                               "': the file is only " + length + " long");
    }
  }
}

TEST_F(NameFromTagTest, MissingFileEndsWithAMessageNamingIt) {
  try {
    NameOf("gone.mp3");
    FAIL() << "no error";
  } catch (const IoError& error) {
    // Only the prefix is checked, because the rest of the message comes from the file system.
    EXPECT_EQ(std::string(error.what())
                  .rfind("Cannot read the ID3v1 tag of '" + folder_.Dir() + "gone.mp3': ", 0),
              0u)
        << error.what();
  }
}

}  // namespace
}  // namespace tb
