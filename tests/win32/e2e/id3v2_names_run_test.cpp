#include <gtest/gtest.h>
#include "platform/win32/windows_api.h"

#include <set>

#include "links_and_drives.h"
#include "program_window.h"
#include "scratch_folder.h"
#include "settings_key_test.h"

namespace tb {
namespace {

// tb-rename.exe over lame-made files tagged by mid3v2 (ID3v2.4, UTF-8) and
// id3v2 (an ID3v1 tag beside it; none on the Cyrillic one): with
// renameFromID3v2 the full-length names come from the ID3v2 tags and the
// Cyrillic one keeps its name; without it the ID3v1 tags name the files.
class Id3v2NamesRunTest : public testing::FreshSettingsTest {
 protected:
  static void Store(const wchar_t* name, DWORD value) {
    ASSERT_EQ(RegSetKeyValueW(HKEY_LOCAL_MACHINE, kKey, name, REG_DWORD, &value, sizeof value),
              ERROR_SUCCESS);
  }

  std::set<std::wstring> Run(bool preferId3v2) {
    Store(L"addspace", 1);
    Store(L"renameFromID3", 1);
    if (preferId3v2) Store(L"renameFromID3v2", 1);
    music.WriteNative(L"track01.mp3", testing::FixtureBytes("id3/mid3v2_motorhead.mp3"));
    music.WriteNative(L"track02.mp3", testing::FixtureBytes("id3/mid3v2_sigur_ros.mp3"));
    music.WriteNative(L"Track 03.mp3", testing::FixtureBytes("id3/mid3v2_kino.mp3"));
    const testing::ProgramRun run = testing::RunAndWatch(
        {testing::ProgramPath(), {music.Wide(L"track01.mp3")}, music.Wide(), false, 60000});
    EXPECT_TRUE(run.windowShown);
    EXPECT_TRUE(run.endedByItself);
    EXPECT_EQ(run.exitCode, 0u);
    std::set<std::wstring> names;
    WIN32_FIND_DATAW entry;
    const HANDLE search = FindFirstFileW((music.Wide() + L"\\*").c_str(), &entry);
    do {
      if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) names.insert(entry.cFileName);
    } while (FindNextFileW(search, &entry));
    FindClose(search);
    return names;
  }

  static constexpr const wchar_t* kKey = L"Software\\tarnBrooklet\\tB-rename";
  testing::ScratchFolder music{testing::HostTempFolder()};
};

TEST_F(Id3v2NamesRunTest, FullLengthNamesFromId3v2TagsWithTheSetting) {
  EXPECT_EQ(Run(true),
            (std::set<std::wstring>{L"Mot\u00F6rhead - Ace Of Spades (Live At Hammersmith Odeon, "
                                    L"1981 \u2013 Remastered \u00E9dition).mp3",
                                    L"Sigur R\u00F3s - Hopp\u00EDpolla \u2018heima\u2019 \u2013 A "
                                    L"Title Far Longer Than Thirty Characters.mp3",
                                    L"Track 03.mp3"}));
}

TEST_F(Id3v2NamesRunTest, Id3v1TagsWithoutTheSetting) {
  EXPECT_EQ(Run(false), (std::set<std::wstring>{L"Motorhead - Ace Of Spades.mp3",
                                                L"Sigur Ros - Hoppipolla.mp3", L"Track 03.mp3"}));
}

}  // namespace
}  // namespace tb
