#include <gtest/gtest.h>
#include "platform/win32/windows_api.h"
// After windows.h, which it builds on.
#include <shellapi.h>

#include <algorithm>

#include "links_and_drives.h"
#include "program_window.h"
#include "scratch_folder.h"
#include "settings_key_test.h"
#include "tb_version.h"
#include "win32_file_attributes.h"

namespace tb {
namespace {

using testing::ProgramRun;
using testing::RunSettings;
using Names = std::vector<std::wstring>;

// tb-rename.exe run as a user runs it, on a folder of the Linux file system
// reached through drive Z:.
class ProgramRunTest : public testing::FreshSettingsTest {
 protected:
  ProgramRun Run(const std::vector<std::wstring>& arguments, bool answerYes = false,
                 DWORD waitAfterWindowMs = 60000) {
    return testing::RunAndWatch(
        {testing::ProgramPath(), arguments, music.Wide(), answerYes, waitAfterWindowMs});
  }

  // Each name with its content, so a lost or swapped file shows.
  Names Music(const std::wstring& relative = L"") const {
    Names names;
    WIN32_FIND_DATAW entry;
    const std::wstring folder = relative.empty() ? music.Wide() : music.Wide(relative);
    const HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &entry);
    do {
      const std::wstring name = entry.cFileName;
      if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) continue;
      const std::string content =
          music.ReadNative((relative.empty() ? L"" : relative + L"\\") + name);
      names.push_back(name + L"=" + std::wstring(content.begin(), content.end()));
    } while (FindNextFileW(search, &entry));
    FindClose(search);
    std::sort(names.begin(), names.end());
    return names;
  }

  void Put(const std::wstring& name, const std::string& content) const {
    music.WriteNative(name, content);
  }

  testing::ScratchFolder music{testing::HostTempFolder()};
};

TEST_F(ProgramRunTest, RunOnAFileRenamesEveryMpFileOfItsFolderShowsTheLogAndEnds) {
  // A folder name outside ASCII: the command line must reach the program intact.
  const std::wstring folder = L"Musik \u00e4";
  music.MakeDir(folder);
  Put(folder + L"\\the_cure-a_forest.MP3", "1");
  Put(folder + L"\\bj\u00f6rk_-_j\u00f3ga.mp3", "2");
  Put(folder + L"\\some_song.mp2", "3");
  Put(folder + L"\\\u65e5\u672c_song.mp3", "4");  // outside Windows-1252: never touched, but named
  Put(folder + L"\\notes.txt", "5");
  testing::SetAttributesOrFail(music.WriteNative(folder + L"\\hidden_song.mp3", "6"),
                               FILE_ATTRIBUTE_HIDDEN);
  music.MakeDir(folder + L"\\sub");
  Put(folder + L"\\sub\\deep_song.mp3", "7");  // sub-directories only with recursion

  const ProgramRun run = Run({music.Wide(folder + L"\\the_cure-a_forest.MP3")});

  ASSERT_TRUE(run.windowShown);
  EXPECT_TRUE(run.endedByItself);
  EXPECT_EQ(run.exitCode, 0u);
  EXPECT_EQ(Music(folder),
            (Names{L"Bj\u00f6rk-J\u00f3ga.mp3=2", L"Some Song.mp2=3", L"The Cure-A Forest.mp3=1",
                   L"hidden_song.mp3=6", L"notes.txt=5", L"\u65e5\u672c_song.mp3=4"}));
  EXPECT_EQ(Music(folder + L"\\sub"), Names{L"deep_song.mp3=7"});
  EXPECT_EQ(run.log, L"Welcome to tarnBrooklet - rename\r\n   Renaming Files In: " +
                         music.Wide(folder) + L"\\\r\n   " +
                         music.Wide(folder + L"\\\u65e5\u672c_song.mp3") +
                         L" left alone: its name has characters outside Windows-1252");
  // Whatever settings the machine has: the first-run question, answered No, writes nothing.
  for (const std::wstring& message : run.messages) {
    EXPECT_EQ(message, testing::kFirstRunOfferText);
  }

  // The window as it appeared: stay-on-top dialog frame without border icons, an
  // overlapped window placed by the system (a pop-up would stay at the layout's
  // corner), its client area 330 wide and 60 high, grown by 8 for each line
  // the batch logged (the folder, and the file left alone).
  const std::string version = kVersion;
  EXPECT_EQ(run.caption, L"tarnBrooklet - rename v" + std::wstring(version.begin(), version.end()));
  EXPECT_EQ(run.style & WS_POPUP, 0);
  EXPECT_EQ(run.client.right - run.client.left, 330);
  EXPECT_EQ(run.client.bottom - run.client.top, 76);
  EXPECT_NE(run.extendedStyle & WS_EX_TOPMOST, 0);
  EXPECT_EQ(run.style & (WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME), 0);
  EXPECT_FALSE(run.configurationVisible);
  EXPECT_TRUE(run.applicationWindowFound);
}

// The folder's name needs no Windows-1252 form; a best-fit guess at it would
// name another folder.
TEST_F(ProgramRunTest, AFolderOutsideTheCodePageIsRenamedInNotALookAlike) {
  music.MakeDir(L"\u0141odz");  // "Łodz": no Windows-1252 form
  Put(L"\u0141odz\\a_song.mp3", "1");
  music.MakeDir(L"Lodz");  // what a best-fit guess would make of it
  Put(L"Lodz\\a_song.mp3", "2");

  const ProgramRun run = Run({music.Wide(L"\u0141odz\\a_song.mp3")});

  ASSERT_TRUE(run.windowShown);
  EXPECT_TRUE(run.endedByItself);
  EXPECT_EQ(Music(L"\u0141odz"), Names{L"A Song.mp3=1"});
  EXPECT_EQ(Music(L"Lodz"), Names{L"a_song.mp3=2"});
}

// The system's text for code, as a log line ends with it.
std::wstring SystemText(DWORD code) {
  wchar_t text[512] = {};
  FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, text,
                 512, nullptr);
  std::wstring trimmed = text;
  while (!trimmed.empty() && std::wstring(L"\r\n. ").find(trimmed.back()) != std::wstring::npos) {
    trimmed.pop_back();
  }
  return trimmed;
}

// A taken name is named in the log; a read-only file is renamed like any
// other. A file another program holds open keeps its name, named with the
// system's reason, and the exit code says the run failed. (That a taken name
// alone is no failure is Form1Test's, on both platforms.)
TEST_F(ProgramRunTest, FilesLeftAloneAreNamedInTheLogWithTheReason) {
  Put(L"Artist-Song.mp3", "there");
  Put(L"artist_-_song.mp3", "wants");
  testing::SetAttributesOrFail(music.WriteNative(L"read_only.mp3", "ro").wstring(),
                               FILE_ATTRIBUTE_READONLY);
  const std::wstring held = music.WriteNative(L"held_open.mp3", "held").wstring();
  const HANDLE open = CreateFileW(held.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(open, INVALID_HANDLE_VALUE);

  const ProgramRun run = Run({held});
  CloseHandle(open);

  ASSERT_TRUE(run.windowShown);
  EXPECT_TRUE(run.endedByItself);
  EXPECT_EQ(run.exitCode, 1u);
  for (const std::wstring& line :
       {music.Wide(L"artist_-_song.mp3") + L" kept its name: `Artist-Song.mp3` exists",
        held + L" kept its name: " + SystemText(ERROR_SHARING_VIOLATION)}) {
    EXPECT_NE(run.log.find(L"\r\n   " + line), std::wstring::npos)
        << std::string(line.begin(), line.end()) << "\n"
        << std::string(run.log.begin(), run.log.end());
  }
  EXPECT_EQ(Music(), (Names{L"Artist-Song.mp3=there", L"Read Only.mp3=ro",
                            L"artist_-_song.mp3=wants", L"held_open.mp3=held"}));
}

TEST_F(ProgramRunTest, WithoutArgumentTheWindowStaysUpWithTheConfigurationButton) {
  Put(L"a_song.mp3", "1");

  // Twice the time after which a run on a file ends. How another copy brings
  // this one forward is GuardActivationTest's, under the window manager the
  // Wine runs now have, which does not let a test raise windows at will.
  const ProgramRun run = Run({}, false, 4000);

  ASSERT_TRUE(run.windowShown);
  EXPECT_FALSE(run.endedByItself);
  EXPECT_TRUE(run.configurationVisible);
  EXPECT_EQ(run.log.rfind(L"Welcome to tarnBrooklet - rename", 0), 0u)
      << std::string(run.log.begin(), run.log.end());
  EXPECT_EQ(run.log.find(L"Renaming Files In:"), std::wstring::npos);
  EXPECT_EQ(Music(), Names{L"a_song.mp3=1"});
}

TEST_F(ProgramRunTest, AnErrorInTheBatchIsShownAndTheWindowStaysOpen) {
  // The first-run values, taken with Yes, name files after their tags; a
  // file too short for a tag cannot be read.
  Put(L"short.mp3", "not a tag");

  const ProgramRun run = Run({music.Wide(L"short.mp3")}, true, 4000);

  ASSERT_TRUE(run.windowShown);
  EXPECT_FALSE(run.endedByItself);
  ASSERT_EQ(run.messages.size(), 3u) << "the question, its confirmation and the error";
  EXPECT_EQ(run.messages[1], L"Default Values has been added.");
  EXPECT_NE(run.messages[2].find(music.Wide(L"short.mp3")), std::wstring::npos)
      << std::string(run.messages[2].begin(), run.messages[2].end());
  EXPECT_EQ(Music(), Names{L"short.mp3=not a tag"});
}

// The program reads its own command line from Windows, so the rules for
// options and paths are checked on the line as Windows hands it over. A
// folder given as "C:\" (a drive's background verb passes "%V" so) ends in
// a backslash before the closing quote, which Windows' rules read as a quote.
TEST_F(ProgramRunTest, WrongCommandLinesEndAtOnceWithExitCode2) {
  Put(L"a_song.mp3", "1");
  const std::wstring song = L"\"" + music.Wide(L"a_song.mp3") + L"\"";
  const std::string missing = music.Native(L"missing.mp3").string();
  const std::wstring folder = music.Native(L"a_song.mp3").parent_path().wstring();
  const struct {
    std::wstring commandLine;
    DWORD exitCode;
    std::string outStart;
  } cases[] = {
      {L"-v", 2, "tb-rename: unknown option -v\nusage: tb-rename "},
      {song + L" " + song, 2, "tb-rename: one path only\nusage: tb-rename "},
      {L"\"" + music.Wide(L"missing.mp3") + L"\"", 2,
       "tb-rename: no such file or folder: " + missing + "\n"},
      {L"--preview \"" + folder + L"\\\"", 0, "Preview of the batch in "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.commandLine.begin(), c.commandLine.end()));
    const testing::CommandRun run = testing::RunCommand(c.commandLine);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.out;
    EXPECT_EQ(run.out.rfind(c.outStart, 0), 0u) << run.out;
    EXPECT_EQ(Music(), Names{L"a_song.mp3=1"});
  }
}

TEST(ProgramFileTest, CarriesItsIconAndVersion) {
  const std::wstring program = testing::ProgramPath();
  EXPECT_GE(ExtractIconExW(program.c_str(), -1, nullptr, nullptr, 0), 1u);

  DWORD ignored = 0;
  std::vector<char> version(GetFileVersionInfoSizeW(program.c_str(), &ignored));
  ASSERT_FALSE(version.empty());
  ASSERT_TRUE(
      GetFileVersionInfoW(program.c_str(), 0, static_cast<DWORD>(version.size()), version.data()));
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT size = 0;
  ASSERT_TRUE(VerQueryValueW(version.data(), L"\\", reinterpret_cast<void**>(&fixed), &size));
  EXPECT_EQ(fixed->dwFileVersionMS, MAKELONG(kVersionMinor, kVersionMajor));
  EXPECT_EQ(fixed->dwFileVersionLS, MAKELONG(0, kVersionPatch));
}

}  // namespace
}  // namespace tb
