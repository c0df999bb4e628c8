#include <gtest/gtest.h>

#include "app/form1.h"
#include "config/settings.h"
#include "platform/platform.h"
#include "recording_renderer.h"
#include "scratch_folder.h"
#include "settings_key_test.h"

namespace tb {
namespace {

using RegistrySettingsTest = testing::SettingsKeyTest;

// The batch with its settings in the real registry, as a start from the
// context menu runs it.
TEST_F(RegistrySettingsTest, StoredOptionsChangeHowTheBatchRenames) {
  auto store = MakePlatformRegistryStore();
  auto key = store->OpenKey(RootHive::LocalMachine, kSettingsKey, true);
  ASSERT_TRUE(key) << "no write access to HKEY_LOCAL_MACHINE";
  key->WriteDword("addspace", 1);
  key->WriteDword("spaceToUnderscore", 1);

  testing::ScratchFolder folder;  // the search moves into it; it puts the directory back
  const std::string song = folder.Write("the cure - a forest.mp3", "x");
  testing::RecordingRenderer renderer;  // answers No to the first-run question
  TApplication application(renderer);
  auto shell = MakePlatformShellIntegration();
  TForm1 form(application, folder.Files(), *store, *shell, {song});
  form.FormCreate();

  EXPECT_TRUE(folder.Files().FileExists(folder.Dir() + "The_Cure_-_A_Forest.mp3"));
}

}  // namespace
}  // namespace tb
