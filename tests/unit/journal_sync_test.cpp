// When the undo journal is put on the disk: a power cut leaves only what
// was synced, and each sync waits for the disk.
#include <gtest/gtest.h>

#include <algorithm>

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
  OverlayFileSystem overlay(folder.Files());
  testing::MemoryJournalStore journal;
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
  EXPECT_LE(static_cast<std::size_t>(journal.syncs), 2 + lines / kLinesPerSync);
}

}  // namespace
}  // namespace tb
