#include "platform/posix/posix_journal_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "core/io_error.h"
#include "scratch_folder.h"

namespace tb::posix {
namespace {

namespace fs = std::filesystem;

// A new journal, taken over as a batch does once its first change is made.
void Replace(JournalStore& store, const std::string& text) {
  const auto journal = store.Replace();
  journal->Append(text);
  journal->TakeOver();
}

TEST(PosixJournalStoreTest, AJournalIsReplacedExtendedAndReadBack) {
  testing::ScratchFolder tree;
  const auto store = MakeFileJournalStore(tree / "config/tb-rename/undo.journal");
  EXPECT_FALSE(store->Read());
  Replace(*store, "one\n");
  store->Extend()->Append("two\n");
  EXPECT_EQ(store->Read(), "one\ntwo\n");
  // Until the new journal takes over, the last one stays.
  const auto next = store->Replace();
  next->Append("three\n");
  EXPECT_EQ(store->Read(), "one\ntwo\n");
  next->TakeOver();
  next->Append("four\n");
  EXPECT_EQ(store->Read(), "three\nfour\n");

  // What follows a line cut short (a full disk, a kill) starts a line of its own.
  const std::string longLine(10000, 'x');
  const std::pair<std::string, std::string> cases[] = {
      {"part", "one\ntwo\nundone\n"},
      {longLine, "one\ntwo\nundone\n"},
      {"done\n" + longLine, "one\ntwo\ndone\nundone\n"},
  };
  for (const auto& [cutShort, expected] : cases) {
    Replace(*store, "one\ntwo\n" + cutShort);
    store->Extend()->Append("undone\n");
    EXPECT_EQ(store->Read(), expected) << cutShort.size();
  }
  Replace(*store, "no line end");
  store->Extend()->Append("undone\n");
  EXPECT_EQ(store->Read(), "undone\n");

  // Removed with its folder when nothing else is in it; the settings keep theirs.
  std::ofstream(tree / "config/tb-rename/registry.reg") << "";
  EXPECT_TRUE(store->Remove());
  EXPECT_FALSE(store->Read());
  EXPECT_TRUE(fs::exists(tree / "config/tb-rename/registry.reg"));
  fs::remove(tree / "config/tb-rename/registry.reg");
  Replace(*store, "five\n");
  store->Replace()->Append("a batch stopped before its first change\n");
  // New journals other copies left behind, and the single name of old.
  for (const char* pending : {"undo.journal.new-4242", "undo.journal.new"}) {
    std::ofstream(tree / (std::string("config/tb-rename/") + pending)) << "stopped\n";
  }
  EXPECT_TRUE(store->Remove());
  EXPECT_FALSE(fs::exists(tree / "config/tb-rename"));
  EXPECT_FALSE(store->Remove());
}

// Whatever else holds the journal's name is neither followed, nor waited
// on, nor read into memory without end, and nothing it points to changes.
TEST(PosixJournalStoreTest, OnlyARegularFileOfItsOwnIsAJournal) {
  testing::ScratchFolder tree;
  const std::string victim = tree.WriteNative("victim.txt", "precious").string();
  const std::string journal = tree / "undo.journal";
  const struct {
    const char* label;
    std::function<void()> plant;
    const char* reason;
    bool replaceable;  // the name is taken over by renaming a new file onto it
    bool extendable;
  } cases[] = {
      {"a link to a file", [&] { fs::create_symlink(victim, journal); }, "a symbolic link", true,
       false},
      {"a link to an endless device", [&] { fs::create_symlink("/dev/zero", journal); },
       "a symbolic link", true, false},
      {"a FIFO", [&] { ASSERT_EQ(mkfifo(journal.c_str(), 0600), 0); }, "not a regular file", true,
       false},
      {"a folder", [&] { fs::create_directory(journal); }, "", false, false},
      {"a huge file",
       [&] {
         tree.WriteNative("undo.journal", "tb-rename undo journal 2\n");
         fs::resize_file(journal, std::uintmax_t{257} * 1024 * 1024);
       },
       "larger than 256 MB", true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    fs::remove_all(journal);
    c.plant();
    const auto store = MakeFileJournalStore(journal);
    try {
      store->Read();
      ADD_FAILURE() << "read";
    } catch (const IoError& error) {
      EXPECT_NE(std::string(error.what()).find(c.reason), std::string::npos) << error.what();
    }
    if (!c.extendable) {
      EXPECT_THROW(store->Extend(), IoError);
    }
    if (c.replaceable) {
      Replace(*store, "new\n");
      EXPECT_EQ(store->Read(), "new\n");
    } else {
      EXPECT_THROW(Replace(*store, "new\n"), IoError);
    }
    EXPECT_EQ(tree.ReadNative("victim.txt"), "precious");
  }
}

}  // namespace
}  // namespace tb::posix
