// The passes on real MP3 files made by lame, checked with independent
// readers (python3-mutagen, id3v2). Skipped where those tools are missing.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <regex>

#include "batch/low_bitrate_pass.h"
#include "batch/tag_passes.h"
#include "command_output.h"
#include "components/file_find.h"
#include "components/registry_enhanced.h"
#include "core/user_dialogs.h"
#include "mp3/bitrate_probe.h"
#include "platform/platform.h"
#include "registry/tree_registry_store.h"
#include "scratch_folder.h"

namespace tb {
namespace {

namespace fs = std::filesystem;

// Asks the shell's command -v whether the tool resolves, by name on PATH or as the absolute path
// given for python3; any nonzero status counts as missing.
bool Have(const std::string& tool) {
  return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// Single quotes let names with spaces and commas, such as the tagged test files, reach the shell
// as one argument.
std::string Quoted(const fs::path& path) {
  return "'" + path.string() + "'";
}

// Confirms are refused and messages and warnings dropped, while ShowInformation fails the test, so
// a pass that reports information here fails.
class SilentDialogs : public UserDialogs {
 public:
  void ShowMessage(const std::string&) override {}
  void ShowInformation(const std::string& text) override { ADD_FAILURE() << text; }
  void ShowWarning(const std::string&) override {}
  bool Confirm(const std::string&) override { return false; }
  bool ConfirmNoByDefault(const std::string&) override { return false; }
};

class LameFilesTest : public ::testing::Test {
 protected:
  // Skipping here keeps the test body from running, so each test may assume every tool. Then sox
  // makes in.wav, 0.2 s of a stereo 440 Hz sine at 44100 Hz, the input of every lame call.
  void SetUp() override {
    for (const char* tool : {"lame", "sox", "id3v2", "/usr/bin/python3"}) {
      if (!Have(tool)) GTEST_SKIP() << tool << " is not installed";
    }
    if (std::system("/usr/bin/python3 -c 'import mutagen' 2>/dev/null") != 0) {
      GTEST_SKIP() << "python3-mutagen is not installed";
    }
    ASSERT_EQ(
        std::system(("sox -n -r 44100 -c 2 " + Quoted(InputWav()) + " synth 0.2 sine 440").c_str()),
        0);
    // The music folder must exist before lame writes into it; the finder looks only there, not
    // below, for names matching *.mp?.
    fs::create_directories(music_);
    finder_.SetFilePattern("*.mp?");
    finder_.SetRecursive(false);
    finder_.SetStartDir(music_.string());
    registry_.SetRootKey(TRootKey::hkLocalMachine);
    registry_.SetKey("Software\\tarnBrooklet\\tB-rename");
  }
  fs::path InputWav() const { return fs::path(tree_.Root()) / "in.wav"; }

  // lameOptions: what lame is given besides the input and output.
  void Lame(const std::string& name, const std::string& lameOptions) {
    ASSERT_EQ(std::system(("lame --quiet " + lameOptions + " " + Quoted(InputWav()) + " " +
                           Quoted(music_ / name))
                              .c_str()),
              0)
        << lameOptions;
  }

  // Options stay default-constructed, so each test turns on only the flags it tests; log lines are
  // dropped.
  BatchContext Context() {
    return {.finder = finder_,
            .files = *files_,
            .registry = registry_,
            .dialogs = dialogs_,
            .logLine = [](const std::string&) {}};
  }

  // Members are built in declaration order: music_ uses tree_, finder_ holds files_, registry_
  // holds store_, so none may move above what it uses.
  testing::ScratchFolder tree_;
  fs::path music_ = fs::path(tree_.Root()) / "music";
  std::unique_ptr<FileSystem> files_ = MakePlatformFileSystem();
  TFileFind finder_{*files_};
  std::unique_ptr<RegistryStore> store_ = MakeMemoryRegistryStore();
  TRegistryEnhanced registry_{*store_};
  SilentDialogs dialogs_;
};

TEST_F(LameFilesTest, EachFileLandsInTheFolderItsFirstFrameSumNames) {
  // Sample rates of MPEG-1, 2 and 2.5, each with bitrates it allows.
  const std::map<std::string, std::vector<int>> rates = {
      {"44.1", {32, 56, 64, 96, 112, 128, 160}},
      {"22.05", {8, 16, 32, 56, 64, 96, 112, 128, 160}},
      {"11.025", {8, 16, 32, 56, 64}},
  };
  std::map<std::string, std::string> expected;  // name -> where it should end
  for (const auto& [rate, bitrates] : rates) {
    for (const int bitrate : bitrates) {
      for (const char* mode : {"m", "s"}) {
        const std::string name = rate + "_" + std::to_string(bitrate) + "_" + mode + ".mp3";
        Lame(name,
             "--cbr -t -b " + std::to_string(bitrate) + " --resample " + rate + " -m " + mode);
        // Byte 0 must be 0xFF; bytes 1 and 2 are summed and mapped by the same BitrateTextOfSum
        // the pass uses, so expectations follow its table rather than repeat it.
        const std::string head = testing::FileBytes(music_ / name).substr(0, 3);
        ASSERT_EQ(static_cast<unsigned char>(head[0]), 0xFF) << name;
        const std::string text = BitrateTextOfSum(static_cast<unsigned char>(head[1]) +
                                                  static_cast<unsigned char>(head[2]));
        // A sum giving kNotLowBitrate stays in place; any other label sends the file to
        // lowbitrate/<label>/<name>.
        expected[name] = text == kNotLowBitrate ? name : "lowbitrate/" + text + "/" + name;
      }
    }
  }
  // Begins with an ID3v2 tag: "ID" sums to no label, so the file is not low.
  Lame("id3v2.mp3", "--cbr -b 8 --resample 11.025 -m m --id3v2-only --tt Title");
  expected["id3v2.mp3"] = "id3v2.mp3";
  BatchContext context = Context();
  context.options.lessThan128 = true;
  LowBitratePass(context);

  int low = 0;
  for (const auto& [name, place] : expected) {
    EXPECT_TRUE(fs::is_regular_file(music_ / place)) << name << " not at " << place;
    // A bool adds as 0 or 1, so low counts files whose expected place differs from their name.
    low += place != name;
  }
  // More than ten moves keeps a table that labels almost nothing from passing; the checks below
  // pin outcomes without BitrateTextOfSum.
  EXPECT_GT(low, 10);
  EXPECT_TRUE(fs::is_regular_file(music_ / "lowbitrate/8kbps/11.025_8_m.mp3"));
  EXPECT_TRUE(fs::is_regular_file(music_ / "lowbitrate/64kbps,stereo/22.05_64_s.mp3"));
  EXPECT_TRUE(fs::is_regular_file(music_ / "44.1_128_s.mp3"));
}

TEST_F(LameFilesTest, IndependentReadersReadWhatTagPassWrote) {
  // One file starts untagged; the other has an ID3v1 tag whose title must be replaced and whose
  // album kept.
  Lame("Cure, the - A Forest.mp3", "-b 128 -t");
  Lame("Artist - Song - Live.mp3",
       "-b 128 -t --id3v1-only --tt Old --ta Someone --tl Album --ty 1999");
  const std::string audio = testing::FileBytes(music_ / "Cure, the - A Forest.mp3");
  registry_.WriteValue("ID3TagComment", Variant::String("[renamed with tb-rename]"));
  BatchContext context = Context();
  context.options.BatchID3Tag = true;
  context.options.BatchID3Comment = true;
  TagPass(context);

  const std::string appended = testing::FileBytes(music_ / "Cure, the - A Forest.mp3");
  // An ID3v1 tag is the file's last 128 bytes, so an untagged file grows by exactly that and keeps
  // its audio as a prefix.
  EXPECT_EQ(appended.size(), audio.size() + 128);
  EXPECT_EQ(appended.substr(0, audio.size()), audio);

  struct Expected {
    std::string file, title, artist, album;
  };
  // Title and artist come from the name split at the first " - ": "Artist - Song - Live" gives
  // artist "Artist" and title "Song - Live".
  for (const Expected& e :
       {Expected{"Cure, the - A Forest.mp3", "A Forest", "Cure, the", ""},
        Expected{"Artist - Song - Live.mp3", "Song - Live", "Artist", "Album"}}) {
    const fs::path path = music_ / e.file;
    // mutagen parses the last 128 bytes as ID3v1 and prints title, artist, comment and album
    // joined by "|", with "" for an absent frame.
    const std::string mutagen = testing::CommandOutput(
        "/usr/bin/python3 -c \"import sys; from mutagen.id3 import ParseID3v1; "
        "f = ParseID3v1(open(sys.argv[1], 'rb').read()[-128:]); "
        "print('|'.join(str(f.get(k, '')) for k in ('TIT2', 'TPE1', 'COMM', 'TALB')))\" " +
        Quoted(path));
    EXPECT_EQ(mutagen, e.title + "|" + e.artist + "|[renamed with tb-rename]|" + e.album + "\n");

    const std::string id3v2 = testing::CommandOutput("id3v2 -l " + Quoted(path));
    std::smatch fields;
    // ECMAScript "." stops at newlines, so (?:.|\n)* crosses lines to Comment; each lazy group
    // followed by " *" leaves out id3v2's padding spaces.
    ASSERT_TRUE(std::regex_search(id3v2, fields,
                                  std::regex("Title  : (.*?) *Artist: (.*?) *\\n(?:.|\\n)*"
                                             "Comment: (.*?) *(?:Track|\\n)")))
        << id3v2;
    EXPECT_EQ(fields[1], e.title);
    EXPECT_EQ(fields[2], e.artist);
    EXPECT_EQ(fields[3], "[renamed with tb-rename]");
  }
}

}  // namespace
}  // namespace tb
