// tb-rename over lame-made files tagged by mid3v2 (ID3v2.4, UTF-8) and by
// id3v2 (an ID3v1 tag beside it): with renameFromID3v2 the full-length
// names come from the ID3v2 tags, a Cyrillic one, which Windows-1252 cannot
// spell, keeps its name; without it the ID3v1 tags name the files as ever.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>

#include "child_process.h"

namespace tb {
namespace {

namespace fs = std::filesystem;

// The settings file turns on addspace and renameFromID3; Run writes it before each run and appends
// renameFromID3v2 only when the ID3v2 tags should name the files.
const char kSettings[] =
    "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\tarnBrooklet\\tB-rename]\r\n"
    "\"addspace\"=dword:00000001\r\n\"renameFromID3\"=dword:00000001\r\n";

// One file to make from the shared tone: mid3v2 writes the v2 fields and id3v2 writes the v1
// fields, the latter only when v1Artist is not empty.
struct TaggedFile {
  std::string name;
  std::string v2Artist;  // UTF-8
  std::string v2Title;
  std::string v1Artist;  // empty: no ID3v1 tag
  std::string v1Title;
};

// The third file has Cyrillic ID3v2 tags and no ID3v1 tag, so both tests expect it to keep "Track
// 03.mp3".
const TaggedFile kTaggedFiles[] = {
    {"track01.mp3", "Motörhead",
     "Ace Of Spades (Live At Hammersmith Odeon, 1981 – Remastered Édition)", "Motorhead",
     "Ace Of Spades"},
    {"track02.mp3", "Sigur Rós", "Hoppípolla ‘Heima’ – A Title Far Longer Than Thirty Characters",
     "Sigur Ros", "Hoppipolla"},
    {"Track 03.mp3", "Кино", "Группа Крови", "", ""},
};

// Single quotes keep a path with spaces, such as "Track 03.mp3", as one shell word.
std::string Quoted(const fs::path& path) {
  return "'" + path.string() + "'";
}

class Id3v2NamesRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A missing tool skips the test; GTEST_SKIP returns from SetUp before root_ is set, which is
    // why TearDown checks for an empty root_.
    for (const char* tool : {"lame", "sox", "mid3v2", "id3v2"}) {
      if (std::system(("command -v " + std::string(tool) + " >/dev/null 2>&1").c_str()) != 0) {
        GTEST_SKIP() << tool << " is not installed";
      }
    }
    // A random suffix keeps runs of this test in parallel from sharing a folder.
    root_ = fs::temp_directory_path() / ("tb_e2e_id3v2_" + std::to_string(std::random_device{}()));
    music_ = root_ / "music";
    fs::create_directories(music_);
    fs::create_directories(root_ / "config" / "tb-rename");
    const fs::path wav = root_ / "tone.wav";
    const fs::path mp3 = root_ / "tone.mp3";
    // sox makes 0.2 seconds of a 440 Hz stereo tone, and lame encodes it at 128 kbps; every tagged
    // file starts as a copy of that one mp3.
    ASSERT_EQ(std::system(("sox -n -r 44100 -c 2 " + Quoted(wav) + " synth 0.2 sine 440").c_str()),
              0);
    ASSERT_EQ(std::system(("lame --quiet -b 128 " + Quoted(wav) + " " + Quoted(mp3)).c_str()), 0);
    for (const TaggedFile& file : kTaggedFiles) {
      const fs::path path = music_ / file.name;
      fs::copy_file(mp3, path);
      // mid3v2 would rewrite an ID3v1 tag it finds: it goes first.
      ASSERT_EQ(std::system(
                    ("mid3v2 -a '" + file.v2Artist + "' -t '" + file.v2Title + "' " + Quoted(path))
                        .c_str()),
                0);
      if (!file.v1Artist.empty()) {
        ASSERT_EQ(std::system(("id3v2 -1 -a '" + file.v1Artist + "' -t '" + file.v1Title + "' " +
                               Quoted(path))
                                  .c_str()),
                  0);
      }
    }
  }
  void TearDown() override {
    if (!root_.empty()) fs::remove_all(root_);
  }

  // Overwrites the settings, runs tb-rename on the first file with music as its working folder and
  // no display variables, and returns the names left in music.
  std::set<std::string> Run(bool preferId3v2) {
    std::ofstream(root_ / "config" / "tb-rename" / "registry.reg", std::ios::binary)
        << kSettings << (preferId3v2 ? "\"renameFromID3v2\"=dword:00000001\r\n" : "");
    const auto outcome =
        testing::RunChild(TB_RENAME_EXE, {(music_ / kTaggedFiles[0].name).string()},
                          music_.string(), {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"},
                          testing::OwnSettingsAndInstance(root_.string()), 60);
    EXPECT_TRUE(outcome.endedByItself) << outcome.out << outcome.err;
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(music_)) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }

  fs::path root_;
  fs::path music_;
};

TEST_F(Id3v2NamesRunTest, FullLengthNamesFromId3v2TagsWithTheSetting) {
  // With the setting, the names take the full ID3v2 titles, well past ID3v1's thirty characters.
  EXPECT_EQ(
      Run(true),
      (std::set<std::string>{
          "Motörhead - Ace Of Spades (Live At Hammersmith Odeon, 1981 – Remastered édition).mp3",
          "Sigur Rós - Hoppípolla ‘heima’ – A Title Far Longer Than Thirty Characters.mp3",
          "Track 03.mp3"}));
}

TEST_F(Id3v2NamesRunTest, Id3v1TagsWithoutTheSetting) {
  // Without it the short ID3v1 tags give the names, and the untagged third file stays as it was.
  EXPECT_EQ(Run(false), (std::set<std::string>{"Motorhead - Ace Of Spades.mp3",
                                               "Sigur Ros - Hoppipolla.mp3", "Track 03.mp3"}));
}

}  // namespace
}  // namespace tb
