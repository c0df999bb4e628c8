#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>

#include "child_process.h"
#include "config/desktop_actions.h"

namespace tb {
namespace {

namespace fs = std::filesystem;

const std::vector<std::string> kNoDisplay = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};

std::string FileText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::set<std::string> NamesIn(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

// A throw-away home registered by a start without argument, the program in
// a folder whose name needs every kind of quoting.
class DesktopActionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::remove_all(root_);
    const fs::path bin = root_ / "my \"bin\" $dir's";
    fs::create_directories(bin);
    fs::copy_file(TB_RENAME_EXE, bin / "tb-rename");
    program_ = (bin / "tb-rename").string();
    // The desktop's default player, as the mimeapps.list files name it.
    fs::create_directories(root_ / "config");
    fs::create_directories(root_ / "system" / "applications");
    std::ofstream(root_ / "config" / "mimeapps.list")
        << "[Added Associations]\naudio/mpeg=other.desktop;\n"
           "[Default Applications]\naudio/mpeg=missing.desktop;player.desktop;\n";
    // The desktop passes over an entry whose program is missing.
    player_ = (root_ / "system" / "myplayer").string();
    std::ofstream(player_) << "#!/bin/sh\n";
    fs::permissions(player_, fs::perms::owner_all);
    std::ofstream(root_ / "system" / "applications" / "player.desktop")
        << "[Desktop Entry]\nType=Application\nName=Player\nExec=" << player_ << " %U\n"
        << "MimeType=audio/mpeg;\n";
    fs::create_directories(root_ / "runtime");
    environment_ = {{"HOME", (root_ / "home").string()},
                    {"XDG_CONFIG_HOME", (root_ / "config").string()},
                    {"XDG_DATA_HOME", (root_ / "data").string()},
                    {"XDG_DATA_DIRS", (root_ / "system").string()},
                    {"XDG_RUNTIME_DIR", (root_ / "runtime").string()}};
    setup_ = testing::RunChild(program_, {}, root_.string(), kNoDisplay, environment_, 60);
    ASSERT_TRUE(setup_.endedByItself) << setup_.out << setup_.err;
  }
  void TearDown() override { fs::remove_all(root_); }

  testing::ChildOutcome Run(const std::string& program, const std::vector<std::string>& arguments) {
    return testing::RunChild(program, arguments, root_.string(), kNoDisplay, environment_, 120);
  }

  // A folder of two downloaded songs.
  fs::path SongFolder(const std::string& name) {
    const fs::path folder = root_ / "it's my music" / name;
    fs::create_directories(folder);
    std::ofstream(folder / "the_cure-a_forest.mp3") << "x";
    std::ofstream(folder / "massive_attack-teardrop.mp3") << "y";
    return folder;
  }

  // One folder per test: ctest runs them side by side.
  const fs::path root_ =
      fs::temp_directory_path() /
      ("tb_e2e_desktop_" +
       std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
  std::string program_;
  std::string player_;
  std::map<std::string, std::string> environment_;
  testing::ChildOutcome setup_;
};

TEST_F(DesktopActionsTest, RegistrationNamesThePlayerAndNeverBecomesTheOpeningApplication) {
  EXPECT_NE(
      setup_.out.find("   Player = " + player_ + " %U\n   Registering tB-rename with audio/mpeg\n"),
      std::string::npos)
      << setup_.out;

  const fs::path entry = root_ / "data" / "applications" / "tb-rename.desktop";
  const auto validation =
      Run("/usr/bin/desktop-file-validate",
          {entry.string(), (root_ / "system" / "applications" / "player.desktop").string()});
  EXPECT_EQ(validation.exitCode, 0) << validation.out << validation.err;
  // The package installs the same menu item.
  EXPECT_EQ(FileText(fs::path(TB_RESOURCES_DIR) / "tb-rename.desktop"),
            SettingsMenuEntry("tb-rename"));

  // Whatever cache the desktop builds, the program opens neither songs nor folders.
  for (const fs::path& applications :
       {root_ / "data" / "applications", root_ / "system" / "applications"}) {
    const auto cache = Run("/usr/bin/update-desktop-database", {applications.string()});
    EXPECT_EQ(cache.exitCode, 0) << cache.err;
  }
  for (const char* type : {"audio/mpeg", "inode/directory"}) {
    SCOPED_TRACE(type);
    const auto opener = Run("/usr/bin/gio", {"mime", type});
    EXPECT_EQ(opener.out.find("tb-rename"), std::string::npos) << opener.out;
  }
  const auto player = Run("/usr/bin/gio", {"mime", "audio/mpeg"});
  EXPECT_NE(player.out.find("player.desktop"), std::string::npos) << player.out << player.err;
}

// A copy started on a selected file that an earlier copy has renamed with
// its folder finds the path naming nothing: it ends with exit code 2 and
// says so, having nothing left to do. Any other end is a fault. (Actions
// that start the copies from a shell loop end 0 whatever the copies did.)
bool EndedWellOrFoundItsFileTidiedAlready(const testing::ChildOutcome& run) {
  if (run.exitCode == 0) return true;
  if (run.exitCode != 2 || run.err.empty()) return false;
  std::istringstream lines(run.err);
  std::string line;
  while (std::getline(lines, line)) {
    if (!line.starts_with("tb-rename: no such file or folder: ")) return false;
  }
  return true;
}

// Each file manager's action, started on one file, on two selected files and
// on the folder itself, leaves the folder as one run does.
TEST_F(DesktopActionsTest, EachFileManagersActionRenamesTheFolderAsOneRunDoes) {
  const struct {
    const char* kind;
    fs::path action;
  } fileManagers[] = {
      {"file-manager-actions", root_ / "data" / "file-manager" / "actions" / "tb-rename.desktop"},
      {"kde", root_ / "data" / "kio" / "servicemenus" / "tb-rename.desktop"},
      {"nemo", root_ / "data" / "nemo" / "actions" / "tb-rename.nemo_action"},
      {"thunar", root_ / "config" / "Thunar" / "uca.xml"},
      {"nautilus", root_ / "data" / "nautilus" / "scripts" / "tB-rename"},
  };
  const std::set<std::string> tidied = {"The Cure-A Forest.mp3", "Massive Attack-Teardrop.mp3"};
  for (const auto& fileManager : fileManagers) {
    for (const char* selection : {"one file", "two files", "the folder"}) {
      SCOPED_TRACE(std::string(fileManager.kind) + ", " + selection);
      const fs::path folder = SongFolder(std::string(fileManager.kind) + " " + selection);
      std::vector<std::string> arguments = {fileManager.kind, fileManager.action.string()};
      if (std::string(selection) == "the folder") {
        arguments.push_back(folder.string());
      } else {
        arguments.push_back((folder / "the_cure-a_forest.mp3").string());
        if (std::string(selection) == "two files") {
          arguments.push_back((folder / "massive_attack-teardrop.mp3").string());
        }
      }
      const auto run = Run("/usr/bin/python3", [&] {
        std::vector<std::string> all = {TB_E2E_DIR "/file_manager_launch.py"};
        all.insert(all.end(), arguments.begin(), arguments.end());
        return all;
      }());
      EXPECT_TRUE(run.endedByItself);
      EXPECT_TRUE(EndedWellOrFoundItsFileTidiedAlready(run)) << run.out << run.err;
      EXPECT_EQ(NamesIn(folder), tidied) << run.out << run.err;
    }
  }
}

// Ten selected files start ten copies at once; they take turns, and each
// later one finds nothing left to do.
TEST_F(DesktopActionsTest, TenSelectedFilesStartTenCopiesThatTakeTurns) {
  const fs::path folder = root_ / "selection";
  fs::create_directories(folder);
  std::vector<std::string> arguments = {
      TB_E2E_DIR "/file_manager_launch.py", "kde",
      (root_ / "data" / "kio" / "servicemenus" / "tb-rename.desktop").string()};
  std::set<std::string> expected;
  for (int n = 0; n < 10; ++n) {
    std::ofstream(folder / ("song_" + std::to_string(n) + ".mp3")) << n;
    arguments.push_back((folder / ("song_" + std::to_string(n) + ".mp3")).string());
    expected.insert("Song " + std::to_string(n) + ".mp3");
  }
  const auto run = Run("/usr/bin/python3", arguments);
  EXPECT_TRUE(run.endedByItself);
  EXPECT_TRUE(EndedWellOrFoundItsFileTidiedAlready(run)) << run.err;
  EXPECT_EQ(NamesIn(folder), expected);
}

}  // namespace
}  // namespace tb
