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
#include "recording_renderer.h"
#include "registry/tree_registry_store.h"
#include "scratch_folder.h"
#include "tag_bytes.h"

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

struct NameRules {
  const char* label;
  std::vector<const char*> flags;
};

// Options that pick and shape the names, each set crossed with every
// combination of the file passes.
const NameRules kNameRules[] = {
    {"bare rules", {}},
    {"artist rules", {"addspace", "moveThe", "UppercaseArtist", "UpAfterSeparator", "recurseSub"}},
    {"tag source", {"renameFromID3", "lowercaseEverything", "spaceToUnderscore"}},
    {"description source and word lists",
     {"renameFrom4DOS", "removeWords", "changeWords", "lowercaseUnimportantWords", "uppercaseWords",
      "removeFirstBracket", "recurseSub"}},
};
const char* const kPassFlags[] = {"BatchID3Tag", "BatchID3Comment", "I_HATE_ID3",
                                  "lessThan128", "addBitrateInfo",  "moveToArtistDir"};

class PreviewTest : public ::testing::Test {
 protected:
  void TearDown() override { fs::current_path(saved_); }

  // Names that collide once normalized, a change of case only, a tag to
  // name from, low-bitrate frames, a description file and a sub-folder.
  void MakeFolder() {
    const std::string low = "\xFF\xF3\x80";
    folder_.Write("the_cure-a_forest.mp3", low + "one" + std::string(300, 'a'));
    folder_.Write("The Cure-A Forest.MP3", "ID3\x03two" + std::string(300, 'b'));
    folder_.Write("SONG.MP3", low + "three" + std::string(200, 'c') +
                                  testing::TitleArtistTag("Old", "Someone", ' ', '\xFF'));
    folder_.Write("song~remix_v2.mp3",
                  "ID3\x03four" + std::string(200, 'd') +
                      testing::TitleArtistTag("the title", "an artist", ' ', '\xFF'));
    folder_.Write("track01.mp3", low + "five" + std::string(300, 'e'));
    folder_.Write("descript.ion", "track01.mp3 [live] the beatles - let it be\r\n");
    folder_.Write("sub/deep_file-part.mp3", low + "six" + std::string(300, 'f'));
  }

  void Store(const std::vector<const char*>& flags) {
    const auto key = registry_->OpenKey(RootHive::LocalMachine, kSettingsKey, true);
    for (const char* flag : flags) key->WriteDword(flag, 1);
    key->WriteString("bitDisplay", "[bitrate,stereo]");
    key->WriteString("ID3TagComment", kFirstRunID3TagComment);
    key->WriteString("removeWordlist", "[live]");
    key->WriteString("changeWordlist", kFirstRunChangeWordlist);
    key->WriteString("lowercaseWordlist", kFirstRunLowercaseWordlist);
    key->WriteString("uppercaseWordlist", kFirstRunUppercaseWordlist);
  }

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
  for (const NameRules& rules : kNameRules) {
    for (unsigned passes = 0; passes < (1u << std::size(kPassFlags)); ++passes) {
      fs::current_path(saved_);
      fs::remove_all(folder_.Native());
      fs::create_directories(folder_.Native());
      registry_ = MakeMemoryRegistryStore();
      MakeFolder();
      std::vector<const char*> flags = rules.flags;
      for (std::size_t i = 0; i < std::size(kPassFlags); ++i) {
        if (passes & (1u << i)) flags.push_back(kPassFlags[i]);
      }
      Store(flags);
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
