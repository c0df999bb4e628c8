/*
 * Tests how artist and title are split from a file name, and how TagPass and StripTagsPass write
 * and strip the 128-byte ID3v1 record at a file's end. BatchFixture supplies the folder, the
 * finder, the settings registry, the log and the renderer. Each test sets options on
 * batch_.Context() and runs a pass over the folder. PaddedTag builds the exact bytes expected
 * after a pass, and kAudio is 300 bytes of 0xFF placed before any tag.
 */
#include "batch/tag_passes.h"

#include <gtest/gtest.h>

#include "batch_fixture.h"
#include "core/io_error.h"
#include "tag_bytes.h"

namespace tb {
namespace {

using testing::BatchFixture;
using Lines = std::vector<std::string>;

// A whole record as the pass writes it: every field padded with spaces.
std::string PaddedTag(testing::Id3v1Fields fields) {
  // The pass pads every field with spaces, so the expected record is built the same way.
  fields.pad = ' ';
  return testing::Id3v1Tag(fields);
}

const std::string kAudio(300, '\xFF');

// The title is what follows the first dash and the artist is what precedes it, with spaces kept.
// Only a lower-case ".mp3" is removed. For example, "A-x.m.mp3p3" gives "x.m.mp3p3", then "x.mp3"
// once ".mp3" is removed, then "x" when the search starts over.
TEST(TagTextsFromNameTest, SplitsAtTheFirstDash) {
  struct Case {
    std::string name;
    std::string title;
    std::string artist;
  };
  const Case cases[] = {
      {"Cure, the - A Forest.mp3", "A Forest", "Cure, the "},
      {"Artist - Song - Live.mp3", "Song - Live", "Artist "},
      {"Intro.mp3", "Intro", ""},
      {"Artist - Song.mp2", "Song.mp2", "Artist "},
      {"Artist - Song.MP3", "Song.MP3", "Artist "},
      {"-Song.mp3", "Song", ""},
      {"A-x.m.mp3p3", "x", "A"},            // removal searches again from the start
      {" A -  Song .mp3", "Song ", " A "},  // trimmed before ".mp3" goes
  };
  for (const auto& c : cases) {
    const TagTexts texts = TagTextsFromName(c.name);
    EXPECT_EQ(texts.title, c.title) << c.name;
    EXPECT_EQ(texts.artist, c.artist) << c.name;
  }
}

class TagPassTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The comment text the pass reads from settings when the comment option is on.
    batch_.registry.WriteValue("ID3TagComment", Variant::String("[renamed with tb-rename]"));
  }

  BatchFixture batch_;
};

TEST_F(TagPassTest, AppendsANewTagOrWritesIntoTheOneThereIs) {
  struct Case {
    bool comment;
    bool titleAndArtist;
    std::string before;
    std::string after;
  };
  const std::string old = PaddedTag({.title = "Old",
                                     .artist = "Someone",
                                     .album = "Album",
                                     .year = "1999",
                                     .comment = "old comment",
                                     .genre = '\x11'});
  // With no tag, a new record is appended after the audio. With an existing tag, only the chosen
  // fields are rewritten and the album, year and genre are kept. A file that is exactly one record
  // long is treated as already tagged.
  const Case cases[] = {
      {false, true, kAudio, kAudio + PaddedTag({.title = "A Forest", .artist = "Cure, the "})},
      {false, true, kAudio + old,
       kAudio + PaddedTag({.title = "A Forest",
                           .artist = "Cure, the ",
                           .album = "Album",
                           .year = "1999",
                           .comment = "old comment",
                           .genre = '\x11'})},
      {true, false, kAudio, kAudio + PaddedTag({.comment = "[renamed with tb-rename]"})},
      {true, false, kAudio + old,
       kAudio + PaddedTag({.title = "Old",
                           .artist = "Someone",
                           .album = "Album",
                           .year = "1999",
                           .comment = "[renamed with tb-rename]",
                           .genre = '\x11'})},
      {true, true, old,
       PaddedTag({.title = "A Forest",
                  .artist = "Cure, the ",
                  .album = "Album",
                  .year = "1999",
                  .comment = "[renamed with tb-rename]",
                  .genre = '\x11'})},  // exactly 128 bytes
  };
  for (const auto& c : cases) {
    batch_.folder.Write("Cure, the - A Forest.mp3", c.before);
    // The two options choose independently whether the comment and the title and artist are
    // written.
    batch_.Context().options.BatchID3Comment = c.comment;
    batch_.Context().options.BatchID3Tag = c.titleAndArtist;
    TagPass(batch_.Context());
    EXPECT_EQ(batch_.Read("Cure, the - A Forest.mp3"), c.after) << c.comment << c.titleAndArtist;
  }
}

// The log keeps the comment in full, while every field written is cut to 30 characters. For
// example, "A title of more than thirty characters" becomes "A title of more than thirty ch".
TEST_F(TagPassTest, LogsTheCommentAsReadAndCutsEveryFieldAt30) {
  const std::string longComment = "a comment of more than thirty characters";
  batch_.registry.WriteValue("ID3TagComment", Variant::String(longComment));
  const std::string name =
      "An artist of more than thirty characters-A title of more than thirty characters.mp3";
  batch_.folder.Write(name, kAudio);
  batch_.Context().options.BatchID3Comment = true;
  batch_.Context().options.BatchID3Tag = true;

  TagPass(batch_.Context());

  EXPECT_EQ(batch_.log, (Lines{"   Adding the ID3TAGComment: " + longComment,
                               "   Adding the ID3TAG (Artist + Song)"}));
  EXPECT_EQ(batch_.Read(name), kAudio + PaddedTag({.title = "A title of more than thirty ch",
                                                   .artist = "An artist of more than thirty ",
                                                   .comment = "a comment of more than thirty "}));
}

TEST_F(TagPassTest, WithoutTheCommentOptionTheCommentIsNeitherReadNorLogged) {
  batch_.folder.Write("Intro.mp3", kAudio);
  batch_.Context().options.BatchID3Tag = true;
  TagPass(batch_.Context());
  EXPECT_EQ(batch_.log, Lines{"   Adding the ID3TAG (Artist + Song)"});
  EXPECT_EQ(batch_.Read("Intro.mp3"), kAudio + PaddedTag({.title = "Intro"}));
}

// The file is read-only, yet both passes rewrite it and leave it read-only afterwards.
TEST_F(TagPassTest, ReadOnlyFilesAreTaggedAndStrippedAndStayReadOnly) {
  const std::string path = batch_.folder.Write("A-B.mp3", kAudio);
  FileSystem& files = batch_.folder.Files();
  ASSERT_TRUE(files.SetAttributes(path, attr::kReadOnly));
  batch_.Context().options.BatchID3Tag = true;

  TagPass(batch_.Context());
  EXPECT_EQ(batch_.Read("A-B.mp3"), kAudio + PaddedTag({.title = "B", .artist = "A"}));
  EXPECT_TRUE(files.GetAttributes(path) & attr::kReadOnly);

  StripTagsPass(batch_.Context());
  EXPECT_EQ(batch_.Read("A-B.mp3"), kAudio);
  EXPECT_TRUE(files.GetAttributes(path) & attr::kReadOnly);
  // Makes the file writable again once the checks are done.
  files.SetAttributes(path, attr::kArchive);
}

// Each run removes only the last 128 bytes once. A file that is exactly a tag ends empty, a file
// with two tags keeps one, and a file without a final tag is left as it was.
TEST_F(TagPassTest, StripCutsOneTagPerRunAndLeavesUntaggedFilesAlone) {
  const std::string tag = PaddedTag({.title = "T", .artist = "A"});
  batch_.folder.Write("exactly.mp3", tag);
  batch_.folder.Write("twice.mp3", kAudio + tag + tag);
  batch_.folder.Write("untagged.mp3", kAudio);

  StripTagsPass(batch_.Context());

  EXPECT_EQ(batch_.log, Lines{"   Batch Removing All ID3TAGS.."});
  EXPECT_EQ(batch_.Read("exactly.mp3"), "");
  EXPECT_EQ(batch_.Read("twice.mp3"), kAudio + tag);
  EXPECT_EQ(batch_.Read("untagged.mp3"), kAudio);
}

TEST_F(TagPassTest, AShortFileEndsThePassWithItsNameAndEarlierFilesAreDone) {
  // A folder's own files come before those of its sub-folders.
  batch_.folder.Write("A-B.mp3", kAudio);
  // Both sub-folder files are too short for a tag. Either may be reached first, so either error
  // message is accepted.
  const std::string shortFile = batch_.folder.Write("sub/short.mp3", std::string(57, 'x'));
  const std::string oneByte = batch_.folder.Write("one/x.mp3", "x");
  batch_.finder.SetRecursive(true);
  batch_.Context().options.BatchID3Tag = true;

  try {
    TagPass(batch_.Context());
    FAIL() << "no error";
  } catch (const IoError& error) {
    const std::string what = error.what();
    EXPECT_TRUE(what == "cannot tag '" + shortFile + "': the file is only 57 bytes long" ||
                what == "cannot tag '" + oneByte + "': the file is only 1 byte long")
        << what;
  }
  // The top folder's file comes before the sub-folders and is already tagged when the pass stops.
  EXPECT_EQ(batch_.Read("A-B.mp3"), kAudio + PaddedTag({.title = "B", .artist = "A"}));

  try {
    StripTagsPass(batch_.Context());
    FAIL() << "no error";
  } catch (const IoError& error) {
    // Checks only the message's prefix, since rfind from position 0 returns 0 exactly when the
    // text starts with it.
    EXPECT_EQ(std::string(error.what()).rfind("cannot remove the tag of '", 0), 0u);
  }
  // The strip pass likewise removes the earlier file's tag before it stops at a short file.
  EXPECT_EQ(batch_.Read("A-B.mp3"), kAudio);
}

TEST_F(TagPassTest, AFailedSearchIsReportedAndThePassEndsQuietly) {
  // A start folder that does not exist makes the file search fail.
  batch_.finder.SetStartDir(batch_.folder.Dir() + "missing");
  batch_.Context().options.BatchID3Tag = true;
  TagPass(batch_.Context());
  StripTagsPass(batch_.Context());
  const auto notices = batch_.renderer.Notices();
  // Each pass reports the failed search as one notice and returns without throwing.
  ASSERT_EQ(notices.size(), 2u);
  EXPECT_EQ(notices[0].text, "error reading drive");
  EXPECT_EQ(notices[0].kind, MessageKind::Information);
}

}  // namespace
}  // namespace tb
