#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "app/form1.h"
#include "app/preview_command.h"
#include "app/program.h"
#include "config/settings.h"
#include "core/io_error.h"
#include "core/overlay_file_system.h"
#include "enter_hook_file_system.h"
#include "fake_shell_integration.h"
#include "links_and_drives.h"
#include "platform/win32/win32_file_system.h"
#include "platform/win32/win32_folder_chain.h"
#include "recording_renderer.h"
#include "registry/tree_registry_store.h"
#include "scratch_folder.h"

namespace tb {
namespace {

namespace fs = std::filesystem;

// A frame header read as "96kbps,mono": the low-bitrate pass would move it.
const std::string kLowAudio = "\xFF\xFB\x70" + std::string(300, 'a');

std::string WithBackslash(const std::string& folder) {
  return folder.ends_with('\\') ? folder : folder + '\\';
}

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

// Every entry below root with its bytes and time of last write, by name.
std::map<std::wstring, std::string> EntriesBelow(const fs::path& root) {
  std::map<std::wstring, std::string> entries;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::end(it); ++it) {
    std::string what = "folder";
    if (it->is_regular_file()) {
      what = testing::FileBytes(it->path()) + " at " +
             std::to_string(fs::last_write_time(it->path()).time_since_epoch().count());
    }
    entries[fs::relative(it->path(), root).wstring()] = what;
  }
  return entries;
}

// A sub-folder swapped for a link to a folder outside while the first,
// recursive search runs (just before it enters an earlier sibling): the
// batch never enters it and changes nothing outside.
TEST(ConfinementWin32Test, AFolderSwappedForALinkDuringTheSearchLeadsNowhere) {
  testing::ScratchFolder folder;
  const std::string victimSong =
      "\xFF\xFB\x70" + std::string(300, 'a') + "TAG" + std::string(125, 'v');
  folder.WriteNative("victim/music/Victim-Song.mp3", victimSong);
  folder.WriteNative("victim/Above-Song.mp3", victimSong);
  const auto victimBefore = EntriesBelow(folder.Native("victim"));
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
    testing::RemoveTree(folder.Native("s/zz"));
    testing::MakeDirectoryJunction(folder.Wide(L"s\\zz"), folder.Wide(L"victim\\music"));
  };
  testing::RecordingRenderer renderer;
  testing::FakeShellIntegration shell;

  RunProgram(renderer, files, *registry, shell, {folder.Path() + "\\s"});

  EXPECT_EQ(swaps, 1);
  EXPECT_EQ(EntriesBelow(folder.Native("victim")), victimBefore);
  EXPECT_FALSE(fs::exists(folder.Native("s/a1/Artist-a1.mp3")));
}

// The file layer itself while confined: a path outside the start folder, or
// with a link or a file on its way, is refused by every operation. (Wine
// shows a host link to a file as a plain file, so links at the end of a
// path are folder links here.)
TEST(ConfinedWin32FileLayerTest, LinksAndPathsOutsideAreRefused) {
  testing::ScratchFolder folder;
  const std::string victim = "TAG" + std::string(200, 'v');
  folder.WriteNative("outside/victim.mp3", victim);
  folder.WriteNative("music/Song.mp3", kLowAudio);
  folder.WriteNative("music/Plain", "a file, not a folder");
  testing::MakeDirectoryJunction(folder.Wide(L"music\\Sub"), folder.Wide(L"outside"));
  testing::MakeDirectoryJunction(folder.Wide(L"music\\Folder-Link.mp3"), folder.Wide(L"outside"));
  const std::wstring victim_wide = folder.Wide(L"outside\\victim.mp3");
  const DWORD victim_attributes = GetFileAttributesW(victim_wide.c_str());
  const std::string start = folder.Path() + "\\music";
  const std::string outside = folder.Path() + "\\outside\\victim.mp3";
  win32::Win32FileSystem files;
  files.ConfineTo(start);

  for (const std::string& path :
       {start + "\\Sub\\victim.mp3", outside, start + "\\..\\outside\\victim.mp3",
        start + "\\Plain\\victim.mp3", start + "\\Song.mp3:stream"}) {
    SCOPED_TRACE(path);
    EXPECT_THROW(files.OpenBinary(path, OpenMode::ReadWrite), IoError);
    EXPECT_THROW(files.OpenBinary(path, OpenMode::ReadOnly), IoError);
    EXPECT_THROW(files.OpenText(path), IoError);
    EXPECT_FALSE(files.SetAttributes(path, attr::kReadOnly | attr::kHidden));
    EXPECT_FALSE(files.RenameFile(start + "\\Song.mp3", path));
  }
  try {
    files.OpenBinary(start + "\\Sub\\victim.mp3", OpenMode::ReadWrite);
    ADD_FAILURE() << "opened through a link";
  } catch (const IoError& error) {
    EXPECT_EQ(std::string(error.what()), "cannot open " + start +
                                             "\\Sub\\victim.mp3 for writing: a folder on its "
                                             "way is a link or not a folder");
  }
  EXPECT_FALSE(files.SetAttributes(start + "\\Sub", attr::kReadOnly | attr::kHidden));
  files.ForceDirectoryPath(start + "\\Sub\\made");
  files.ForceDirectoryPath(folder.Path() + "\\outside\\made");
  EXPECT_FALSE(files.RemoveEmptyDirectory(start + "\\Sub"));
  EXPECT_EQ(files.KindOf(start + "\\Sub"), PathKind::kLink);
  EXPECT_EQ(files.KindOf(start + "\\Sub\\victim.mp3"), PathKind::kOther);
  EXPECT_FALSE(files.FileExists(start + "\\Sub\\victim.mp3"));
  EXPECT_EQ(files.KindOf(start + "\\Song.mp3"), PathKind::kFile);
  // A folder the pass is about to make is missing, not in the way.
  EXPECT_EQ(files.KindOf(start + "\\Missing\\Deeper"), PathKind::kMissing);
  EXPECT_THROW(files.OpenBinary(start + "\\Missing\\Song.mp3", OpenMode::ReadOnly), IoError);
  EXPECT_EQ(folder.ReadNative("outside/victim.mp3"), victim);
  EXPECT_EQ(GetFileAttributesW(victim_wide.c_str()), victim_attributes);
  EXPECT_FALSE(fs::exists(folder.Native("outside/made")));
  EXPECT_TRUE(
      fs::is_symlink(folder.Native("music/Sub")) ||
      (GetFileAttributesW(folder.Wide(L"music\\Sub").c_str()) & FILE_ATTRIBUTE_REPARSE_POINT));

  // Inside, the same operations work, and a link is not moved into another
  // folder. (Its rename within its folder cannot be shown here: Wine 8
  // renames what a host link points at, not the link.)
  files.ForceDirectoryPath(start + "\\Made\\Deeper\\");
  EXPECT_EQ(files.KindOf(start + "\\Made\\Deeper"), PathKind::kFolder);
  EXPECT_FALSE(files.RenameFile(start + "\\Folder-Link.mp3", start + "\\Made\\Folder-Link.mp3"));
  EXPECT_TRUE(files.RenameFile(start + "\\Song.mp3", start + "\\Made\\Deeper\\Song.mp3"));
  EXPECT_TRUE(files.SetAttributes(start + "\\Made\\Deeper\\Song.mp3", attr::kReadOnly));
  EXPECT_EQ(files.GetAttributes(start + "\\Made\\Deeper\\Song.mp3") & attr::kReadOnly,
            attr::kReadOnly);
  EXPECT_TRUE(files.SetAttributes(start + "\\Made\\Deeper\\Song.mp3", attr::kArchive));
  EXPECT_EQ(files.OpenBinary(start + "\\Made\\Deeper\\Song.mp3", OpenMode::ReadWrite)->Size(),
            static_cast<std::int64_t>(kLowAudio.size()));
  EXPECT_EQ(files.KindOf(start + "\\Folder-Link.mp3"), PathKind::kLink);
  files.ConfineTo("");
}

// Wine shows a host link to a file as a plain file, and would rename or
// write what it points at: the handle's own name gives it away, and it is
// left alone by every pass.
TEST(ConfinedWin32FileLayerTest, AHostLinkToAFileIsLeftAlone) {
  testing::ScratchFolder folder;
  const std::string victim =
      "echo precious\n" + std::string(200, '#') + "TAG" + std::string(125, 'v');
  folder.WriteNative("outside/victim.mp3", victim);
  folder.WriteNative("music/Real-Song.mp3", kLowAudio);
  // One by another name, one by the name of the file it points at, which
  // only the folder gives away.
  for (const wchar_t* name : {L"music\\Evil-Link.mp3", L"music\\victim.mp3"}) {
    if (!testing::MakeHostFileLink(folder.Wide(name), folder.Wide(L"outside\\victim.mp3"))) {
      GTEST_SKIP() << "no host links here";
    }
  }
  const std::string start = folder.Path() + "\\music";
  for (const std::string& link : {start + "\\Evil-Link.mp3", start + "\\victim.mp3"}) {
    SCOPED_TRACE(link);
    win32::Win32FileSystem files;
    files.ConfineTo(start);
    EXPECT_THROW(files.OpenBinary(link, OpenMode::ReadWrite), IoError);
    EXPECT_THROW(files.OpenBinary(link, OpenMode::ReadOnly), IoError);
    EXPECT_THROW(files.OpenText(link), IoError);
    EXPECT_FALSE(files.SetAttributes(link, attr::kReadOnly));
    EXPECT_FALSE(files.RenameFile(link, start + "\\Renamed.mp3"));
    files.ConfineTo("");
  }

  auto registry = MakeMemoryRegistryStore();
  auto settings = registry->OpenKey(RootHive::LocalMachine, kSettingsKey, true);
  for (const char* flag : {"BatchID3Tag", "moveToArtistDir", "uppercaseWords", "lessThan128"}) {
    settings->WriteDword(flag, 1);
  }
  testing::RecordingRenderer renderer;
  TApplication application{renderer};
  testing::FakeShellIntegration shell;
  TForm1 form(application, folder.Files(), *registry, shell, {start + "\\Real-Song.mp3"});
  // The tag pass stops at the link, as at any file it cannot open.
  try {
    form.FormCreate();
    ADD_FAILURE() << "the tag pass went through the link";
  } catch (const std::exception& error) {
    EXPECT_NE(std::string(error.what()).find("symbolic link"), std::string::npos) << error.what();
  }

  EXPECT_EQ(folder.ReadNative("outside/victim.mp3"), victim);
  EXPECT_NE(GetFileAttributesW(folder.Wide(L"music\\Evil-Link.mp3").c_str()),
            INVALID_FILE_ATTRIBUTES);
}

// The preview plans no rename of a host link to a file, which the run
// leaves alone: the overlay asks the file layer, as the run's rename does.
TEST(ConfinedWin32FileLayerTest, ThePreviewLeavesAHostFileLinkAsTheRunDoes) {
  testing::ScratchFolder folder;
  folder.WriteNative("outside/victim.mp3", kLowAudio);
  folder.WriteNative("music/real-song.mp3", kLowAudio);
  if (!testing::MakeHostFileLink(folder.Wide(L"music\\link-song.mp3"),
                                 folder.Wide(L"outside\\victim.mp3"))) {
    GTEST_SKIP() << "no host links here";
  }
  const std::string start = folder.Path() + "\\music";
  auto registry = MakeMemoryRegistryStore();
  auto settings = registry->OpenKey(RootHive::LocalMachine, kSettingsKey, true);
  for (const char* flag : {"addspace", "uppercaseWords"}) settings->WriteDword(flag, 1);

  OverlayFileSystem overlay(folder.Files());
  ASSERT_TRUE(PreviewBatch(overlay, *registry, LoneInstanceServices(), start, {}));
  std::vector<std::string> planned;
  std::string renamed;
  for (const PlannedChange& change : overlay.Plan()) {
    planned.push_back(change.from);
    renamed = change.to;
  }

  testing::RecordingRenderer renderer;
  TApplication application{renderer};
  testing::FakeShellIntegration shell;
  TForm1 form(application, folder.Files(), *registry, shell, {start});
  form.FormCreate();
  EXPECT_EQ(planned, std::vector<std::string>{start + "\\real-song.mp3"});
  EXPECT_TRUE(folder.Files().FileExists(renamed)) << renamed;
  EXPECT_TRUE(std::filesystem::exists(folder.Native("music/link-song.mp3")));
}

// A start folder spelled otherwise than the system spells it (letter case,
// a drive mapped to it) still reaches its own files: a file is told from a
// link by the folder it is in, not by how that folder is spelled.
TEST(ConfinedWin32FileLayerTest, FilesAreWorkedOnThroughAnySpellingOfTheStartFolder) {
  testing::ScratchFolder folder;
  folder.WriteNative("music/Song.mp3", kLowAudio);
  const testing::MappedDrive drive(folder.Wide(L"music"));
  std::string upper = folder.Path() + "\\music";
  std::transform(upper.begin(), upper.end(), upper.begin(),
                 [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; });
  for (const std::string& start : {upper, drive.Root()}) {
    SCOPED_TRACE(start);
    const std::string song = WithBackslash(start) + "Song.mp3";
    const std::string tune = WithBackslash(start) + "Tune.mp3";
    win32::Win32FileSystem files;
    files.ConfineTo(start);
    EXPECT_EQ(files.OpenBinary(song, OpenMode::ReadWrite)->Size(),
              static_cast<std::int64_t>(kLowAudio.size()));
    EXPECT_NO_THROW(files.OpenText(song));
    EXPECT_TRUE(files.SetAttributes(song, attr::kArchive));
    EXPECT_TRUE(files.RenameFile(song, tune));
    EXPECT_TRUE(files.RenameFile(tune, song));
    files.ConfineTo("");
  }
  EXPECT_EQ(folder.ReadNative("music/Song.mp3"), kLowAudio);
}

// The folders on the way to an entry are held for as long as the chain
// lives: none can be renamed or removed (and so swapped for a junction)
// meanwhile, while files inside them are still renamed.
TEST(ConfinedWin32FileLayerTest, HeldFoldersCannotBeSwapped) {
  testing::ScratchFolder folder;
  folder.WriteNative("music/Made/Deeper/Song.mp3", kLowAudio);
  const std::wstring start = folder.Wide(L"music");
  {
    win32::FolderChain chain;
    ASSERT_EQ(chain.Hold(start, {L"Made", L"Deeper"}), win32::FolderChain::Result::kHeld);
    EXPECT_FALSE(MoveFileW((start + L"\\Made").c_str(), (start + L"\\Moved").c_str()));
    EXPECT_FALSE(
        MoveFileW((start + L"\\Made\\Deeper").c_str(), (start + L"\\Made\\Other").c_str()));
    EXPECT_TRUE(MoveFileW((start + L"\\Made\\Deeper\\Song.mp3").c_str(),
                          (start + L"\\Made\\Deeper\\Tune.mp3").c_str()));
    EXPECT_TRUE(MoveFileW((start + L"\\Made\\Deeper\\Tune.mp3").c_str(),
                          (start + L"\\Made\\Tune.mp3").c_str()));
  }
  EXPECT_TRUE(MoveFileW((start + L"\\Made").c_str(), (start + L"\\Moved").c_str()));

  testing::MakeDirectoryJunction(start + L"\\Link", folder.Wide(L"music\\Moved"));
  win32::FolderChain chain;
  using Result = win32::FolderChain::Result;
  EXPECT_EQ(chain.Hold(start, {L"Link"}), Result::kRefused);
  EXPECT_EQ(chain.Hold(start, {L"Moved", L"Tune.mp3"}), Result::kRefused);
  EXPECT_EQ(chain.Hold(start, {L"Missing", L"Deeper"}), Result::kMissing);
}

}  // namespace
}  // namespace tb
