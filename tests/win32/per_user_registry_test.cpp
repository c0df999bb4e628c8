// The settings and the verb in the real registry, where each user keeps
// them below HKEY_CURRENT_USER.
#include <gtest/gtest.h>
#include "platform/win32/windows_api.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "config/settings.h"
#include "config/shell_verb.h"
#include "forms/application.h"
#include "platform/platform.h"
#include "recording_renderer.h"
#include "settings_key_test.h"

namespace tb {
namespace {

// SetUp points .mp3 at this type below the machine's hive; TearDown deletes both keys.
constexpr wchar_t kFileType[] = L"tbrename.test.mp3";
constexpr wchar_t kSettings[] = L"Software\\tarnBrooklet\\tB-rename";

// The default value of a key, or "(none)".
std::wstring DefaultOf(HKEY hive, const std::wstring& path) {
  wchar_t text[1024] = {};
  DWORD size = sizeof text;
  if (RegGetValueW(hive, path.c_str(), nullptr, RRF_RT_REG_SZ, nullptr, text, &size) !=
      ERROR_SUCCESS) {
    return L"(none)";
  }
  return text;
}

bool Exists(HKEY hive, const std::wstring& path) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(hive, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  return true;
}

// Gives .mp3 a file type so that registration has something to attach to, and points registry_ at
// the machine's hive; the first test shows that reads still prefer the user's key and that writes
// land there.
class PerUserRegistryTest : public testing::FreshSettingsTest {
 protected:
  void SetUp() override {
    testing::FreshSettingsTest::SetUp();
    if (IsSkipped()) return;
    ASSERT_EQ(RegSetKeyValueW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Classes\\.mp3", nullptr, REG_SZ,
                              kFileType, sizeof kFileType),
              ERROR_SUCCESS);
    registry_.SetRootKey(TRootKey::hkLocalMachine);
  }
  void TearDown() override {
    testing::FreshSettingsTest::TearDown();
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Classes\\tbrename.test.mp3");
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Classes\\.mp3");
  }

  std::unique_ptr<RegistryStore> store_ = MakePlatformRegistryStore();
  std::unique_ptr<ShellIntegration> shell_ = MakePlatformShellIntegration();
  TRegistryEnhanced registry_{*store_};
};

TEST_F(PerUserRegistryTest, ReadsPreferTheUsersKeyAndTheFirstWriteCreatesIt) {
  // After FreshSettingsTest, neither hive holds the flag.
  EXPECT_FALSE(ReadSettingsFlag(registry_, "addspace"));
  DWORD on = 1;
  ASSERT_EQ(RegSetKeyValueW(HKEY_LOCAL_MACHINE, kSettings, L"addspace", REG_DWORD, &on, sizeof on),
            ERROR_SUCCESS);
  EXPECT_TRUE(ReadSettingsFlag(registry_, "addspace")) << "the machine's, while the user has none";

  registry_.SetKey(kSettingsKey);
  ASSERT_TRUE(registry_.WriteValue("moveThe", Variant::Boolean(true)));
  EXPECT_TRUE(Exists(HKEY_CURRENT_USER, kSettings));
  // With no data buffer, RegGetValueW only looks the value up; failing to find it shows the write
  // did not go to the machine's key.
  EXPECT_NE(RegGetValueW(HKEY_LOCAL_MACHINE, kSettings, L"moveThe", RRF_RT_ANY, nullptr, nullptr,
                         nullptr),
            ERROR_SUCCESS);
  // The user's 0 now outweighs the machine's 1.
  DWORD off = 0;
  ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, kSettings, L"addspace", REG_DWORD, &off, sizeof off),
            ERROR_SUCCESS);
  EXPECT_FALSE(ReadSettingsFlag(registry_, "addspace")) << "the user's, once it exists";
  EXPECT_TRUE(ReadSettingsFlag(registry_, "moveThe"));
}

// Registration writes every verb below the user's classes; removal answers Yes and deletes verbs,
// settings, journal files and any parent keys or folders it created.
TEST_F(PerUserRegistryTest, TheVerbsAreTheUsersAndUninstallRemovesThemWithTheSettings) {
  // Keys above the verbs that the registration may create, and must then
  // take away again.
  const std::wstring classes = L"Software\\Classes\\";
  const std::vector<std::wstring> parents = {
      classes + L"SystemFileAssociations", classes + L"Directory", classes + L"tbrename.test.mp3"};
  // Records which parent keys existed, so that afterwards only the keys registration created must
  // be gone.
  std::vector<bool> existed;
  for (const std::wstring& parent : parents) existed.push_back(Exists(HKEY_CURRENT_USER, parent));
  const std::unique_ptr<JournalStore> journal = MakePlatformJournalStore();
  // The journal's folder; its parent is the vendor folder, which removal may delete only if it was
  // absent before.
  const std::filesystem::path journalFolder =
      std::filesystem::path(journal->Location()).parent_path();
  const bool vendorFolderExisted = std::filesystem::exists(journalFolder.parent_path());

  RegisterShellVerb(registry_, *shell_, [](const std::string&) {});
  const std::string command = ShellVerbCommand(shell_->ProgramPath());
  // Widening one char to one wchar_t holds only for ASCII.
  const std::wstring verb(command.begin(), command.end());  // an ASCII build path
  EXPECT_EQ(DefaultOf(HKEY_CURRENT_USER,
                      L"Software\\Classes\\tbrename.test.mp3\\shell\\tB-rename\\command"),
            verb);
  EXPECT_EQ(
      DefaultOf(HKEY_CURRENT_USER,
                L"Software\\Classes\\SystemFileAssociations\\.mp3\\shell\\tB-rename\\command"),
      verb);
  // Nothing is written below the machine's classes.
  EXPECT_FALSE(
      Exists(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Classes\\tbrename.test.mp3\\shell\\tB-rename"));
  EXPECT_EQ(
      DefaultOf(HKEY_CURRENT_USER, L"Software\\Classes\\Directory\\shell\\tB-rename\\command"),
      verb);
  // The folder background verb passes %V instead of the default argument.
  const std::string background = ShellVerbCommand(shell_->ProgramPath(), "%V");
  EXPECT_EQ(DefaultOf(HKEY_CURRENT_USER,
                      L"Software\\Classes\\Directory\\Background\\shell\\tB-rename\\command"),
            std::wstring(background.begin(), background.end()));
  {
    const auto written = journal->Replace();
    written->Append("a journal naming the user's files\n");
    written->TakeOver();
  }
  // New journals of copies that ended before their first change, one named
  // as an earlier version named them.
  for (const char* pending : {"undo.journal.new-4242", "undo.journal.new"}) {
    // Leftover pending journals must also go, or the folder could not be removed.
    std::ofstream(journalFolder / pending) << "begun\n";
  }

  // Settings in both hives, so removal must delete both.
  DWORD on = 1;
  ASSERT_EQ(RegSetKeyValueW(HKEY_LOCAL_MACHINE, kSettings, L"addspace", REG_DWORD, &on, sizeof on),
            ERROR_SUCCESS);
  registry_.SetKey(kSettingsKey);
  ASSERT_TRUE(registry_.WriteValue("moveThe", Variant::Boolean(true)));
  ASSERT_TRUE(Exists(HKEY_CURRENT_USER, kSettings));

  testing::RecordingRenderer renderer;
  // Answers the removal question with Yes; the callback records that removal finished.
  renderer.answerYes = true;
  TApplication application(renderer);
  bool ended = false;
  RemoveRegistration(registry_, *shell_, journal.get(), application, [&] { ended = true; });
  EXPECT_TRUE(ended);
  EXPECT_FALSE(Exists(HKEY_CURRENT_USER, kSettings));
  EXPECT_FALSE(Exists(HKEY_LOCAL_MACHINE, kSettings)) << "Wine lets every process write it";
  EXPECT_FALSE(
      Exists(HKEY_CURRENT_USER, L"Software\\Classes\\tbrename.test.mp3\\shell\\tB-rename"));
  EXPECT_FALSE(Exists(HKEY_CURRENT_USER,
                      L"Software\\Classes\\SystemFileAssociations\\.mp3\\shell\\tB-rename"));
  EXPECT_FALSE(Exists(HKEY_CURRENT_USER, L"Software\\tarnBrooklet"));
  // Each parent key ends up as it was before registration: present only if it existed then.
  for (std::size_t i = 0; i < parents.size(); ++i) {
    EXPECT_EQ(Exists(HKEY_CURRENT_USER, parents[i]), existed[i])
        << std::string(parents[i].begin(), parents[i].end());
  }
  EXPECT_FALSE(journal->Read());
  EXPECT_FALSE(std::filesystem::exists(journalFolder));
  if (!vendorFolderExisted) {
    EXPECT_FALSE(std::filesystem::exists(journalFolder.parent_path()));
  }
  // Exactly one notice, the one that confirms the removal.
  ASSERT_EQ(renderer.Notices().size(), 1u);
  EXPECT_EQ(renderer.Notices()[0].text, kRegistryEntriesRemoved);
}

}  // namespace
}  // namespace tb
