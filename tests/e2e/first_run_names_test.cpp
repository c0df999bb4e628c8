#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <random>

#include "child_process.h"

namespace tb {
namespace {

namespace fs = std::filesystem;
using Files = std::map<std::string, std::string>;  // name on disk -> original name

// The settings that the first-run offer stores, as the registry editor would
// export them (REGEDIT4 keeps texts in Windows-1252: the change list's
// Å, Ä and Ö are single bytes).
const char kFirstRunSettings[] =
    "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\tarnBrooklet\\tB-rename]\r\n"
    "\"addspace\"=dword:00000001\r\n\"moveThe\"=dword:00000001\r\n"
    "\"lowercaseUnimportantWords\"=dword:00000001\r\n\"uppercaseWords\"=dword:00000001\r\n"
    "\"removeWords\"=dword:00000001\r\n\"changeWords\"=dword:00000001\r\n"
    "\"renameFromID3\"=dword:00000001\r\n\"BatchID3Comment\"=dword:00000001\r\n"
    "\"removeFirstBracket\"=dword:00000001\r\n\"UpAfterSeparator\"=dword:00000001\r\n"
    "\"lowercaseWordlist\"=\"the,a,an,and,of,with,or,for,on,is\"\r\n"
    "\"uppercaseWordlist\"=\"M.R,S.P.O.C.K,BBE,BT,DJ,TRN,P.M\"\r\n"
    "\"removeWordlist\"=\"!!S,!S\"\r\n"
    "\"changeWordlist\"=\"[=(,]=),.= ,&=AND,%20= ,%21=!,%27=+',%28=(,%29=),"
    "%E5=\xC5,%E4=\xC4,%F6=\xD6,+= ,%2D=-\"\r\n"
    "\"ID3TagComment\"=\"[renamed with tb-rename]\"\r\n";

std::string Tag(const std::string& artist, const std::string& title) {
  std::string tag = "TAG" + std::string(125, ' ');
  tag.replace(3, title.size(), title);
  tag.replace(33, artist.size(), artist);
  return tag;
}

// tb-rename on a folder of awkward download names, with the first-run
// settings stored: every name comes out as the pipeline makes it, and no
// file is lost when two names meet.
class FirstRunNamesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ =
        fs::temp_directory_path() / ("tb_e2e_first_run_" + std::to_string(std::random_device{}()));
    music_ = root_ / "music";
    fs::create_directories(music_);
    fs::create_directories(root_ / "config" / "tb-rename");
    std::ofstream(root_ / "config" / "tb-rename" / "registry.reg", std::ios::binary)
        << kFirstRunSettings;
  }
  void TearDown() override { fs::remove_all(root_); }

  // The original name on the first line, then enough audio for a tag test.
  void Put(const std::string& name, const std::string& tag = "") {
    std::ofstream(music_ / name, std::ios::binary) << name << "\n"
                                                   << std::string(200, '\xFF') << tag;
  }

  Files Music() const {
    Files files;
    for (const auto& entry : fs::directory_iterator(music_)) {
      std::ifstream in(entry.path(), std::ios::binary);
      std::getline(in, files[entry.path().filename().string()]);
    }
    return files;
  }

  fs::path root_;
  fs::path music_;
};

TEST_F(FirstRunNamesTest, FolderOfAwkwardNames) {
  const std::string accented = "\xC3\xA5ke - \xC3\xB6l.mp3";   // "åke - öl.mp3", UTF-8 on disk
  const std::string foreign = "\xE6\x97\xA5\xE6\x9C\xAC.mp3";  // no Windows-1252 form
  for (const std::string name :
       {"the_cure-a_forest.MP3", "(the cure) a forest (live).mp3", "theatre of tragedy - venus.mp3",
        "Dj Set - x.mp3", "Django - x.mp3", "rock%27n%27roll - live%20at%20the club.mp3",
        "x - the best of the rest.mp2", "club!!s - mix.mp3", "01.mp3", "the_end.mp3", "The End.mp3",
        "notes.txt"}) {
    Put(name);
  }
  Put(accented);
  Put(foreign);
  Put("track02.mp3", Tag("AC/DC", "what? <live>"));

  const auto outcome =
      testing::RunChild(TB_RENAME_EXE, {(music_ / "01.mp3").string()}, music_.string(),
                        {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"},
                        {{"XDG_CONFIG_HOME", (root_ / "config").string()}}, 60);

  ASSERT_TRUE(outcome.endedByItself) << outcome.out << outcome.err;
  EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
  EXPECT_EQ(
      Music(),
      (Files{
          {"Cure, the - A Forest.mp3", "the_cure-a_forest.MP3"},
          {"Cure, the - A Forest (Live).mp3", "(the cure) a forest (live).mp3"},
          {"Theatre of Tragedy - Venus.mp3", "theatre of tragedy - venus.mp3"},
          {"DJ Set - X.mp3", "Dj Set - x.mp3"},
          {"Django - X.mp3", "Django - x.mp3"},
          {"Rock 'n 'roll - Live At the Club.mp3", "rock%27n%27roll - live%20at%20the club.mp3"},
          {"X - The Best of the Rest.mp2", "x - the best of the rest.mp2"},
          {"Club - Mix.mp3", "club!!s - mix.mp3"},
          {"-.mp3", "01.mp3"},
          // Both want "The End.mp3": the name taken first stays taken.
          {"The End.mp3", "The End.mp3"},
          {"the_end.mp3", "the_end.mp3"},
          {"notes.txt", "notes.txt"},
          {"\xC3\x85ke - \xC3\x96l.mp3", accented},
          {foreign, foreign},
          {"Acdc - What Live.mp3", "track02.mp3"},
      }));
}

}  // namespace
}  // namespace tb
