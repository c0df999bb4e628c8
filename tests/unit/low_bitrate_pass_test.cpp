/*
 * Tests for the low-bitrate pass and its helpers. ProbeBitrate reads the first three bytes of a
 * file and passes the sum of the second and third to BitrateTextOfSum, which returns a label.
 * MarkedName writes that label into a file name in the bracket form that bitDisplay selects.
 * LowBitratePass probes every file in the batch context and then marks the low ones, moves them
 * into lowbitrate/<label>/, or does both, depending on the run options.
 */
#include "batch/low_bitrate_pass.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "batch_fixture.h"
#include "core/io_error.h"
#include "mp3/bitrate_probe.h"

namespace tb {
namespace {

using testing::BatchFixture;

// A file that begins with a frame header's first three bytes.
std::string Frame(const char* header) {
  // Only the first three bytes of header are copied, so header may be a string literal of exactly
  // three bytes. The zero padding makes the file long enough to probe.
  return std::string(header, 3) + std::string(400, '\0');
}

// Only the listed sums get a low label. Nearby sums such as 244, just past 0xE3 + 0x10 = 243, fall
// through to "128kbps,stereo", as do 0 and 510. 0xE3 + 0x20 and 0xF3 + 0x10 are the same sum, 259,
// so they must share the label "16kbps".
TEST(BitrateTextOfSumTest, LabelsEverySumOfTheTable) {
  struct Case {
    int sum;
    const char* text;
  };
  const Case cases[] = {
      {0xE3 + 0x10, "8kbps"},          {0xE3 + 0x20, "16kbps"},
      {0xF3 + 0x10, "16kbps"},         {0xE3 + 0x40, "32kbps,stereo"},
      {0xF3 + 0x40, "32kbps,mono"},    {0xFB + 0x40, "56kbps,mono"},
      {0xFB + 0x50, "64kbps,mono"},    {0xF3 + 0x70, "56kbps,stereo"},
      {0xFA + 0x70, "96kbps,stereo"},  {0xFB + 0x70, "96kbps,mono"},
      {0xF3 + 0x80, "64kbps,stereo"},  {0xFA + 0x80, "112kbps"},
      {0xFB + 0x80, "112kbps"},        {0xFA + 0x90, "128kbps,stereo"},
      {0xFB + 0x90, "128kbps,stereo"}, {0xFB + 0x92, "128kbps,stereo"},
      {0xFB + 0x60, "128kbps,stereo"}, {0xFB + 0x82, "128kbps,stereo"},
      {0x44 + 0x33, "128kbps,stereo"}, {0, "128kbps,stereo"},
      {510, "128kbps,stereo"},         {244, "128kbps,stereo"},
  };
  // The sum is streamed into the failure message so a mismatch shows which sum failed.
  for (const auto& c : cases) EXPECT_EQ(BitrateTextOfSum(c.sum), c.text) << c.sum;
}

TEST(ProbeBitrateTest, ReadsTheFirstThreeBytesOfAnyFileItCanRead) {
  testing::ScratchFolder folder;
  FileSystem& files = folder.Files();
  // An ID3 file is probed like any other file: 'D' + '3' is 0x44 + 0x33 = 119, which has no entry
  // and so reads as "128kbps,stereo".
  EXPECT_EQ(ProbeBitrate(files, folder.Write("id3.mp3", "ID3\x03" + std::string(50, '\0'))),
            "128kbps,stereo");
  // Three bytes are the minimum: 0xFB + 0x70 = 363 maps to "96kbps,mono".
  EXPECT_EQ(ProbeBitrate(files, folder.Write("three.mp3", "\xFF\xFB\x70")), "96kbps,mono");

  const std::string readOnly = folder.Write("ro.mp3", Frame("\xFF\xF3\x80"));
  // Probing must work on a read-only file and must leave the read-only attribute set, which the
  // next two checks confirm.
  ASSERT_TRUE(files.SetAttributes(readOnly, attr::kReadOnly));
  EXPECT_EQ(ProbeBitrate(files, readOnly), "64kbps,stereo");
  EXPECT_TRUE(files.GetAttributes(readOnly) & attr::kReadOnly);
  // Replaces the read-only attribute with the archive attribute alone.
  files.SetAttributes(readOnly, attr::kArchive);

  // Files of zero, one and two bytes are each too short. The same name is rewritten on each pass
  // of the loop.
  for (const std::string& bytes : {std::string(), std::string("\xFF"), std::string("\xFF\xFB")}) {
    const std::string path = folder.Write("short.mp3", bytes);
    try {
      ProbeBitrate(files, path);
      // Reached only if ProbeBitrate returned instead of throwing.
      FAIL() << "no error for " << bytes.size() << " bytes";
    } catch (const IoError& error) {
      // The message names the path and the actual length, and uses "byte" only when the length is
      // exactly 1.
      EXPECT_EQ(std::string(error.what()), "cannot read the bitrate of '" + path +
                                               "': the file is only " +
                                               std::to_string(bytes.size()) +
                                               (bytes.size() == 1 ? " byte" : " bytes") + " long");
    }
  }
}

TEST(MarkedNameTest, MarksTheNameOnceInTheSelectedForm) {
  struct Case {
    std::string name;
    std::string bitDisplay;
    std::string marked;
  };
  // The bracket form is taken from bitDisplay's first character. An empty bitDisplay, or one in
  // another letter case, gives parentheses. A name that already ends in the same mark before its
  // extension is returned unchanged. The extension keeps its own letter case.
  const Case cases[] = {
      {"Song.mp3", "[bitrate,stereo]", "Song[96kbps,mono].mp3"},
      {"Song.mp3", "(bitrate,stereo)", "Song(96kbps,mono).mp3"},
      {"Song.mp3", "@bitrate,stereo", "Song@96kbps,mono.mp3"},
      {"Song(96kbps,mono).mp3", "(bitrate,stereo)", "Song(96kbps,mono).mp3"},
      {"Song.MP3", "[bitrate,stereo]", "Song[96kbps,mono].MP3"},
      {"Song.mp3", "", "Song(96kbps,mono).mp3"},
      {"Song.mp3", "(Bitrate,Stereo)", "Song(96kbps,mono).mp3"},
      // Only the end of the name is the file's extension or an earlier mark.
      {"song.mp3.mp3", "(bitrate,stereo)", "song.mp3(96kbps,mono).mp3"},
      {"A .mp3 Remix - B.mp3", "(bitrate,stereo)", "A .mp3 Remix - B(96kbps,mono).mp3"},
      {"(96kbps,mono).mp3 Live.mp3", "(bitrate,stereo)", "(96kbps,mono).mp3 Live(96kbps,mono).mp3"},
      {"Song.mp3(96kbps,mono).mp3", "(bitrate,stereo)", "Song.mp3(96kbps,mono).mp3"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MarkedName(c.name, "96kbps,mono", c.bitDisplay), c.marked) << c.name << c.bitDisplay;
  }
}

TEST(LowBitratePassTest, MovesOrMarksEachLowFile) {
  struct Case {
    bool move;
    bool mark;
    std::string bitDisplay;
    std::string after;
  };
  // Moving alone leaves the file name as it was. Marking and moving together first marks the name
  // and then moves the marked file into the label's folder.
  const Case cases[] = {
      {true, false, "", "lowbitrate/96kbps,mono/Song.mp3"},
      {false, true, "[bitrate,stereo]", "Song[96kbps,mono].mp3"},
      {false, true, "(bitrate,stereo)", "Song(96kbps,mono).mp3"},
      {false, true, "@bitrate,stereo", "Song@96kbps,mono.mp3"},
      {true, true, "(bitrate,stereo)", "lowbitrate/96kbps,mono/Song(96kbps,mono).mp3"},
  };
  for (const auto& c : cases) {
    // Each case needs a fresh fixture, because the pass renames or moves Song.mp3.
    BatchFixture batch;
    batch.folder.Write("Song.mp3", Frame("\xFF\xFB\x70"));
    // 0xFB + 0x90 = 395 reads as "128kbps,stereo", so Good.mp3 must not be touched in any case.
    batch.folder.Write("Good.mp3", Frame("\xFF\xFB\x90"));
    batch.Context().options.lessThan128 = c.move;
    batch.Context().options.addBitrateInfo = c.mark;
    batch.Context().options.bitDisplay = c.bitDisplay;

    LowBitratePass(batch.Context());

    // Whatever the options, the pass logs exactly this one line.
    EXPECT_EQ(batch.log, std::vector<std::string>{"   ADDING Bitvalue to Lowquality files"});
    // Both moving and renaming must keep the file's bytes unchanged.
    EXPECT_EQ(batch.Read(c.after), Frame("\xFF\xFB\x70")) << c.after;
    EXPECT_FALSE(batch.Exists("Song.mp3")) << c.after;
    EXPECT_EQ(batch.Read("Good.mp3"), Frame("\xFF\xFB\x90"));
  }
}

TEST(LowBitratePassTest, SecondRunKeepsMarksAndEachTextHasItsFolder) {
  BatchFixture batch;
  batch.folder.Write("a.mp3", Frame("\xFF\xFB\x70"));
  batch.folder.Write("b.mp3", Frame("\xFF\xF3\x80"));
  batch.Context().options.addBitrateInfo = true;
  batch.Context().options.bitDisplay = "@bitrate,stereo";
  // The second run finds each name already marked and must not add a second mark.
  LowBitratePass(batch.Context());
  LowBitratePass(batch.Context());
  EXPECT_TRUE(batch.Exists("a@96kbps,mono.mp3"));
  EXPECT_TRUE(batch.Exists("b@64kbps,stereo.mp3"));

  // Moving after marking uses each file's own label for its folder, and the marked name is kept.
  batch.Context().options.addBitrateInfo = false;
  batch.Context().options.lessThan128 = true;
  LowBitratePass(batch.Context());
  EXPECT_TRUE(batch.Exists("lowbitrate/96kbps,mono/a@96kbps,mono.mp3"));
  EXPECT_TRUE(batch.Exists("lowbitrate/64kbps,stereo/b@64kbps,stereo.mp3"));
}

TEST(LowBitratePassTest, AFolderNamedLikeTheExtensionIsNotEdited) {
  BatchFixture batch;
  batch.SearchIn("old.mp3 files");
  batch.folder.Write("old.mp3 files/Song.mp3", Frame("\xFF\xFB\x70"));
  batch.Context().options.addBitrateInfo = true;
  batch.Context().options.bitDisplay = "[bitrate,stereo]";
  LowBitratePass(batch.Context());
  // Only the file-name part is marked. The folder "old.mp3 files" contains ".mp3" but stays as it
  // is.
  EXPECT_TRUE(batch.Exists("old.mp3 files/Song[96kbps,mono].mp3"));
}

// Folders of the pass already there in other letter case are the pass's
// folders, as on a file system that ignores case.
TEST(LowBitratePassTest, FoldersDifferingOnlyInLetterCaseAreUsed) {
  BatchFixture batch;
  batch.Context().options.lessThan128 = true;
  batch.folder.MakeDir("LowBitrate/64KBPS,Stereo");
  batch.folder.Write("song.mp3", Frame("\xFF\xF3\x80"));
  LowBitratePass(batch.Context());
  EXPECT_EQ(batch.Read("LowBitrate/64KBPS,Stereo/song.mp3"), Frame("\xFF\xF3\x80"));
  // Collects every path under the scratch folder. The set must hold only the existing folders and
  // the file, so no second folder in lower case was created.
  std::set<std::string> entries;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(batch.folder.Native())) {
    entries.insert(entry.path().lexically_relative(batch.folder.Native()).generic_string());
  }
  EXPECT_EQ(entries, (std::set<std::string>{"LowBitrate", "LowBitrate/64KBPS,Stereo",
                                            "LowBitrate/64KBPS,Stereo/song.mp3"}));
}

TEST(LowBitratePassTest, AFileTooShortToProbeEndsThePass) {
  BatchFixture batch;
  // Two bytes is too short to probe, and a move was requested.
  batch.folder.Write("x.mp3", "\xFF\xFB");
  batch.Context().options.lessThan128 = true;
  // The IoError leaves the pass instead of the file being skipped.
  EXPECT_THROW(LowBitratePass(batch.Context()), IoError);
  // The failing file is neither moved nor deleted.
  EXPECT_TRUE(batch.Exists("x.mp3"));
}

}  // namespace
}  // namespace tb
