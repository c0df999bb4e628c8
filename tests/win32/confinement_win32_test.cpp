#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "app/form1.h"
#include "config/settings.h"
#include "fake_shell_integration.h"
#include "links_and_drives.h"
#include "recording_renderer.h"
#include "registry/tree_registry_store.h"
#include "scratch_folder.h"

namespace tb {
namespace {

namespace fs = std::filesystem;

// A frame header read as "96kbps,mono": the low-bitrate pass would move it.
const std::string kLowAudio = "\xFF\xFB\x70" + std::string(300, 'a');

// Target folders of the artist and low-bitrate passes that are links (under
// Wine, links of the host; on Windows, junctions) lead nowhere: the files
// stay, the folders linked to stay empty, and the log names each link once.
TEST(ConfinementWin32Test, LinkedTargetFoldersAreNotUsed) {
  testing::ScratchFolder folder;
  folder.WriteNative("music/Massive Attack-Teardrop.mp3", kLowAudio);
  folder.WriteNative("music/Massive Attack-Unfinished.mp3", kLowAudio);
  const std::string song = folder.Write("music/Real-Song.mp3", kLowAudio);
  folder.MakeDir("elsewhere");
  folder.MakeDir("further");
  testing::MakeDirectoryJunction(folder.Wide(L"music\\Massive Attack"), folder.Wide(L"elsewhere"));
  testing::MakeDirectoryJunction(folder.Wide(L"music\\lowbitrate"), folder.Wide(L"further"));
  const std::string music = folder.Dir("music");
  ASSERT_EQ(folder.Files().KindOf(music + "lowbitrate"), PathKind::kLink);
  ASSERT_EQ(folder.Files().KindOf(music + "Real-Song.mp3"), PathKind::kFile);

  auto registry = MakeMemoryRegistryStore();
  auto settings = registry->OpenKey(RootHive::LocalMachine, kSettingsKey, true);
  for (const char* flag : {"lessThan128", "moveToArtistDir"}) settings->WriteDword(flag, 1);
  settings->WriteString("bitDisplay", "[bitrate,stereo]");
  testing::RecordingRenderer renderer;
  TApplication application{renderer};
  testing::FakeShellIntegration shell;
  TForm1 form(application, folder.Files(), *registry, shell, {song});
  form.FormCreate();

  for (const char* name : {"Massive Attack-Teardrop.mp3", "Massive Attack-Unfinished.mp3"}) {
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(folder.Native("music") / name))) << name;
  }
  EXPECT_TRUE(fs::is_empty(folder.Native("elsewhere")));
  EXPECT_TRUE(fs::is_empty(folder.Native("further")));
  const std::vector<std::string> lines = form.Memo1.Lines();
  for (const char* link : {"lowbitrate", "Massive Attack"}) {
    const std::string line = "   Files stay out of " + music + link + ": it is a link";
    EXPECT_EQ(std::count(lines.begin(), lines.end(), line), 1) << line;
  }
}

}  // namespace
}  // namespace tb
