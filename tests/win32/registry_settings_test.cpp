#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../unit/recording_renderer.h"
#include "app/form1.h"
#include "config/settings.h"
#include "platform/platform.h"

namespace tb {
namespace {

namespace fs = std::filesystem;

// The batch with its settings in the real registry, as a start from the
// context menu runs it.
TEST(RegistrySettings, StoredOptionsChangeHowTheBatchRenames) {
  auto store = MakePlatformRegistryStore();
  if (store->OpenKey(RootHive::LocalMachine, kSettingsKey, false)) {
    GTEST_SKIP() << "this machine has settings of its own, which the test leaves alone";
  }
  auto key = store->OpenKey(RootHive::LocalMachine, kSettingsKey, true);
  ASSERT_TRUE(key) << "no write access to HKEY_LOCAL_MACHINE";
  key->WriteDword("addspace", 1);
  key->WriteDword("spaceToUnderscore", 1);

  const fs::path folder = fs::temp_directory_path() / "tb-registry-settings-test";
  fs::remove_all(folder);
  fs::create_directories(folder);
  std::ofstream(folder / "the cure - a forest.mp3") << "x";

  const fs::path savedDirectory = fs::current_path();  // the search moves into the folder
  auto files = MakePlatformFileSystem();
  testing::RecordingRenderer renderer;  // answers No to the first-run question
  TApplication application(renderer);
  auto shell = MakePlatformShellIntegration();
  TForm1 form(application, *files, *store, *shell, {(folder / "the cure - a forest.mp3").string()});
  form.FormCreate();

  EXPECT_TRUE(fs::exists(folder / "The_Cure_-_A_Forest.mp3"));
  store->DeleteKeyTree(RootHive::LocalMachine, "Software\\tarnBrooklet");
  fs::current_path(savedDirectory);
  fs::remove_all(folder);
}

}  // namespace
}  // namespace tb
