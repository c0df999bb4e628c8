#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>

#include "child_process.h"

namespace tb {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The Exec line as a file manager turns it into a command: the value's own
// escapes first, then the quoting, then the field code %f for the file.
std::vector<std::string> ExpandExec(const std::string& value, const std::string& file) {
  std::string unescaped;
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] != '\\' || i + 1 == value.size()) {
      unescaped += value[i];
      continue;
    }
    const char next = value[++i];
    unescaped += next == 's'   ? ' '
                 : next == 'n' ? '\n'
                 : next == 't' ? '\t'
                 : next == 'r' ? '\r'
                               : next;
  }
  std::vector<std::string> arguments;
  std::string argument;
  bool inArgument = false;
  for (std::size_t i = 0; i < unescaped.size(); ++i) {
    const char c = unescaped[i];
    if (c == '"') {
      inArgument = true;
      for (++i; i < unescaped.size() && unescaped[i] != '"'; ++i) {
        if (unescaped[i] == '\\') ++i;
        argument += unescaped[i];
      }
    } else if (c == ' ') {
      if (inArgument) arguments.push_back(argument);
      argument.clear();
      inArgument = false;
    } else if (c == '%' && i + 1 < unescaped.size()) {
      const char code = unescaped[++i];
      argument += code == 'f' ? file : std::string(1, code);
      inArgument = true;
    } else {
      argument += c;
      inArgument = true;
    }
  }
  if (inArgument) arguments.push_back(argument);
  return arguments;
}

// A start without argument puts the program into the file manager's "Open
// With" menu; the entry then starts it on a file as the file manager would.
TEST(DesktopEntryTest, StartWithoutArgumentInstallsAnEntryThatRenamesTheFilesFolder) {
  const fs::path root = fs::temp_directory_path() / "tb_e2e_desktop_entry";
  fs::remove_all(root);
  // The program itself lies in a folder whose name needs quoting.
  const fs::path bin = root / "my \"bin\" $dir";
  fs::create_directories(bin);
  fs::copy_file(TB_RENAME_EXE, bin / "tb-rename");
  const fs::path music = root / "it's \"my\" music`s";
  fs::create_directories(music);
  std::ofstream(music / "the_cure-a_forest.mp3") << "x";
  // The desktop's default player, as the mimeapps.list files name it.
  fs::create_directories(root / "config");
  fs::create_directories(root / "data" / "applications");
  std::ofstream(root / "config" / "mimeapps.list")
      << "[Added Associations]\naudio/mpeg=other.desktop;\n"
         "[Default Applications]\naudio/mpeg=missing.desktop;player.desktop;\n";
  std::ofstream(root / "data" / "applications" / "player.desktop")
      << "[Desktop Entry]\nType=Application\nName=Player\nExec=myplayer %U\n";
  // The instance lock of its own: the copies below take turns among themselves only.
  fs::create_directories(root / "runtime");
  const std::map<std::string, std::string> environment = {
      {"XDG_CONFIG_HOME", (root / "config").string()},
      {"XDG_DATA_HOME", (root / "data").string()},
      {"XDG_RUNTIME_DIR", (root / "runtime").string()}};
  const std::vector<std::string> noDisplay = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};

  const auto setup = testing::RunChild((bin / "tb-rename").string(), {}, root.string(), noDisplay,
                                       environment, 60);
  ASSERT_TRUE(setup.endedByItself) << setup.out << setup.err;
  EXPECT_NE(setup.out.find("   Player = myplayer %U\n   Registering tB-rename with audio/mpeg\n"),
            std::string::npos)
      << setup.out;

  const fs::path entry = root / "data" / "applications" / "tb-rename.desktop";
  ASSERT_TRUE(fs::exists(entry));
  const std::string text = ReadFile(entry);
  EXPECT_NE(text.find("\nMimeType=audio/mpeg;inode/directory;\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\nNoDisplay=true\n"), std::string::npos) << text;
  const auto validation = testing::RunChild("/usr/bin/desktop-file-validate", {entry.string()},
                                            root.string(), {}, {}, 60);
  EXPECT_EQ(validation.exitCode, 0) << validation.out << validation.err;

  const std::size_t exec = text.find("\nExec=");
  ASSERT_NE(exec, std::string::npos);
  const std::string execValue = text.substr(exec + 6, text.find('\n', exec + 1) - exec - 6);
  const std::vector<std::string> command =
      ExpandExec(execValue, (music / "the_cure-a_forest.mp3").string());
  ASSERT_EQ(command.size(), 2u) << execValue;
  EXPECT_EQ(command[0], (bin / "tb-rename").string());
  const auto run =
      testing::RunChild(command[0], {command[1]}, root.string(), noDisplay, environment, 60);
  ASSERT_TRUE(run.endedByItself) << run.out << run.err;
  EXPECT_TRUE(fs::exists(music / "The Cure-A Forest.mp3")) << run.out << run.err;

  // "Open With" on a folder renames that folder.
  const fs::path folder = root / "other music";
  fs::create_directories(folder);
  std::ofstream(folder / "massive_attack-teardrop.mp3") << "x";
  const std::vector<std::string> onFolder = ExpandExec(execValue, folder.string());
  ASSERT_EQ(onFolder.size(), 2u);
  const auto folderRun =
      testing::RunChild(onFolder[0], {onFolder[1]}, root.string(), noDisplay, environment, 60);
  ASSERT_TRUE(folderRun.endedByItself) << folderRun.out << folderRun.err;
  EXPECT_TRUE(fs::exists(folder / "Massive Attack-Teardrop.mp3")) << folderRun.out << folderRun.err;

  // Ten selected files start ten copies at once (%f); they take turns, and
  // each later one finds nothing left to do.
  const fs::path selection = root / "selection";
  fs::create_directories(selection);
  std::vector<std::unique_ptr<testing::RunningChild>> copies;
  for (int n = 0; n < 10; ++n) {
    std::ofstream(selection / ("song_" + std::to_string(n) + ".mp3")) << n;
  }
  for (int n = 0; n < 10; ++n) {
    const std::vector<std::string> copy =
        ExpandExec(execValue, (selection / ("song_" + std::to_string(n) + ".mp3")).string());
    copies.push_back(std::make_unique<testing::RunningChild>(
        copy[0], std::vector{copy[1]}, root.string(), noDisplay, environment));
  }
  for (auto& copy : copies) {
    const auto outcome = copy->Wait(120);
    EXPECT_TRUE(outcome.endedByItself);
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
  }
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(selection)) {
    names.insert(entry.path().filename().string());
  }
  std::set<std::string> expected;
  for (int n = 0; n < 10; ++n) expected.insert("Song " + std::to_string(n) + ".mp3");
  EXPECT_EQ(names, expected);
  fs::remove_all(root);
}

}  // namespace
}  // namespace tb
