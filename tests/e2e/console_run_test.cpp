#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

#include "child_process.h"
#include "folder_listing.h"

namespace tb {
namespace {

namespace fs = std::filesystem;
using Names = std::set<std::string>;

// tb-rename as a user runs it without a display: the console front end,
// settings in a throw-away folder, no terminal to answer questions.
class ConsoleRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ =
        fs::temp_directory_path() /
        ("tb_e2e_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(root_);
    music_ = root_ / "music";
    fs::create_directories(music_);
    fs::create_directories(root_ / "config");
    fs::create_directories(root_ / "runtime");
  }
  void TearDown() override { fs::remove_all(root_); }

  void Put(const std::string& name) { std::ofstream(music_ / name) << name; }

  testing::ChildOutcome Run(const std::vector<std::string>& arguments) {
    return testing::RunChild(TB_RENAME_EXE, arguments, music_.string(),
                             {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"},
                             {{"XDG_CONFIG_HOME", (root_ / "config").string()},
                              {"XDG_DATA_HOME", (root_ / "data").string()},
                              // Alone: a copy of another test would make this
                              // one a second copy, which ends on its own.
                              {"XDG_RUNTIME_DIR", (root_ / "runtime").string()}},
                             60);
  }

  Names Music() const { return testing::NamesWithContent(music_); }

  fs::path root_;
  fs::path music_;
};

TEST_F(ConsoleRunTest, RunOnAFileRenamesItsFolderPrintsTheLogAndEnds) {
  music_ = root_ / "Musik \xC3\xA4";  // "Musik ä", UTF-8 on disk
  fs::create_directories(music_);
  Put("the_cure-a_forest.MP3");
  Put("bj\xC3\xB6rk_-_j\xC3\xB3ga.mp3");     // björk_-_jóga.mp3
  Put("\xE6\x97\xA5\xE6\x9C\xAC_song.mp3");  // outside Windows-1252: never touched, but named
  Put("notes.txt");

  const auto outcome = Run({(music_ / "the_cure-a_forest.MP3").string()});

  ASSERT_TRUE(outcome.endedByItself) << "still running: " << outcome.out << outcome.err;
  EXPECT_EQ(outcome.exitCode, 0);
  EXPECT_EQ(Music(), (Names{"The Cure-A Forest.mp3=the_cure-a_forest.MP3",
                            "Bj\xC3\xB6rk-J\xC3\xB3ga.mp3=bj\xC3\xB6rk_-_j\xC3\xB3ga.mp3",
                            "\xE6\x97\xA5\xE6\x9C\xAC_song.mp3=\xE6\x97\xA5\xE6\x9C\xAC_song.mp3",
                            "notes.txt=notes.txt"}));
  EXPECT_EQ(outcome.out,
            "Welcome to tarnBrooklet - rename\n   Renaming Files In: " + music_.string() +
                "/\n   " + music_.string() +
                "/\xE6\x97\xA5\xE6\x9C\xAC_song.mp3 left alone: its name has characters "
                "outside Windows-1252\n");
  EXPECT_EQ(outcome.err.find("needs a display"), std::string::npos) << outcome.err;
}

TEST_F(ConsoleRunTest, RelativeArgumentNamesAFileOfTheCurrentDirectory) {
  Put("a_song.mp3");
  const auto outcome = Run({"a_song.mp3"});
  ASSERT_TRUE(outcome.endedByItself);
  EXPECT_EQ(Music(), Names{"A Song.mp3=a_song.mp3"});
  EXPECT_NE(outcome.out.find("   Renaming Files In: " + music_.string() + "/\n"),
            std::string::npos);
}

// A relative path in a folder that is gone names nothing: said, not a crash.
TEST_F(ConsoleRunTest, RelativeArgumentInADeletedWorkingFolderNamesNothing) {
  const fs::path gone = root_ / "gone";
  fs::create_directories(gone);
  const auto outcome = testing::RunChild(
      "/bin/sh", {"-c", "rmdir \"$PWD\" && exec \"$0\" a_song.mp3", TB_RENAME_EXE}, gone.string(),
      {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"},
      {{"XDG_CONFIG_HOME", (root_ / "config").string()}}, 60);
  ASSERT_TRUE(outcome.endedByItself) << outcome.out << outcome.err;
  EXPECT_FALSE(fs::exists(gone));
  EXPECT_EQ(outcome.exitCode, 2) << outcome.err;
  EXPECT_EQ(outcome.out, "");
  EXPECT_EQ(outcome.err, "tb-rename: no such file or folder: a_song.mp3\n");
}

TEST_F(ConsoleRunTest, StoredSettingsChangeHowFilesAreRenamed) {
  fs::create_directories(root_ / "config" / "tb-rename");
  std::ofstream(root_ / "config" / "tb-rename" / "registry.reg", std::ios::binary)
      << "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\tarnBrooklet\\tB-rename]\r\n"
         "\"addspace\"=dword:00000001\r\n\"spaceToUnderscore\"=dword:00000001\r\n";
  Put("the cure - a forest.mp3");
  const auto outcome = Run({(music_ / "the cure - a forest.mp3").string()});
  ASSERT_TRUE(outcome.endedByItself) << outcome.out << outcome.err;
  EXPECT_EQ(Music(), Names{"The_Cure_-_A_Forest.mp3=the cure - a forest.mp3"});
}

// Only bare file names need a Windows-1252 form: a folder named in another
// script, or not in UTF-8 at all, is searched and logged as it is.
TEST_F(ConsoleRunTest, FoldersWithoutAWindows1252NameAreRenamedInAndLoggedAsTheyAre) {
  const fs::path folders[] = {
      root_ / "\xD0\x9C\xD1\x83\xD0\xB7\xD1\x8B\xD0\xBA\xD0\xB0" / "Rock",  // Музыка/Rock
      root_ / "caf\xE9",                                                    // Latin-1, not UTF-8
  };
  for (const fs::path& folder : folders) {
    SCOPED_TRACE(folder.string());
    music_ = folder;
    fs::create_directories(music_);
    Put("the_cure-a_forest.mp3");
    const auto outcome = Run({(music_ / "the_cure-a_forest.mp3").string()});
    ASSERT_TRUE(outcome.endedByItself) << outcome.out << outcome.err;
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_EQ(Music(), Names{"The Cure-A Forest.mp3=the_cure-a_forest.mp3"});
    EXPECT_EQ(outcome.out,
              "Welcome to tarnBrooklet - rename\n   Renaming Files In: " + music_.string() + "/\n");
  }
}

// Settings that cannot be understood must not pass for none: the bare rules
// would rename every file, which cannot be undone.
TEST_F(ConsoleRunTest, SettingsThatCannotBeParsedStopTheBatchBeforeAnyRename) {
  const std::string text =
      "Windows Registry Editor Version 5.00\r\n\r\n"
      "[HKEY_LOCAL_MACHINE\\Software\\tarnBrooklet\\tB-rename]\r\n"
      "\"addspace\"=dword:00000001\r\n";
  std::string utf16le;
  std::string utf16be;
  for (char c : text) {
    utf16le += std::string{c, '\0'};
    utf16be += std::string{'\0', c};
  }
  const fs::path store = root_ / "config" / "tb-rename" / "registry.reg";
  fs::create_directories(store.parent_path());
  Put("a_song.mp3");
  for (const std::string& bytes : {utf16le, "\xFE\xFF" + utf16be, std::string("\x7F\x45LF\x02")}) {
    std::ofstream(store, std::ios::binary) << bytes;
    const auto outcome = Run({(music_ / "a_song.mp3").string()});
    ASSERT_TRUE(outcome.endedByItself) << outcome.out << outcome.err;
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_EQ(Music(), Names{"a_song.mp3=a_song.mp3"});
    EXPECT_NE(outcome.err.find(store.string() + ", line 1: "), std::string::npos) << outcome.err;
    EXPECT_NE(outcome.err.find("remove the file"), std::string::npos) << outcome.err;
  }
}

TEST_F(ConsoleRunTest, WithoutArgumentItPrintsTheLogRenamesNothingAndEnds) {
  Put("a_song.mp3");
  const auto outcome = Run({});
  ASSERT_TRUE(outcome.endedByItself);
  EXPECT_EQ(outcome.exitCode, 0);
  EXPECT_EQ(outcome.out.rfind("Welcome to tarnBrooklet - rename\n", 0), 0u) << outcome.out;
  EXPECT_NE(outcome.out.find("\n(The console has no configuration dialog"), std::string::npos)
      << outcome.out;
  EXPECT_EQ(Music(), Names{"a_song.mp3=a_song.mp3"});
  // The window would stay open for its settings; the console says why it does not.
  const std::string note = "The settings dialog needs a display; the settings are kept in " +
                           (root_ / "config" / "tb-rename" / "registry.reg").string() + "\n";
  ASSERT_GE(outcome.err.size(), note.size()) << outcome.err;
  EXPECT_EQ(outcome.err.substr(outcome.err.size() - note.size()), note) << outcome.err;
}

// The store is also a file to import on Windows: the only value a start
// without a file writes under SOFTWARE\Classes is the verb's command (the
// first-run test looks for it), never a file type for .mp3.
TEST_F(ConsoleRunTest, WithoutArgumentTheStoreGetsTheVerbAndNoFileType) {
  ASSERT_TRUE(Run({}).endedByItself);
  std::ifstream in(root_ / "config" / "tb-rename" / "registry.reg", std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), {}};
  ASSERT_EQ(bytes.substr(0, 2), "\xFF\xFE");
  std::string text;  // the ASCII of the UTF-16LE text
  for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) text += bytes[i + 1] == 0 ? bytes[i] : '?';

  std::istringstream lines(text);
  std::string line;
  std::string section;
  std::set<std::string> written;  // "section value-line" under SOFTWARE\Classes
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.starts_with("[")) {
      section = line;
    } else if (!line.empty() && section.starts_with("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes")) {
      written.insert(section + " " + line.substr(0, line.find('=')));
    }
  }
  EXPECT_EQ(written,
            std::set<std::string>{
                "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\audio/mpeg\\shell\\tB-rename\\command] @"})
      << text;
}

// Help, version and a wrong command line answer at once and touch nothing:
// no file of the folder, no settings, no desktop entry.
TEST_F(ConsoleRunTest, HelpVersionAndWrongCommandLinesAnswerWithoutTouchingAnything) {
  const struct {
    std::vector<std::string> arguments;
    int exitCode;
    std::string outStart;
    std::string err;  // the start of standard error; exit code 2 adds the usage line
    bool usageLine;
  } cases[] = {
      {{"--help"}, 0, "usage: tb-rename ", "", false},
      {{"-h"}, 0, "usage: tb-rename ", "", false},
      {{"--version"}, 0, "tB-rename 0.91.2\n", "", false},
      {{"--version", "a_song.mp3"}, 0, "tB-rename 0.91.2\n", "", false},
      {{"--frobnicate"}, 2, "", "tb-rename: unknown option --frobnicate\nusage: tb-rename ", true},
      {{"--a_song.mp3"}, 2, "", "tb-rename: unknown option --a_song.mp3\nusage: tb-rename ", true},
      {{"-v"}, 2, "", "tb-rename: unknown option -v\nusage: tb-rename ", true},
      {{"a_song.mp3", "-n"}, 2, "", "tb-rename: unknown option -n\nusage: tb-rename ", true},
      {{"a_song.mp3", "a_song.mp3"}, 2, "", "tb-rename: one path only\nusage: tb-rename ", true},
      {{"/nonexistent/x.mp3"},
       2,
       "",
       "tb-rename: no such file or folder: /nonexistent/x.mp3\n",
       false},
  };
  Put("a_song.mp3");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments.front());
    const auto outcome = Run(c.arguments);
    ASSERT_TRUE(outcome.endedByItself);
    EXPECT_EQ(outcome.exitCode, c.exitCode);
    EXPECT_TRUE(outcome.out.starts_with(c.outStart)) << outcome.out;
    EXPECT_TRUE(outcome.err.starts_with(c.err)) << outcome.err;
    if (c.exitCode == 2) {
      EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), c.usageLine ? 2 : 1)
          << outcome.err;
    }
    EXPECT_EQ(Music(), Names{"a_song.mp3=a_song.mp3"});
    EXPECT_TRUE(fs::is_empty(root_ / "config"));
    EXPECT_FALSE(fs::exists(root_ / "data"));
  }
  const std::string help = Run({"--help"}).out;
  for (const char* word : {"PATH", "--preview", "--json", "--undo ", "--undo-journal on|off",
                           "--version", "registry.reg"}) {
    EXPECT_NE(help.find(word), std::string::npos) << word;
  }
}

// "--" ends the options: a file named like an option is passed after it,
// and without it the name is an unknown option even where such a file exists.
TEST_F(ConsoleRunTest, AFileNamedLikeAnOptionIsAPathAfterTheEndOfOptions) {
  Put("--help");
  Put("-v.mp3");
  Put("a_song.mp3");
  auto outcome = Run({"-v.mp3"});
  ASSERT_TRUE(outcome.endedByItself);
  EXPECT_EQ(outcome.exitCode, 2);
  EXPECT_TRUE(outcome.err.starts_with("tb-rename: unknown option -v.mp3\n")) << outcome.err;
  EXPECT_EQ(Music(), (Names{"--help=--help", "-v.mp3=-v.mp3", "a_song.mp3=a_song.mp3"}));

  outcome = Run({"--", "--help"});
  ASSERT_TRUE(outcome.endedByItself);
  EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
  EXPECT_EQ(Music(), (Names{"--help=--help", "-V.mp3=-v.mp3", "A Song.mp3=a_song.mp3"}));
}

}  // namespace
}  // namespace tb
