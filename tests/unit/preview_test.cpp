#include "app/preview_command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <vector>

#include "app/form1.h"
#include "app/plan_report.h"
#include "case_insensitive_mount.h"
#include "case_twin.h"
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
void Walk(FileSystem& files, const std::string& folder, const std::string& prefix, Tree& tree) {
  const std::string here = folder + files.Separator();
  const FolderListing listing = files.ListFiles(folder, "*");
  for (const std::vector<std::string>* names : {&listing.files, &listing.temporaries}) {
    for (const std::string& name : *names) {
      const auto file = files.OpenBinary(here + name, OpenMode::ReadOnly);
      tree[prefix + name] = file->ReadBytes(static_cast<std::size_t>(file->Size()));
    }
  }
  for (const std::string& dir : files.ListSubfolders(folder)) {
    tree[prefix + dir + "/"] = "";
    Walk(files, here + dir, prefix + dir + "/", tree);
  }
}

const char* const kPassFlags[] = {"BatchID3Tag", "BatchID3Comment", "I_HATE_ID3",
                                  "lessThan128", "addBitrateInfo",  "moveToArtistDir"};

// Pairs of low-bitrate files that the passes send to one target once they
// are renamed, so the order the files are met in decides which one moves;
// and a file too short for a tag, which stops the tag passes halfway.
void CompetingFolder(testing::ScratchFolder& folder) {
  const std::string low = "\xFF\xFB\x70";  // 96 kbit/s mono
  int number = 0;
  for (const std::string name : {"song11", "track 7", "b_side", "x", "The End"}) {
    folder.Write(name + ".mp3", low + std::string(300 + number, 'a'));
    folder.Write(name + "[96kbps,mono].mp3", low + std::string(400 + number, 'b'));
    folder.Write(name + "(96kbps,mono).mp3", low + std::string(500 + number, 'c'));
    ++number;
  }
  folder.Write("m_short.mp3", low + std::string(40, 's'));
}

// Files a change of case cut short left under step names, one whose old
// name is taken, and one in a sub-folder that only "recurseSub" searches:
// the run puts them back at its start, the plan shows it.
void LeftoverStepNames(testing::ScratchFolder& folder) {
  folder.Write("notes.txt.tb-rename-tmp-99", "notes");
  folder.Write("Song.mp3.tb-rename-tmp-4242", "\xFF\xFB\x90" + std::string(300, 'p'));
  folder.Write("x.mp3.tb-rename-tmp-5", "\xFF\xFB\x90" + std::string(300, 'q'));
  folder.Write("sub/Deep.mp3.tb-rename-tmp-17", "\xFF\xFB\x70" + std::string(300, 'r'));
}

// Fresh folders for the batches of one rule set.
using Folders = std::vector<std::unique_ptr<testing::ScratchFolder>>;

// Names that differ only in letter case, side by side, as a Linux folder
// holds them (seen through Wine too), in each folder. False where no folder
// can.
bool CaseTwinFolders(const Folders& folders) {
  std::vector<fs::path> paths;
  for (const auto& folder : folders) {
    folder->Write("a-b.mp3", "\xFF\xFB\x70lower" + std::string(300, 'a'));
    folder->Write("x.mp3", "\xFF\xFB\x90x" + std::string(300, 'x'));
    folder->Write("song.MP3", "\xFF\xFB\x90song" + std::string(300, 's'));
    paths.push_back(folder->Native());
  }
  return testing::WriteCaseTwins(paths, {{"A-B.MP3", "\xFF\xFB\x70upper" + std::string(300, 'b')},
                                         {"Song.mp3", "\xFF\xFB\x90Song" + std::string(300, 'S')}});
}

// fill, which makes one folder, made for each folder.
template <typename FillOne>
auto EachFolder(FillOne fill) {
  return [fill](const Folders& folders) {
    for (const auto& folder : folders) fill(*folder);
  };
}

class PreviewTest : public ::testing::Test {
 protected:
  void TearDown() override { fs::current_path(saved_); }

  // Every rule set crossed with every combination of the passes, each run
  // on a fresh folder in base, all of a rule set made at once by fill: the
  // preview's simulated folder, plan and error are what the run then does.
  template <typename Fill>
  void ExpectPlanIsWhatTheRunDoes(const fs::path& base, Fill fill) {
    constexpr unsigned kCombinations = 1u << std::size(kPassFlags);
    for (const testing::NameRules& rules : testing::kMixedNameRules) {
      Folders folders;
      for (unsigned passes = 0; passes < kCombinations; ++passes) {
        folders.push_back(std::make_unique<testing::ScratchFolder>(base));
      }
      fill(folders);
      for (unsigned passes = 0; passes < kCombinations; ++passes) {
        fs::current_path(saved_);
        registry_ = MakeMemoryRegistryStore();
        std::vector<const char*> flags = rules.flags;
        for (std::size_t i = 0; i < std::size(kPassFlags); ++i) {
          if (passes & (1u << i)) flags.push_back(kPassFlags[i]);
        }
        testing::StoreMixedSettings(*registry_, flags);
        const std::string label = std::string(rules.label) + ", passes " + std::to_string(passes);
        ExpectPlanIsWhatTheRunDoes(*folders[passes], label);
      }
    }
  }

  void ExpectPlanIsWhatTheRunDoes(testing::ScratchFolder& folder, const std::string& label) {
    const Tree before = testing::FolderTree(folder.Native());
    const std::string start = folder.Path();

    OverlayFileSystem overlay(folder.Files());
    const auto notes = PreviewBatch(overlay, *registry_, LoneInstanceServices(), start, {});
    ASSERT_TRUE(notes) << label;
    EXPECT_EQ(testing::FolderTree(folder.Native()), before) << label;
    Tree simulated;
    Walk(overlay, folder.Path(), "", simulated);
    const auto plan = overlay.Plan();

    testing::RecordingRenderer renderer;
    TApplication application(renderer);
    testing::FakeShellIntegration shell;
    TForm1 run(application, folder.Files(), *registry_, shell, {start});
    std::string runError;
    try {
      run.FormCreate();
    } catch (const std::exception& error) {
      runError = error.what();
    }
    const Tree after = testing::FolderTree(folder.Native());
    EXPECT_EQ(simulated, after) << label;
    EXPECT_EQ(notes->error, runError) << label;

    // The plan, applied to the names before, gives the names after.
    const auto relative = [&](std::string path) {
      path.erase(0, folder.Dir().size());
      std::replace(path.begin(), path.end(), '\\', '/');
      return path;
    };
    std::set<std::string> planned;
    for (const auto& [name, bytes] : before) planned.insert(name);
    for (const PlannedChange& change : plan) {
      if (change.kind == PlannedChange::Kind::NewFolder) {
        planned.insert(relative(change.from) + "/");
      } else {
        planned.erase(relative(change.from));
        planned.insert(relative(change.to));
      }
    }
    std::set<std::string> names;
    for (const auto& [name, bytes] : after) names.insert(name);
    EXPECT_EQ(planned, names) << label;
  }

  fs::path saved_ = fs::current_path();
  std::unique_ptr<RegistryStore> registry_ = MakeMemoryRegistryStore();
};

TEST_F(PreviewTest, PlanIsWhatTheRunDoesAndTheFolderStaysAsItWas) {
  ExpectPlanIsWhatTheRunDoes(fs::temp_directory_path(), EachFolder(testing::WriteMixedFolder));
}

TEST_F(PreviewTest, PlanMeetsRenamedAndPutBackFilesInTheRunsOrder) {
  ExpectPlanIsWhatTheRunDoes(fs::temp_directory_path(),
                             EachFolder([](testing::ScratchFolder& fresh) {
                               CompetingFolder(fresh);
                               LeftoverStepNames(fresh);
                             }));
}

TEST_F(PreviewTest, PlanKeepsNamesThatDifferOnlyInCaseApart) {
  Folders probe;
  probe.push_back(std::make_unique<testing::ScratchFolder>());
  if (!CaseTwinFolders(probe)) GTEST_SKIP() << "no folder here holds names differing in case only";
  ExpectPlanIsWhatTheRunDoes(fs::temp_directory_path(),
                             [](const Folders& fresh) { ASSERT_TRUE(CaseTwinFolders(fresh)); });
}

// A memory card or USB stick: the folder ignores letter case, so the run
// changes case through a step name and finds names in any case taken.
TEST_F(PreviewTest, PlanFollowsAFolderThatIgnoresCase) {
  testing::ScratchFolder base;
  testing::CaseInsensitiveMount mount(base.Native());
  if (!mount.Missing().empty()) GTEST_SKIP() << mount.Missing();
  ExpectPlanIsWhatTheRunDoes(mount.Root(), EachFolder([](testing::ScratchFolder& fresh) {
                               testing::WriteMixedFolder(fresh);
                               CompetingFolder(fresh);
                               fresh.Write("Song.mp3.MP3", "\xFF\xFB\x90" + std::string(300, 'q'));
                               fresh.Write("a b.mp3", "\xFF\xFB\x90" + std::string(300, 'r'));
                               fresh.Write("A_B.MP3", "\xFF\xFB\x90" + std::string(300, 't'));
                               // An artist folder already there in other letters: the artist pass
                               // moves into it, and the plan spells it as it is.
                               fs::create_directories(fresh.Native("AVICII"));
                               fresh.Write("avicii - levels.mp3",
                                           "\xFF\xFB\x90" + std::string(300, 'v'));
                             }));
}

// Columns line up by characters, and a name cannot move the cursor or fake
// a line of the plan.
// Files a pass leaves where they are, for a target folder it cannot use or
// make: the plan's notes say why, as the run's log does, once per folder and
// once per file.
TEST_F(PreviewTest, NotesSayWhyFilesStayAsTheRunsLogDoes) {
  testing::ScratchFolder folder;
  for (const char* name : {"Mr. - Song.mp3", "Plain - Song.mp3", "Real - Song.mp3"}) {
    folder.Write(name, name);
  }
  folder.Write("Plain", "a file where the artist folder would go");
  testing::StoreMixedSettings(*registry_, {"moveToArtistDir"});

  OverlayFileSystem overlay(folder.Files());
  const auto notes = PreviewBatch(overlay, *registry_, LoneInstanceServices(), folder.Path(), {});
  testing::RecordingRenderer renderer;
  TApplication application(renderer);
  testing::FakeShellIntegration shell;
  TForm1 run(application, folder.Files(), *registry_, shell, {folder.Path()});
  run.FormCreate();

  ASSERT_TRUE(notes);
  std::vector<std::string> logged;
  for (const std::string& line : run.Memo1.Lines()) {
    if (line.starts_with("   Files stay out of ") || line.find(" stays: ") != std::string::npos) {
      logged.push_back(line.substr(3));
    }
  }
  EXPECT_EQ(notes->messages, logged);
  const std::string plain = folder.Dir() + "Plain";
  for (const std::string& line :
       {"Files stay out of " + plain + ": it is not a folder",
        plain + "-Song.mp3 stays: the folder `" + plain + "` is not a folder"}) {
    EXPECT_NE(std::find(logged.begin(), logged.end(), line), logged.end()) << line;
  }
  // "Mr." holds a trailing dot that Windows would drop.
  EXPECT_EQ(logged.size(), folder.Files().Separator() == '\\' ? 4u : 2u);
}

// A file with another hard link (a download client seeding from it, say)
// is renamed but neither tagged nor cut, so what the other name holds stays;
// the run's log counts such files once and names each, and the plan's notes
// say the same.
TEST_F(PreviewTest, FilesWithOtherHardLinksAreRenamedButLeftUntagged) {
  testing::ScratchFolder folder;
  const std::string audio(300, '\xFF');
  const std::string tagged = audio + "TAG" + std::string(125, 'o');
  folder.WriteNative("music/x - linked.mp3", tagged);
  folder.WriteNative("music/y - alone.mp3", audio);
  fs::create_hard_link(folder.Native("music/x - linked.mp3"), folder.Native("seed.mp3"));
  const std::string music = folder.Dir("music");
  testing::StoreMixedSettings(*registry_, {"BatchID3Tag", "BatchID3Comment", "I_HATE_ID3"});

  OverlayFileSystem overlay(folder.Files());
  const auto notes = PreviewBatch(overlay, *registry_, LoneInstanceServices(), music, {});
  ASSERT_TRUE(notes);
  const std::vector<PlannedChange> plan = overlay.Plan();
  testing::RecordingRenderer renderer;
  TApplication application(renderer);
  testing::FakeShellIntegration shell;
  TForm1 run(application, folder.Files(), *registry_, shell, {music});
  run.FormCreate();

  const std::string linked = music + "X-Linked.mp3";
  const std::string note = "1 file left untagged: other hard links share its contents";
  EXPECT_EQ(notes->messages, (std::vector<std::string>{note, "Left untagged: " + linked}));
  const std::vector<std::string> lines = run.Memo1.Lines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "   " + note), 1);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "      " + linked), 1);
  EXPECT_EQ(testing::FileBytes(folder.Native("seed.mp3")), tagged);
  EXPECT_EQ(folder.ReadNative("music/X-Linked.mp3"), tagged);
  // Tagged, then the tag cut again: back to the bare audio.
  EXPECT_EQ(folder.ReadNative("music/Y-Alone.mp3"), audio);
  for (const PlannedChange& change : plan) {
    EXPECT_EQ(change.contents, "") << change.from;
  }
  EXPECT_EQ(plan.size(), 2u);
}

TEST(PlanTextTest, ColumnsAlignByCharactersAndControlCharactersAreEscaped) {
  const std::vector<PlannedChange> plan = {
      {PlannedChange::Kind::File, "/m/Bj\xF6rk \xE9t\xE9.mp3", "/m/Bj\xF6rk \xC9t\xE9.mp3", ""},
      {PlannedChange::Kind::File, "/m/a\x1b[2J.mp3", "/m/A\x1b[2J.mp3", "tag added"},
      {PlannedChange::Kind::File, "/m/fake\r\n  x.mp3  -> y.mp3", "/m/Fake.mp3", ""},
  };
  PlanNotes notes;
  notes.folder = "/m";
  notes.messages = {"bell\x07"};
  std::ostringstream out;
  WritePlanText(out, plan, notes, '/', false);
  EXPECT_EQ(out.str(),
            "Preview of the batch in /m (nothing is changed)\n"
            "Message: bell\\x07\n"
            "\n/m/\n"
            "  Bj\xC3\xB6rk \xC3\xA9t\xC3\xA9.mp3" +
                std::string(12, ' ') +
                "  -> Bj\xC3\xB6rk \xC3\x89t\xC3\xA9.mp3\n"
                "  a\\e[2J.mp3" +
                std::string(15, ' ') +
                "  -> A\\e[2J.mp3  (tag added)\n"
                "  fake\\r\\n  x.mp3  -> y.mp3  -> Fake.mp3\n"
                "\n3 files would change.\n");
}

}  // namespace
}  // namespace tb
