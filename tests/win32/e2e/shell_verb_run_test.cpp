#include <gtest/gtest.h>
#include "platform/win32/windows_api.h"

#include "links_and_drives.h"
#include "program_window.h"
#include "scratch_folder.h"
#include "settings_key_test.h"

namespace tb {
namespace {

constexpr wchar_t kFileType[] = L"tbrename.test.mp3";

// A start without argument registers the verb for the .mp3 file type; the
// shell then starts the program through it, as Explorer's menu does.
class ShellVerbRunTest : public testing::FreshSettingsTest {
 protected:
  void SetUp() override {
    testing::FreshSettingsTest::SetUp();
    if (IsSkipped()) return;
    // A new prefix gives .mp3 no type; without one there is no verb to register.
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Classes\\.mp3", 0, nullptr, 0,
                              KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(kFileType),
                   sizeof kFileType);
    RegCloseKey(key);
  }
  void TearDown() override {
    testing::FreshSettingsTest::TearDown();
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Classes\\tbrename.test.mp3");
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Classes\\.mp3");
  }

  // The verb's command below the user's classes key, the one a standard
  // user may write.
  static std::wstring VerbCommand(const std::wstring& classesKey) {
    wchar_t command[1024] = {};
    DWORD size = sizeof command;
    RegGetValueW(HKEY_CURRENT_USER,
                 (L"Software\\Classes\\" + classesKey + L"\\shell\\tB-rename\\command").c_str(),
                 nullptr, RRF_RT_REG_SZ, nullptr, command, &size);
    return command;
  }

  testing::ScratchFolder music{testing::HostTempFolder()};
};

TEST_F(ShellVerbRunTest, VerbRegisteredByAStartWithoutArgumentRenamesTheFilesFolder) {
  const testing::ProgramRun setup =
      testing::RunAndWatch({testing::ProgramPath(), {}, music.Wide(), false, 3000});
  ASSERT_TRUE(setup.windowShown);
  EXPECT_NE(
      setup.log.find(L"   Trying to find your mp3-player....\r\n   Player = NOT FOUND, ERROR #01"),
      std::wstring::npos)
      << std::string(setup.log.begin(), setup.log.end());
  const std::wstring verb = L"\"" + testing::ProgramPath() + L"\" \"%1\"";
  EXPECT_EQ(VerbCommand(kFileType), verb);
  EXPECT_EQ(VerbCommand(L"SystemFileAssociations\\.mp3"), verb);

  const std::wstring folder = L"my music";
  music.MakeDir(folder);
  const std::wstring song = music.WriteNative(folder + L"\\the cure - a_forest.mp3", "1");
  // Started as Explorer starts a verb: the command with %1 replaced by the
  // file's path. Wine's own shell would not find it: its HKEY_CLASSES_ROOT
  // leaves out the user's classes, which Windows merges in.
  std::wstring command = VerbCommand(kFileType);
  const std::size_t argument = command.find(L"%1");
  ASSERT_NE(argument, std::wstring::npos);
  command.replace(argument, 2, song);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION launch{};
  ASSERT_TRUE(CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                             music.Wide().c_str(), &startup, &launch))
      << GetLastError();
  CloseHandle(launch.hThread);
  // The run ends 2 seconds after its window appears; the wait only tells a hang.
  EXPECT_EQ(WaitForSingleObject(launch.hProcess, 60000), WAIT_OBJECT_0);
  CloseHandle(launch.hProcess);
  EXPECT_EQ(GetFileAttributesW(song.c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_NE(GetFileAttributesW(music.Wide(folder + L"\\The Cure-A Forest.mp3").c_str()),
            INVALID_FILE_ATTRIBUTES);
}

}  // namespace
}  // namespace tb
