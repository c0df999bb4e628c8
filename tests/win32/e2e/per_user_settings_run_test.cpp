// The settings each user keeps, met by tb-rename.exe as a user runs it.
#include <gtest/gtest.h>
#include "platform/win32/windows_api.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "links_and_drives.h"
#include "program_window.h"
#include "scratch_folder.h"
#include "settings_key_test.h"

namespace tb {
namespace {

using testing::CommandRun;
using testing::RunCommand;

// The settings of an earlier version, or an administrator's, in the
// machine's key; the first write moves them into the user's own.
class PerUserSettingsRunTest : public testing::FreshSettingsTest {
 protected:
  // Store writes text when type is REG_SZ and number otherwise, so only one of the two matters for
  // each value.
  struct Value {
    const wchar_t* name;
    DWORD type;
    std::wstring text;  // REG_SZ
    DWORD number = 0;   // REG_DWORD
  };
  // Every value the dialog writes, as a user would have set them.
  const std::vector<Value> values_ = {
      {L"spaceToUnderscore", REG_DWORD, L"", 0},
      {L"addspace", REG_DWORD, L"", 1},
      {L"moveThe", REG_DWORD, L"", 1},
      {L"lowercaseUnimportantWords", REG_DWORD, L"", 1},
      {L"lowercaseWordlist", REG_SZ, L"the,a,an,and,of,with,or,for,on,is"},
      {L"uppercaseWords", REG_DWORD, L"", 1},
      {L"uppercaseWordlist", REG_SZ, L"M.R,S.P.O.C.K,BBE,BT,DJ,TRN,P.M,DNA"},
      {L"removeWords", REG_DWORD, L"", 0},
      {L"removeWordlist", REG_SZ, L"!!S,!S"},
      {L"changeWords", REG_DWORD, L"", 1},
      {L"changeWordlist", REG_SZ, L"[=(,]=),%E5=\u00C5"},
      {L"BitDisplay", REG_SZ, L"@bitrate,stereo"},
      {L"renameFromID3", REG_DWORD, L"", 1},
      {L"renameFrom4DOS", REG_DWORD, L"", 0},
      {L"moveToArtistDir", REG_DWORD, L"", 1},
      {L"BatchID3Tag", REG_DWORD, L"", 0},
      {L"BatchID3Comment", REG_DWORD, L"", 1},
      {L"BatchID3Genre", REG_DWORD, L"", 1},
      {L"BatchID3ADDDefaultGenre", REG_DWORD, L"", 0},
      {L"BatchID3DefaultGenre", REG_SZ, L"Trip-Hop"},
      {L"ID3TagComment", REG_SZ, L"[renamed with tB-rename]"},
      {L"lowercaseEverything", REG_DWORD, L"", 0},
      {L"removeFirstBracket", REG_DWORD, L"", 1},
      {L"UpAfterSeparator", REG_DWORD, L"", 1},
      {L"UppercaseArtist", REG_DWORD, L"", 0},
      {L"recurseSub", REG_DWORD, L"", 1},
      {L"I_HATE_ID3", REG_DWORD, L"", 0},
      {L"lessThan128", REG_DWORD, L"", 1},
      {L"addBitrateInfo", REG_DWORD, L"", 1},
  };

  // hive picks the machine's or the user's key; text is stored with its terminating null, a number
  // as its 4 bytes.
  static void Store(HKEY hive, const Value& value) {
    const bool text = value.type == REG_SZ;
    ASSERT_EQ(RegSetKeyValueW(hive, kKey, value.name, value.type,
                              text ? static_cast<const void*>(value.text.c_str()) : &value.number,
                              text ? static_cast<DWORD>((value.text.size() + 1) * sizeof(wchar_t))
                                   : sizeof value.number),
              ERROR_SUCCESS);
  }
  // "name=type:data" of every value of the key, in the order the registry lists them.
  static std::vector<std::wstring> Listing(HKEY hive) {
    std::vector<std::wstring> listing;
    HKEY key = nullptr;
    // A key that cannot be opened lists as empty, just like a key with no values.
    if (RegOpenKeyExW(hive, kKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return listing;
    // Stops at the first index for which RegEnumValueW does not succeed, normally the one past the
    // last value.
    for (DWORD index = 0;; ++index) {
      wchar_t name[256];
      // Both lengths are set again each round because RegEnumValueW overwrites them with what it
      // wrote; nameLength then counts characters without the null.
      DWORD nameLength = 256;
      DWORD type = 0;
      BYTE data[1024];
      DWORD size = sizeof data;
      if (RegEnumValueW(key, index, name, &nameLength, nullptr, &type, data, &size) !=
          ERROR_SUCCESS) {
        break;
      }
      // The type is written as its number, REG_SZ as 1 and REG_DWORD as 4, so a flag set to 1
      // lists as "addspace=4:1".
      std::wstring entry = std::wstring(name, nameLength) + L"=" + std::to_wstring(type) + L":";
      if (type == REG_SZ) {
        // Takes the text up to its terminating null, which Store writes along with the text.
        entry += reinterpret_cast<const wchar_t*>(data);
      } else if (type == REG_DWORD) {
        entry += std::to_wstring(*reinterpret_cast<const DWORD*>(data));
      }
      listing.push_back(entry);
    }
    RegCloseKey(key);
    // Sorting makes a comparison of two listings independent of the order the registry enumerates
    // values in.
    std::sort(listing.begin(), listing.end());
    return listing;
  }

  static constexpr const wchar_t* kKey = L"Software\\tarnBrooklet\\tB-rename";
};

TEST_F(PerUserSettingsRunTest, TheFirstWriteKeepsEveryValueOfTheMachinesKey) {
  for (const Value& value : values_) Store(HKEY_LOCAL_MACHINE, value);
  const std::vector<std::wstring> machine = Listing(HKEY_LOCAL_MACHINE);
  ASSERT_EQ(machine.size(), 29u);
  // The user's key starts empty, so anything found there afterwards was written by the program.
  ASSERT_TRUE(Listing(HKEY_CURRENT_USER).empty());

  // Turning the undo journal on is a settings write, the first in the user's key.
  const CommandRun on = RunCommand(L"--undo-journal on");
  ASSERT_EQ(on.exitCode, 0u) << on.out;

  // The expected user key is every machine value plus the new UndoJournal flag as DWORD 1, sorted
  // the way Listing sorts.
  std::vector<std::wstring> expected = machine;
  expected.push_back(L"UndoJournal=4:1");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Listing(HKEY_CURRENT_USER), expected);
  // The machine's key is left exactly as it was, so its values are copied, not moved.
  EXPECT_EQ(Listing(HKEY_LOCAL_MACHINE), machine);
}

TEST_F(PerUserSettingsRunTest, ABatchReadsTheUsersKeyOnceItExists) {
  struct Case {
    const char* name;
    bool userKey;
    const wchar_t* renamed;
  };
  // Both cases store spaceToUnderscore as 1 in the machine's key; the second also makes a user key
  // holding only addspace, and then the spaces stay, so the machine's flag no longer counts.
  const Case cases[] = {
      {"only the machine's: its spaceToUnderscore counts", false, L"The_Cure_-_A_Forest.mp3"},
      {"the user's too, without the flag: off", true, L"The Cure - A Forest.mp3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ForgetSettings();
    Store(HKEY_LOCAL_MACHINE, {L"spaceToUnderscore", REG_DWORD, L"", 1});
    Store(HKEY_LOCAL_MACHINE, {L"addspace", REG_DWORD, L"", 1});
    if (c.userKey) Store(HKEY_CURRENT_USER, {L"addspace", REG_DWORD, L"", 1});
    // Each case gets a fresh folder, so the file renamed in the first case does not stand in the
    // way of the second.
    testing::ScratchFolder music{testing::HostTempFolder()};
    music.WriteNative(L"the cure-a forest.mp3", "x");
    const testing::ProgramRun run = testing::RunAndWatch(
        {testing::ProgramPath(), {music.Wide(L"the cure-a forest.mp3")}, music.Wide(), false});
    EXPECT_TRUE(run.endedByItself);
    // Only the expected new name is checked; it shows which key the batch read.
    EXPECT_TRUE(std::filesystem::exists(music.Native(c.renamed)));
  }
}

}  // namespace
}  // namespace tb
