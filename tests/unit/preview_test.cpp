#include "app/preview_command.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

#include "app/form1.h"
#include "config/settings.h"
#include "core/overlay_file_system.h"
#include "fake_shell_integration.h"
#include "folder_listing.h"
#include "mixed_folder.h"
#include "recording_renderer.h"
#include "registry/tree_registry_store.h"
#include "scratch_folder.h"

namespace tb {
namespace {

namespace fs = std::filesystem;
// Relative path ('/'-separated; folders end in '/') to bytes.
using Tree = std::map<std::string, std::string>;

// The folder as a file layer shows it: an overlay's simulated state.
void Walk(FileSystem& files, const std::string& prefix, Tree& tree) {
  for (const std::string& name : files.FindFiles("*")) {
    const auto file = files.OpenBinary(name, OpenMode::ReadOnly);
    tree[prefix + name] = file->ReadBytes(static_cast<std::size_t>(file->Size()));
  }
  for (const std::string& dir : files.FindSubdirectories()) {
    tree[prefix + dir + "/"] = "";
    files.SetCurrentDirectory(dir);
    Walk(files, prefix + dir + "/", tree);
    files.SetCurrentDirectory("..");
  }
}

const char* const kPassFlags[] = {"BatchID3Tag", "BatchID3Comment", "I_HATE_ID3",
                                  "lessThan128", "addBitrateInfo",  "moveToArtistDir"};

class PreviewTest : public ::testing::Test {
 protected:
  void TearDown() override { fs::current_path(saved_); }

  std::string Relative(const std::string& path) {
    std::string relative = path.substr(folder_.Dir().size());
    for (char& c : relative) c = c == '\\' ? '/' : c;
    return relative;
  }

  fs::path saved_ = fs::current_path();
  testing::ScratchFolder folder_;
  std::unique_ptr<RegistryStore> registry_ = MakeMemoryRegistryStore();
};

TEST_F(PreviewTest, PlanIsWhatTheRunDoesAndTheFolderStaysAsItWas) {
  for (const testing::NameRules& rules : testing::kMixedNameRules) {
    for (unsigned passes = 0; passes < (1u << std::size(kPassFlags)); ++passes) {
      fs::current_path(saved_);
      fs::remove_all(folder_.Native());
      fs::create_directories(folder_.Native());
      registry_ = MakeMemoryRegistryStore();
      testing::WriteMixedFolder(folder_);
      std::vector<const char*> flags = rules.flags;
      for (std::size_t i = 0; i < std::size(kPassFlags); ++i) {
        if (passes & (1u << i)) flags.push_back(kPassFlags[i]);
      }
      testing::StoreMixedSettings(*registry_, flags);
      const std::string label = std::string(rules.label) + ", passes " + std::to_string(passes);
      const Tree before = testing::FolderTree(folder_.Native());
      const std::string start = folder_.Dir() + "SONG.MP3";

      OverlayFileSystem overlay(folder_.Files());
      const auto notes = PreviewBatch(overlay, *registry_, LoneInstanceServices(), start, {});
      ASSERT_TRUE(notes) << label;
      EXPECT_EQ(testing::FolderTree(folder_.Native()), before) << label;
      overlay.SetCurrentDirectory(folder_.Path());
      Tree simulated;
      Walk(overlay, "", simulated);
      const auto plan = overlay.Plan();

      testing::RecordingRenderer renderer;
      TApplication application(renderer);
      testing::FakeShellIntegration shell;
      TForm1 run(application, folder_.Files(), *registry_, shell, {start});
      std::string runError;
      try {
        run.FormCreate();
      } catch (const std::exception& error) {
        runError = error.what();
      }
      const Tree after = testing::FolderTree(folder_.Native());
      EXPECT_EQ(simulated, after) << label;
      EXPECT_EQ(notes->error, runError) << label;

      // The plan, applied to the names before, gives the names after.
      std::set<std::string> planned;
      for (const auto& [name, bytes] : before) planned.insert(name);
      for (const PlannedChange& change : plan) {
        if (change.kind == PlannedChange::Kind::NewFolder) {
          planned.insert(Relative(change.from) + "/");
        } else {
          planned.erase(Relative(change.from));
          planned.insert(Relative(change.to));
        }
      }
      std::set<std::string> names;
      for (const auto& [name, bytes] : after) names.insert(name);
      EXPECT_EQ(planned, names) << label;
    }
  }
}

}  // namespace
}  // namespace tb
