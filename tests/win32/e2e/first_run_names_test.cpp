#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

#include "links_and_drives.h"
#include "program_window.h"
#include "scratch_dir.h"

namespace tb {
namespace {

using Files = std::map<std::wstring, std::string>;  // name on disk -> original name

std::string Tag(const std::string& artist, const std::string& title) {
  std::string tag = "TAG" + std::string(125, ' ');
  tag.replace(3, title.size(), title);
  tag.replace(33, artist.size(), artist);
  return tag;
}

// tb-rename.exe on a folder of awkward download names, its first-run offer
// answered Yes: every name comes out as the pipeline makes it with the
// values just stored, and no file is lost when two names meet.
class FirstRunNamesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* disposable = std::getenv("TB_DISPOSABLE_WINEPREFIX");
    if (disposable == nullptr || std::string(disposable) != "1") {
      GTEST_SKIP() << "changes the machine's settings: run through scripts/wine-run";
    }
    ForgetSettings();
  }
  void TearDown() override { ForgetSettings(); }

  // The settings and the shell verb, so that the run starts as the first.
  static void ForgetSettings() {
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, L"Software\\tarnBrooklet\\tB-rename");
    wchar_t type[256] = {};
    DWORD size = sizeof type;
    if (RegGetValueW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Classes\\.mp3", nullptr, RRF_RT_REG_SZ,
                     nullptr, type, &size) == ERROR_SUCCESS &&
        type[0] != L'\0') {
      RegDeleteTreeW(HKEY_LOCAL_MACHINE,
                     (std::wstring(L"SOFTWARE\\Classes\\") + type + L"\\shell\\tB-rename").c_str());
    }
  }

  // An id on the first line, then enough audio for the tag test.
  void Put(const std::wstring& name, const std::string& id, const std::string& tag = "") const {
    music.WriteFile(name, id + "\n" + std::string(200, '\xFF') + tag);
  }

  Files Music() const {
    Files files;
    WIN32_FIND_DATAW entry;
    const HANDLE search = FindFirstFileW((music.Wide() + L"\\*").c_str(), &entry);
    do {
      if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) continue;
      const std::string content = music.ReadFile(entry.cFileName);
      files[entry.cFileName] = content.substr(0, content.find('\n'));
    } while (FindNextFileW(search, &entry));
    FindClose(search);
    return files;
  }

  test::ScratchDir music{test::HostTempFolder()};
};

TEST_F(FirstRunNamesTest, FolderOfAwkwardNames) {
  Put(L"the_cure-a_forest.MP3", "1");
  Put(L"(the cure) a forest (live).mp3", "2");
  Put(L"theatre of tragedy - venus.mp3", "3");
  Put(L"Dj Set - x.mp3", "4");
  Put(L"Django - x.mp3", "5");
  Put(L"rock%27n%27roll - live%20at%20the club.mp3", "6");
  Put(L"x - the best of the rest.mp2", "7");
  Put(L"club!!s - mix.mp3", "8");
  Put(L"01.mp3", "9");
  Put(L"the_end.mp3", "10");
  Put(L"The End.mp3", "11");
  Put(L"notes.txt", "12");
  Put(L"\u00e5ke - \u00f6l.mp3", "13");
  Put(L"\u65e5\u672c.mp3", "14");  // outside Windows-1252: never touched
  Put(L"track02.mp3", "15", Tag("AC/DC", "what? <live>"));

  const test::ProgramRun run =
      test::RunAndWatch({test::ProgramPath(), {music.Wide(L"01.mp3")}, music.Wide(), true, 60000});

  ASSERT_TRUE(run.windowShown);
  EXPECT_TRUE(run.endedByItself);
  ASSERT_EQ(run.messages.size(), 2u) << "the first-run question and its confirmation";
  EXPECT_EQ(run.messages[1], L"Default Values has been added.");
  EXPECT_EQ(Music(), (Files{
                         {L"Cure, the - A Forest.mp3", "1"},
                         {L"Cure, the - A Forest (Live).mp3", "2"},
                         {L"Theatre of Tragedy - Venus.mp3", "3"},
                         {L"DJ Set - X.mp3", "4"},
                         {L"Django - X.mp3", "5"},
                         {L"Rock 'n 'roll - Live At the Club.mp3", "6"},
                         {L"X - The Best of the Rest.mp2", "7"},
                         {L"Club - Mix.mp3", "8"},
                         {L"-.mp3", "9"},
                         // Both want "The End.mp3", which the file of that name keeps.
                         {L"the_end.mp3", "10"},
                         {L"The End.mp3", "11"},
                         {L"notes.txt", "12"},
                         {L"\u00c5ke - \u00d6l.mp3", "13"},
                         {L"\u65e5\u672c.mp3", "14"},
                         {L"Acdc - What Live.mp3", "15"},
                     }));
}

}  // namespace
}  // namespace tb
