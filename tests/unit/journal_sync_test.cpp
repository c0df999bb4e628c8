// When the undo journal is put on the disk: a power cut leaves only what
// was synced, and each sync waits for the disk.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

#include "core/journaling_file_system.h"
#include "core/overlay_file_system.h"
#include "memory_journal_store.h"
#include "scratch_folder.h"

namespace tb {
namespace {

// The journal that takes the last one's place is on the disk before it does;
// after that, never more than linesPerSync lines wait for a sync, and none
// once the batch's layer is gone; syncs stay few, not one a line.
TEST(JournalSyncTest, APowerCutTakesAtMostTheLinesSinceTheLastSync) {
  testing::ScratchFolder folder;
  const std::string a = folder.Write("a.mp3", "a");
  const std::string b = folder.Dir() + "b.mp3";
  testing::MemoryJournalStore journal;
  // At the moment of each rename: whether all the new journal holds is on the disk.
  std::vector<bool> syncedAtRename;
  struct WatchedOverlay : OverlayFileSystem {
    using OverlayFileSystem::OverlayFileSystem;
    std::function<void()> beforeRename;
    RenameResult RenameFile(const std::string& from, const std::string& to) override {
      beforeRename();
      return OverlayFileSystem::RenameFile(from, to);
    }
  } overlay(folder.Files());
  overlay.beforeRename = [&] {
    const std::optional<std::string>& held = journal.pending ? journal.pending : journal.text;
    syncedAtRename.push_back(held && journal.synced == held->size());
  };
  journal.text = "the last batch's journal\n";
  // Lines appended since the last sync, counted as they come.
  std::size_t unsynced = 0;
  int syncsSeen = 0;
  std::size_t mostUnsynced = 0;
  journal.afterAppend = [&](const std::string& lines) {
    if (journal.syncs != syncsSeen) unsynced = 0;
    syncsSeen = journal.syncs;
    unsynced += static_cast<std::size_t>(std::ranges::count(lines, '\n'));
    mostUnsynced = std::max(mostUnsynced, unsynced);
  };
  constexpr std::size_t kLinesPerSync = 8;
  constexpr std::size_t kRenames = 3 * kLinesPerSync + 3;
  {
    JournalingFileSystem files(overlay, journal, folder.Dir(), kLinesPerSync);
    ASSERT_TRUE(files.RenameFile(a, b));
    // The first change waits for its line on the disk, so that taking over
    // right after it is a rename alone: a kill in between loses it from undo.
    EXPECT_EQ(syncedAtRename, std::vector<bool>{true});
    EXPECT_FALSE(journal.pending);
    EXPECT_EQ(journal.synced, journal.text->size());
    for (std::size_t i = 1; i < kRenames; ++i) {
      ASSERT_TRUE(i % 2 == 1 ? files.RenameFile(b, a) : files.RenameFile(a, b)) << i;
    }
    EXPECT_LT(journal.synced, journal.text->size());
  }
  EXPECT_EQ(journal.synced, journal.text->size());
  EXPECT_LE(mostUnsynced, kLinesPerSync);
  const std::size_t lines = static_cast<std::size_t>(std::ranges::count(*journal.text, '\n'));
  EXPECT_GE(lines, kRenames);
  // Before the first change, at the take-over, every linesPerSync lines, at the end.
  EXPECT_LE(static_cast<std::size_t>(journal.syncs), 3 + lines / kLinesPerSync);
}

}  // namespace
}  // namespace tb
