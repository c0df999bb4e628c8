/*
 * Tests NameFromDescription, which looks for a line beginning with the file name in the
 * descript.ion file of a given directory and returns the text after the name. When no such line
 * exists, it returns the name less its extension part. A fixture writes the description file into
 * a scratch folder and calls through a NameContext built from options, the folder's file system,
 * in-memory word lists and the directory. Further tests cover attributes and a file that cannot be
 * opened.
 */
#include "rename/description_source.h"

#include <gtest/gtest.h>

#include "core/io_error.h"
#include "rename/memory_word_lists.h"
#include "scratch_folder.h"
#include "untouchable_file_system.h"

namespace tb {
namespace {

struct DescriptionCase {
  std::string file;
  std::string name;
  std::string expected;
};

class NameFromDescriptionTest : public ::testing::Test {
 protected:
  std::string Describe(const std::string& name, const std::string& dir) {
    return NameFromDescription(name, NameContext{options_, folder_.Files(), lists_, dir});
  }

  testing::ScratchFolder folder_;
  RunOptions options_;
  MemoryWordLists lists_;
};

// Names match regardless of letter case, Windows-1252 letters included. A quoted name may hold
// spaces and needs no blank after the closing quote. When several lines match, the last one wins.
// Only the line end is cut, so trailing blanks stay.
TEST_F(NameFromDescriptionTest, LinesThatBeginWithTheName) {
  const DescriptionCase cases[] = {
      {"song.mp3 the cure - a forest\r\n", "song.mp3", "the cure - a forest"},
      {"SONG.MP3   The Cure\r\n", "song.mp3", "The Cure"},
      {"\"my song.mp3\" the cure - a forest\r\n", "my song.mp3", "the cure - a forest"},
      {"\"my song.mp2\" the cure\r\n", "my song.mp2", "the cure"},
      {"\"MY SONG.MP2\"the cure\r\n", "my song.mp2", "the cure"},
      {"\xC9T\xC9.mp3 x\r\n", "\xE9t\xE9.mp3", "x"},  // code-page case mapping
      {"song.mp3 first\r\nsong.mp3 second\r\n", "song.mp3", "second"},
      {"song.mp3\tx  \r\n", "song.mp3", "x  "},  // trailing blanks stay for the pipeline
      {"song.mp3\r\n", "song.mp3", ""},
      {"song.mp3 last line without end", "song.mp3", "last line without end"},
  };
  for (const auto& c : cases) {
    folder_.Write("descript.ion", c.file);
    EXPECT_EQ(Describe(c.name, folder_.Dir()), c.expected) << c.file;
  }
}

// The fallback drops the last four characters. "song.mp3" gives "song" and "abcd" gives "", but
// "ab", being shorter than four, stays whole. A name found inside a longer name ("a.mp3" in
// "banana.mp3") does not count.
TEST_F(NameFromDescriptionTest, OtherLinesGiveTheNameLessItsExtensionPart) {
  const DescriptionCase cases[] = {
      {"banana.mp3 yellow\r\n", "a.mp3", "a"},  // the name inside another name
      {"song.mp3x y\r\n", "song.mp3", "song"},
      {"other.mp3 x\r\n", "song.mp3", "song"},
      {"\"song.mp3 x\r\n", "song.mp3", "song"},               // unclosed quote
      {"x.mp3 one\nsong.mp3 two\r\n", "song.mp3", "song"},    // a lone LF ends no line
      {"a.mp3 x\r\n\x1Asong.mp3 y\r\n", "song.mp3", "song"},  // Ctrl-Z ends the file
      {"", "abcd", ""},
      {"", "ab", "ab"},
  };
  for (const auto& c : cases) {
    folder_.Write("descript.ion", c.file);
    EXPECT_EQ(Describe(c.name, folder_.Dir()), c.expected) << c.file;
  }
  // A lone LF does not end a line, so the text for "x.mp3" runs across it up to the CR LF.
  folder_.Write("descript.ion", "x.mp3 one\nsong.mp3 two\r\n");
  EXPECT_EQ(Describe("x.mp3", folder_.Dir()), "one\nsong.mp3 two");
}

// Only the given directory's file is consulted. The name DESCRIPT.ION in capitals is still found,
// and a directory without the file falls back to "song".
TEST_F(NameFromDescriptionTest, FileIsLookedUpInTheFilesOwnDirectory) {
  EXPECT_EQ(Describe("song.mp3", folder_.Dir()), "song");
  folder_.Write("descript.ion", "song.mp3 top\r\n");
  folder_.Write("sub/DESCRIPT.ION", "song.mp3 sub\r\n");  // any letter case
  EXPECT_EQ(Describe("song.mp3", folder_.Dir()), "top");
  EXPECT_EQ(Describe("song.mp3", folder_.Dir("sub")), "sub");
  EXPECT_EQ(Describe("song.mp3", folder_.Dir("empty")), "song");
}

// The read-only and hidden attributes do not stop the read; the archive attribute is put back
// afterwards.
TEST_F(NameFromDescriptionTest, HiddenReadOnlyFileIsRead) {
  const std::string path = folder_.Write("descript.ion", "song.mp3 kept\r\n");
  FileSystem& files = folder_.Files();
  ASSERT_TRUE(files.SetAttributes(path, attr::kReadOnly | attr::kHidden));
  EXPECT_EQ(Describe("song.mp3", folder_.Dir()), "kept");
  files.SetAttributes(path, attr::kArchive);
}

// A description file that exists but cannot be read.
class LockedDescriptionFile : public testing::UntouchableFileSystem {
 public:
  // Answering true makes NameFromDescription go on to OpenText, which always throws here.
  bool FileExists(const std::string&) override { return true; }
  std::unique_ptr<TextFile> OpenText(const std::string& path) override {
    throw IoError(13, "cannot open " + path + " for reading: Permission denied");
  }
};

// The IoError keeps its code (13), and its message is prefixed with the full path, built from
// "/music/" plus "descript.ion".
TEST(NameFromDescription, UnreadableFileEndsWithAMessageNamingIt) {
  LockedDescriptionFile files;
  MemoryWordLists lists;
  const RunOptions options;
  try {
    NameFromDescription("x.mp3", NameContext{options, files, lists, "/music/"});
    // Reached only if no IoError escaped.
    FAIL() << "no error";
  } catch (const IoError& error) {
    EXPECT_EQ(error.Code(), 13);
    EXPECT_STREQ(error.what(),
                 "Cannot read the description file '/music/descript.ion': cannot open "
                 "/music/descript.ion for reading: Permission denied");
  }
}

}  // namespace
}  // namespace tb
