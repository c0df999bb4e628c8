#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <random>

#include "awkward_names.h"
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
  Files expected;
  for (const testing::AwkwardName& name : testing::kAwkwardNames) {
    std::ofstream(music_ / name.original, std::ios::binary) << testing::AwkwardNameContent(name);
    expected[name.renamed] = name.original;
  }

  const auto outcome =
      testing::RunChild(TB_RENAME_EXE, {(music_ / "01.mp3").string()}, music_.string(),
                        {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"},
                        testing::OwnSettingsAndInstance(root_.string()), 60);

  ASSERT_TRUE(outcome.endedByItself) << outcome.out << outcome.err;
  EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
  EXPECT_EQ(Music(), expected);
}

}  // namespace
}  // namespace tb
