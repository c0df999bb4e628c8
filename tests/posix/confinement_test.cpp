// A batch touches only regular files inside the folder it was started on:
// links, FIFOs and folders in the way are left alone, and nothing outside
// changes. Judged by the system's own view (lstat, readlink, the bytes and
// modification times of the files outside).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <future>
#include <iostream>
#include <map>
#include <set>
#include <thread>

#include "app/form1.h"
#include "app/preview_command.h"
#include "app/program.h"
#include "config/settings.h"
#include "core/io_error.h"
#include "core/overlay_file_system.h"
#include "enter_hook_file_system.h"
#include "fake_shell_integration.h"
#include "forms/application.h"
#include "platform/posix/posix_file_system.h"
#include "recording_renderer.h"
#include "registry/tree_registry_store.h"
#include "scratch_folder.h"

namespace tb {
namespace {

namespace fs = std::filesystem;
using testing::RecordingRenderer;

// A frame header whose 2nd and 3rd bytes sum to "96kbps,mono", so the
// low-bitrate pass moves and marks the file.
const std::string kLowAudio = "\xFF\xFB\x70" + std::string(300, 'a');
// 128 bytes and more, ending in a tag: what a tag pass would rewrite or cut.
const std::string kVictim =
    "echo precious\n" + std::string(200, '#') + "TAG" + std::string(125, 'v');

// Every entry below root, not following links: a file as its bytes and
// modification time, a link as where it points, a folder as itself.
std::map<std::string, std::string> Snapshot(const fs::path& root) {
  std::map<std::string, std::string> entries;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::end(it); ++it) {
    const fs::path& path = it->path();
    struct stat info {};
    EXPECT_EQ(::lstat(path.c_str(), &info), 0);
    std::string what;
    if (S_ISLNK(info.st_mode)) {
      what = "link to " + fs::read_symlink(path).string();
    } else if (S_ISREG(info.st_mode)) {
      what = testing::FileBytes(path) + " at " + std::to_string(info.st_mtim.tv_sec) + "." +
             std::to_string(info.st_mtim.tv_nsec) + " mode " + std::to_string(info.st_mode);
    } else {
      what = "folder";
    }
    entries[fs::relative(path, root).string()] = what;
  }
  return entries;
}

// Each link below root and where it points, with the folder it is in.
std::multiset<std::pair<std::string, std::string>> LinksOf(const fs::path& root) {
  std::multiset<std::pair<std::string, std::string>> links;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::end(it); ++it) {
    if (it->is_symlink()) {
      links.emplace(fs::relative(it->path().parent_path(), root.parent_path()).string(),
                    fs::read_symlink(it->path()).string());
    }
  }
  return links;
}

// A start folder full of links out of it, beside the folder they point into.
class ConfinementTest : public ::testing::Test {
 protected:
  ConfinementTest() {
    folder_.WriteNative("outside/victim.txt", kVictim);
    folder_.WriteNative("outside/victim.mp3", kLowAudio + kVictim);
    folder_.WriteNative("outside/elsewhere/kept.mp3", kVictim);
    outsideBefore_ = Snapshot(outside_);
    Build();
  }
  ~ConfinementTest() override { fs::current_path(savedDirectory_); }

  // The start folder afresh: two files and the links.
  void Build() {
    fs::remove_all(start_);
    folder_.WriteNative("music/Real-Song.mp3", kLowAudio);
    folder_.WriteNative("music/Massive Attack-Teardrop.mp3", kLowAudio);
    Link(outside_ / "victim.txt", "Evil-Link.mp3");
    Link("../outside/victim.mp3", "Low-Relative.mp3");
    Link(outside_ / "missing.mp3", "Gone-Dangling.mp3");
    Link(outside_ / "elsewhere", "Folder-Link.mp3");
    Link(outside_ / "elsewhere", "Massive Attack");
    Link(outside_ / "victim.txt", "descript.ion");
    linksBefore_ = LinksOf(start_);
  }

  void Link(const fs::path& target, const std::string& name) {
    fs::create_symlink(target, start_ / name);
  }

  // Stores the given settings as 1, on fresh settings.
  void Store(const std::vector<std::string>& flags) {
    registry_ = MakeMemoryRegistryStore();
    auto settings = registry_->OpenKey(RootHive::LocalMachine, kSettingsKey, true);
    for (const std::string& flag : flags) settings->WriteDword(flag, 1);
    settings->WriteString("bitDisplay", "[bitrate,stereo]");
  }

  std::string Argument() const { return (start_ / "Real-Song.mp3").string(); }

  // Runs the program on the folder with the given settings; its messages
  // are kept in notices_.
  int Run(const std::vector<std::string>& flags) {
    Store(flags);
    RecordingRenderer renderer;
    const int code = RunProgram(renderer, folder_.Files(), *registry_, shell_, {Argument()});
    notices_.clear();
    for (const auto& notice : renderer.Notices()) notices_.push_back(notice.text);
    return code;
  }

  fs::path savedDirectory_ = fs::current_path();
  testing::ScratchFolder folder_;
  fs::path outside_ = folder_.Native("outside");
  fs::path start_ = folder_.Native("music");
  std::map<std::string, std::string> outsideBefore_;
  std::multiset<std::pair<std::string, std::string>> linksBefore_;
  std::vector<std::string> notices_;
  std::unique_ptr<RegistryStore> registry_;
  testing::FakeShellIntegration shell_;
};

// Every pass alone and all together, with every option that reads or moves
// a file: nothing outside changes, and every link stays in the start folder
// pointing where it did (a relative link moved elsewhere would point at
// another file).
TEST_F(ConfinementTest, NoPassChangesAnythingOutsideOrMovesALink) {
  const std::vector<std::vector<std::string>> runs = {
      {"renameFromID3"},
      {"renameFrom4DOS"},
      {"BatchID3Tag", "BatchID3Comment"},
      {"I_HATE_ID3"},
      {"lessThan128", "addBitrateInfo"},
      {"moveToArtistDir"},
      {"spaceToUnderscore",   "addspace",           "moveThe",          "lowercaseUnimportantWords",
       "uppercaseWords",      "removeWords",        "changeWords",      "renameFromID3",
       "renameFrom4DOS",      "moveToArtistDir",    "BatchID3Tag",      "BatchID3Comment",
       "lowercaseEverything", "removeFirstBracket", "UpAfterSeparator", "UppercaseArtist",
       "recurseSub",          "I_HATE_ID3",         "lessThan128",      "addBitrateInfo"},
  };
  for (const auto& flags : runs) {
    SCOPED_TRACE(flags.front() + (flags.size() > 1 ? " and more" : ""));
    Build();
    Run(flags);
    EXPECT_EQ(Snapshot(outside_), outsideBefore_);
    EXPECT_EQ(LinksOf(start_), linksBefore_);
  }
}

// The preview plans for links what the run does: a link is at most renamed
// in its own folder, never moved into another.
TEST_F(ConfinementTest, ThePreviewPlansForLinksWhatTheRunDoes) {
  const auto names = [&] {
    std::set<std::string> found;
    for (auto it = fs::recursive_directory_iterator(start_); it != fs::end(it); ++it) {
      found.insert(it->path().string() + (it->is_directory() && !it->is_symlink() ? "/" : ""));
    }
    return found;
  };
  const std::vector<std::string> flags = {"addspace", "uppercaseWords", "lessThan128",
                                          "moveToArtistDir"};
  Store(flags);
  std::set<std::string> planned = names();
  OverlayFileSystem overlay(folder_.Files());
  ASSERT_TRUE(PreviewBatch(overlay, *registry_, LoneInstanceServices(), start_.string(), {}));
  for (const PlannedChange& change : overlay.Plan()) {
    if (change.kind == PlannedChange::Kind::NewFolder) {
      planned.insert(change.from + "/");
    } else {
      planned.erase(change.from);
      planned.insert(change.to);
    }
  }
  fs::current_path(savedDirectory_);
  Run(flags);
  EXPECT_EQ(planned, names());
  EXPECT_EQ(LinksOf(start_).size(), linksBefore_.size());
}

TEST_F(ConfinementTest, TagPassesLeaveALinkedFileAloneAndSayWhy) {
  for (const char* flag : {"BatchID3Tag", "I_HATE_ID3"}) {
    SCOPED_TRACE(flag);
    Build();
    fs::remove(start_ / "descript.ion");
    fs::remove(start_ / "Low-Relative.mp3");
    fs::remove(start_ / "Gone-Dangling.mp3");
    fs::remove(start_ / "Folder-Link.mp3");

    EXPECT_EQ(Run({flag}), 1);

    EXPECT_EQ(testing::FileBytes(outside_ / "victim.txt"), kVictim);
    ASSERT_EQ(notices_.size(), 1u);
    EXPECT_NE(notices_[0].find("Evil-Link.mp3"), std::string::npos) << notices_[0];
    EXPECT_NE(notices_[0].find("symbolic link"), std::string::npos) << notices_[0];
  }
}

// A folder in the way of the artist or low-bitrate pass that is a link, or
// no folder at all: the files stay, and the log names the folder once and
// then each file.
TEST_F(ConfinementTest, LinkedOrFileTargetFoldersAreNotUsed) {
  for (const char* name : {"Evil-Link.mp3", "Low-Relative.mp3", "Gone-Dangling.mp3",
                           "Folder-Link.mp3", "descript.ion"}) {
    fs::remove(start_ / name);
  }
  folder_.WriteNative("music/Massive Attack-Unfinished.mp3", kLowAudio);
  folder_.WriteNative("music/Real", "a file where the artist folder would go");
  fs::create_symlink(outside_ / "elsewhere", start_ / "lowbitrate");
  Store({"lessThan128", "moveToArtistDir"});
  RecordingRenderer renderer;
  TApplication application{renderer};
  TForm1 form(application, folder_.Files(), *registry_, shell_, {Argument()});

  form.FormCreate();

  EXPECT_EQ(Snapshot(outside_), outsideBefore_);
  for (const char* name :
       {"Real-Song.mp3", "Massive Attack-Teardrop.mp3", "Massive Attack-Unfinished.mp3"}) {
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(start_ / name))) << name;
  }
  const std::string folder = start_.string() + "/";
  std::vector<std::string> lines = form.Memo1.Lines();
  ASSERT_EQ(lines.size(), 7u + 6u);
  std::vector<std::string> files(lines.begin() + 7, lines.end());
  lines.resize(7);
  // The artist folders are met in the order of the listing.
  std::sort(lines.end() - 2, lines.end());
  std::sort(files.begin(), files.end());
  const std::string lowbitrate = " stays: the folder `" + folder + "lowbitrate` is a link";
  const std::string artist = " stays: the folder `" + folder + "Massive Attack` is a link";
  EXPECT_EQ(files, (std::vector<std::string>{
                       "   " + folder + "Massive Attack-Teardrop.mp3" + artist,
                       "   " + folder + "Massive Attack-Teardrop.mp3" + lowbitrate,
                       "   " + folder + "Massive Attack-Unfinished.mp3" + artist,
                       "   " + folder + "Massive Attack-Unfinished.mp3" + lowbitrate,
                       "   " + folder + "Real-Song.mp3 stays: the folder `" + folder +
                           "Real` is not a folder",
                       "   " + folder + "Real-Song.mp3" + lowbitrate,
                   }));
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "Welcome to tarnBrooklet - rename", "   Renaming Files In: " + folder,
                       "   ADDING Bitvalue to Lowquality files",
                       "   Files stay out of " + folder + "lowbitrate: it is a link",
                       "   Moving files to Artist Directory",
                       "   Files stay out of " + folder + "Massive Attack: it is a link",
                       "   Files stay out of " + folder + "Real: it is not a folder"}));
}

// On Linux a folder starting with "." is hidden, and no later search enters it.
TEST_F(ConfinementTest, AnArtistStartingWithADotStaysPut) {
  folder_.WriteNative("music/ .hid - X.mp3", kLowAudio);

  Run({"moveToArtistDir"});

  EXPECT_TRUE(fs::is_regular_file(start_ / " .hid - X.mp3"));
  EXPECT_FALSE(fs::exists(start_ / ".hid"));
}

// A sub-folder swapped for a link to a folder outside while the first,
// recursive search runs (just before it enters an earlier sibling, as
// another process could): the batch never enters the link, never climbs to
// where it points, and changes nothing outside, whatever the passes.
TEST(ConfinedSearchTest, AFolderSwappedForALinkDuringTheSearchLeadsNowhere) {
  testing::ScratchFolder folder;
  const fs::path start = folder.Native("s");
  const fs::path victim = folder.Native("victim");
  folder.WriteNative("victim/music/Victim-Song.mp3", kLowAudio + kVictim);
  folder.WriteNative("victim/Above-Song.mp3", kLowAudio + kVictim);
  const auto victimBefore = Snapshot(victim);
  for (const char* sub : {"a1", "a2", "zz"}) {
    folder.WriteNative(std::string("s/") + sub + "/Artist-" + sub + ".mp3", kLowAudio);
  }
  auto registry = MakeMemoryRegistryStore();
  auto settings = registry->OpenKey(RootHive::LocalMachine, kSettingsKey, true);
  for (const char* flag : {"recurseSub", "renameFromID3", "BatchID3Tag", "lessThan128",
                           "addBitrateInfo", "moveToArtistDir", "addspace"}) {
    settings->WriteDword(flag, 1);
  }
  settings->WriteString("bitDisplay", "[bitrate,stereo]");
  testing::EnterHookFileSystem files(folder.Files());
  int swaps = 0;
  files.beforeEnter = [&](const std::string& dir) {
    if (swaps > 0 || !dir.ends_with("a2")) return;
    ++swaps;
    fs::remove_all(start / "zz");
    fs::create_symlink("../victim/music", start / "zz");
  };
  RecordingRenderer renderer;
  testing::FakeShellIntegration shell;

  RunProgram(renderer, files, *registry, shell, {start.string()});

  EXPECT_EQ(swaps, 1);
  EXPECT_EQ(Snapshot(victim), victimBefore);
  EXPECT_EQ(fs::read_symlink(start / "zz"), "../victim/music");
  // The folders searched before the swap had their files worked on.
  EXPECT_FALSE(fs::exists(start / "a1/Artist-a1.mp3"));
}

// A listing walks back up to the folder it came from, even when the folder
// it stood in was moved out of the start folder meanwhile, and never lists
// a folder outside or one reached through a link.
TEST(ConfinedSearchTest, ListingAfterAFolderWasMovedOutsideStaysInTheStartFolder) {
  testing::ScratchFolder folder;
  folder.WriteNative("s/in.mp3");
  folder.WriteNative("s/sub/deeper/x.mp3");
  folder.WriteNative("outside.mp3");
  posix::PosixFileSystem files;
  const std::string start = folder.Path() + "/s";
  files.ConfineTo(start);
  EXPECT_EQ(files.ListFiles(start + "/sub/deeper", "*.mp3").files,
            std::vector<std::string>{"x.mp3"});
  fs::rename(folder.Native("s/sub"), folder.Native("moved"));

  EXPECT_EQ(files.ListFiles(start, "*.mp3").files, std::vector<std::string>{"in.mp3"});
  EXPECT_THROW(files.ListFiles(start + "/sub/deeper", "*.mp3"), IoError);
  EXPECT_THROW(files.ListFiles(start + "/..", "*.mp3"), IoError);
  EXPECT_THROW(files.ListFiles(folder.Path(), "*.mp3"), IoError);
  fs::create_symlink(folder.Native("moved"), folder.Native("s/link"));
  EXPECT_THROW(files.ListSubfolders(start + "/link"), IoError);
  EXPECT_THROW(files.ListFiles(start + "/link/deeper", "*.mp3"), IoError);
  files.ConfineTo("");
}

// A file swapped again and again with a relative link beside it while it is
// moved into a sub-folder: whatever lands there is the file, never the
// link, which would point elsewhere from there. Bounded by attempts.
TEST(ConfinedFileLayerTest, AMoveIntoAFolderNeverTakesALinkSwappedIn) {
  testing::ScratchFolder folder;
  folder.WriteNative("out/victim.mp3", kVictim);
  folder.WriteNative("s/Abc - Song.mp3", kLowAudio);
  folder.MakeDir("s/Abc");
  fs::create_symlink("../out/victim.mp3", folder.Native("s/zlink"));
  const auto outsideBefore = Snapshot(folder.Native("out"));
  const std::string start = folder.Path() + "/s";
  const std::string from = start + "/Abc - Song.mp3";
  const std::string to = start + "/Abc/Abc - Song.mp3";
  posix::PosixFileSystem files;
  files.ConfineTo(start);

  std::atomic<bool> stop{false};
  std::thread swapper([&] {
    const int dir = ::open(start.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    while (!stop) ::renameat2(dir, "Abc - Song.mp3", dir, "zlink", RENAME_EXCHANGE);
    ::close(dir);
  });
  constexpr int kAttempts = 3000;
  int moved = 0;
  int refused = 0;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    if (!files.RenameFile(from, to)) {
      ++refused;
      continue;
    }
    ++moved;
    struct stat info {};
    ASSERT_EQ(::lstat(to.c_str(), &info), 0);
    ASSERT_TRUE(S_ISREG(info.st_mode)) << "a link was moved at attempt " << attempt;
    ASSERT_EQ(::rename(to.c_str(), from.c_str()), 0);
  }
  stop = true;
  swapper.join();
  std::cout << kAttempts << " attempts: " << moved << " moves, " << refused << " refused\n";

  EXPECT_TRUE(fs::is_empty(folder.Native("s/Abc")));
  EXPECT_EQ(Snapshot(folder.Native("out")), outsideBefore);
  EXPECT_EQ(LinksOf(folder.Native("s")).size(), 1u);
  files.ConfineTo("");
}

// A file swapped for a FIFO while a batch runs: refused at once with a
// message naming it, as an unreadable file is, instead of blocking for good.
TEST(ConfinedFileLayerTest, AFifoIsRefusedWithoutBlocking) {
  testing::ScratchFolder folder;
  const std::string fifo = folder / "Pipe - Song.mp3";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  posix::PosixFileSystem files;
  files.ConfineTo(folder.Path());
  for (const OpenMode mode : {OpenMode::ReadOnly, OpenMode::ReadWrite}) {
    auto opening = std::async(std::launch::async, [&] {
      try {
        files.OpenBinary(fifo, mode);
        return std::string("opened");
      } catch (const IoError& error) {
        return std::string(error.what());
      }
    });
    if (opening.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
      // Let the blocked open go, so that the test can end.
      const int unblock = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK);
      opening.wait();
      ::close(unblock);
      FAIL() << "the open of a FIFO blocked";
    }
    EXPECT_EQ(opening.get(), "cannot open " + fifo +
                                 (mode == OpenMode::ReadOnly ? " for reading" : " for writing") +
                                 ": it is not a regular file");
  }
  EXPECT_THROW(files.OpenText(fifo), IoError);
}

// The file layer itself while confined: a path outside the start folder, a
// link on the way to it or at its end is refused by every operation.
TEST(ConfinedFileLayerTest, LinksAndPathsOutsideAreRefused) {
  testing::ScratchFolder folder;
  folder.WriteNative("outside/victim.mp3", kVictim);
  folder.WriteNative("music/Song.mp3", kLowAudio);
  fs::create_symlink(folder.Native("outside"), folder.Native("music/Sub"));
  fs::create_symlink(folder.Native("outside/victim.mp3"), folder.Native("music/Link.mp3"));
  ::chmod(folder.Native("outside/victim.mp3").c_str(), 0444);
  const auto before = Snapshot(folder.Native("outside"));
  const std::string start = folder.Path() + "/music";
  const std::string outside = folder.Path() + "/outside/victim.mp3";
  posix::PosixFileSystem files;
  files.ConfineTo(start);

  for (const std::string& path : {start + "/Link.mp3", start + "/Sub/victim.mp3", outside,
                                  start + "/../outside/victim.mp3"}) {
    SCOPED_TRACE(path);
    EXPECT_THROW(files.OpenBinary(path, OpenMode::ReadWrite), IoError);
    EXPECT_THROW(files.OpenBinary(path, OpenMode::ReadOnly), IoError);
    EXPECT_THROW(files.OpenText(path), IoError);
    EXPECT_FALSE(files.SetAttributes(path, 0));
    EXPECT_FALSE(files.RenameFile(start + "/Song.mp3", path));
  }
  files.ForceDirectoryPath(start + "/Sub/made");
  files.ForceDirectoryPath(folder.Path() + "/outside/made");
  EXPECT_EQ(files.KindOf(start + "/Sub"), PathKind::kLink);
  EXPECT_EQ(files.KindOf(start + "/Link.mp3"), PathKind::kLink);
  EXPECT_EQ(files.KindOf(start + "/Song.mp3"), PathKind::kFile);
  EXPECT_EQ(files.KindOf(start + "/Missing"), PathKind::kMissing);
  EXPECT_EQ(Snapshot(folder.Native("outside")), before);

  // Inside, the same operations work, and a link is still renamed as a name,
  // though not moved into another folder.
  files.ForceDirectoryPath(start + "/Made/Deeper/");
  EXPECT_EQ(files.KindOf(start + "/Made/Deeper"), PathKind::kFolder);
  EXPECT_FALSE(files.RenameFile(start + "/Link.mp3", start + "/Made/Link.mp3"));
  EXPECT_TRUE(files.RenameFile(start + "/Song.mp3", start + "/Made/Deeper/Song.mp3"));
  EXPECT_EQ(files.OpenBinary(start + "/Made/Deeper/Song.mp3", OpenMode::ReadWrite)->Size(),
            static_cast<std::int64_t>(kLowAudio.size()));
  EXPECT_TRUE(files.RenameFile(start + "/Link.mp3", start + "/Renamed.mp3"));
  EXPECT_EQ(fs::read_symlink(folder.Native("music/Renamed.mp3")),
            folder.Native("outside/victim.mp3"));
}

}  // namespace
}  // namespace tb
