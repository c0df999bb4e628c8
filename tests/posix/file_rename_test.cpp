#include "platform/posix/posix_file_rename.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <functional>
#include <optional>

#include "app/undo_batch.h"
#include "case_insensitive_mount.h"
#include "core/journaling_file_system.h"
#include "memory_journal_store.h"
#include "platform/posix/posix_directory.h"
#include "platform/posix/posix_file_mask.h"
#include "platform/posix/posix_file_system.h"
#include "scratch_folder.h"

namespace tb::posix {
namespace {

std::vector<std::string> Listing(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// A rename through ways already learnt for the target's file system, as a
// run makes every rename after its first refusal.
bool RenameWithWaysLearnt(const std::string& from, const std::string& to, RenameWays learnt) {
  RenameWaysTable table;
  const DirectoryHandle target_folder =
      OpenDirectory(std::filesystem::path(to).parent_path().string(), AT_FDCWD);
  if (target_folder) table.Of(target_folder.Get()) = learnt;
  HeldFolder held(table);
  return RenameNoReplace(from, to, false, held) == 0;
}

// Each way of renaming must behave alike; the fallbacks are what runs where a
// file system refuses RENAME_NOREPLACE, and, once learnt, without asking again.
const struct {
  const char* name;
  std::function<bool(const std::string&, const std::string&)> rename;
} kRenamers[] = {
    {"RenameFile",
     [](const std::string& from, const std::string& to) {
       return static_cast<bool>(PosixFileSystem().RenameFile(from, to));
     }},
    {"MoveNoReplaceWithoutFlag",
     [](const std::string& from, const std::string& to) {
       RenameWays ways;
       return MoveNoReplaceWithoutFlag(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), ways) == 0;
     }},
    {"MoveOntoClaim",
     [](const std::string& from, const std::string& to) {
       return MoveOntoClaim(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str()) == 0;
     }},
    {"learnt: no RENAME_NOREPLACE",
     [](const std::string& from, const std::string& to) {
       return RenameWithWaysLearnt(from, to, {.no_replace_flag = false, .hard_links = true});
     }},
    {"learnt: no RENAME_NOREPLACE, no hard links",
     [](const std::string& from, const std::string& to) {
       return RenameWithWaysLearnt(from, to, {.no_replace_flag = false, .hard_links = false});
     }},
};

TEST(FileRenameTest, RenamesAndMovesButNeverReplaces) {
  for (const auto& renamer : kRenamers) {
    SCOPED_TRACE(renamer.name);
    testing::ScratchFolder tree;
    tree.WriteNative("a.mp3", "A");
    tree.WriteNative("b.mp3", "B");
    tree.MakeDir("sub");
    EXPECT_FALSE(renamer.rename(tree / "a.mp3", tree / "b.mp3"));
    EXPECT_EQ(tree.ReadNative("a.mp3"), "A");
    EXPECT_EQ(tree.ReadNative("b.mp3"), "B");
    EXPECT_TRUE(renamer.rename(tree / "a.mp3", tree / "c.mp3"));
    EXPECT_TRUE(renamer.rename(tree / "c.mp3", tree / "sub/c.mp3"));
    EXPECT_FALSE(renamer.rename(tree / "b.mp3", tree / "missing/b.mp3"));
    EXPECT_FALSE(renamer.rename(tree / "gone.mp3", tree / "d.mp3"));
    EXPECT_EQ(Listing(tree.Root()), (std::vector<std::string>{"b.mp3", "sub"}));
    EXPECT_EQ(tree.ReadNative("sub/c.mp3"), "A");
  }
}

// A refusal that belongs to one file or name (EINVAL for a folder moved into
// itself, EPERM for a folder linked) teaches nothing about the file system.
TEST(FileRenameTest, RefusalsOfOneRenameAreNotLearntForTheFileSystem) {
  testing::ScratchFolder tree;
  tree.MakeDir("album/disc");
  RenameWaysTable table;
  HeldFolder held(table);
  EXPECT_NE(RenameNoReplace(tree / "album", tree / "album/disc/album", false, held), 0);
  EXPECT_TRUE(held.Ways().no_replace_flag);
  EXPECT_TRUE(held.Ways().hard_links);
  EXPECT_EQ(Listing(tree / "album/disc"), std::vector<std::string>{});
}

TEST(FileRenameTest, ChangesOnlyTheLetterCaseOrKeepsTheSameName) {
  testing::ScratchFolder tree;
  tree.WriteNative("Song.MP3", "S");
  PosixFileSystem file_system;
  EXPECT_TRUE(file_system.RenameFile(tree / "Song.MP3", tree / "song.mp3"));
  EXPECT_TRUE(file_system.RenameFile(tree / "song.mp3", tree / "song.mp3"));
  EXPECT_EQ(Listing(tree.Root()), std::vector<std::string>{"song.mp3"});
  EXPECT_EQ(tree.ReadNative("song.mp3"), "S");
}

// Two spellings of one file on a case-sensitive mount are two links: the
// case change must not drop either, and no temporary name may stay behind.
TEST(FileRenameTest, CaseChangeOntoAnotherLinkOfTheSameFileIsRefused) {
  testing::ScratchFolder tree;
  tree.WriteNative("Song.mp3", "S");
  ASSERT_EQ(::link((tree / "Song.mp3").c_str(), (tree / "song.mp3").c_str()), 0);
  EXPECT_FALSE(PosixFileSystem().RenameFile(tree / "Song.mp3", tree / "song.mp3"));
  EXPECT_EQ(Listing(tree.Root()), (std::vector<std::string>{"Song.mp3", "song.mp3"}));
}

TEST(FileRenameTest, CaseChangeOntoADifferentFileIsRefused) {
  testing::ScratchFolder tree;
  tree.WriteNative("Song.mp3", "S");
  tree.WriteNative("song.mp3", "s");
  EXPECT_FALSE(
      IsSameEntry(AT_FDCWD, (tree / "Song.mp3").c_str(), AT_FDCWD, (tree / "song.mp3").c_str()));
  EXPECT_FALSE(PosixFileSystem().RenameFile(tree / "Song.mp3", tree / "song.mp3"));
  EXPECT_EQ(tree.ReadNative("Song.mp3"), "S");
  EXPECT_EQ(tree.ReadNative("song.mp3"), "s");
}

// A leading "." would hide the file from listings and from every later run.
TEST(FileRenameTest, NamesThatWouldHideTheFileAreRefused) {
  testing::ScratchFolder tree;
  tree.WriteNative("song.mp3", "S");
  PosixFileSystem file_system;
  for (const char* name : {".38 Special - Hold On Loosely.mp3", "...mp3", ".mp3"}) {
    EXPECT_FALSE(file_system.RenameFile(tree / "song.mp3", tree / name)) << name;
  }
  EXPECT_EQ(Listing(tree.Root()), std::vector<std::string>{"song.mp3"});
}

// A case change cut short between its two steps leaves the file under a
// visible temporary name of its own. A listing shows it without touching it;
// putting back gives it its old name where that is free.
TEST(FileRenameTest, LeftOverTemporariesGoBackUnderTheirOldNames) {
  const std::string temporary = TemporaryName("Song.mp3");
  EXPECT_EQ(NameBeforeTemporary(temporary), "Song.mp3");
  EXPECT_FALSE(MaskMatches("*.mp?", temporary));
  testing::ScratchFolder tree;
  tree.WriteNative("Song.mp3.tb-rename-tmp-4242", "S");
  tree.WriteNative("taken.mp3.tb-rename-tmp-4242", "T");
  tree.WriteNative("taken.mp3", "t");
  tree.WriteNative("notes.mp3.tb-rename-tmp-12a", "N");
  PosixFileSystem file_system;
  const FolderListing listing = file_system.ListFiles(tree.Root(), "*.mp?");
  EXPECT_EQ(listing.files, std::vector<std::string>{"taken.mp3"});
  EXPECT_EQ(listing.temporaries, (std::vector<std::string>{"Song.mp3.tb-rename-tmp-4242",
                                                           "taken.mp3.tb-rename-tmp-4242"}));
  EXPECT_EQ(Listing(tree.Root()),
            (std::vector<std::string>{"Song.mp3.tb-rename-tmp-4242", "notes.mp3.tb-rename-tmp-12a",
                                      "taken.mp3", "taken.mp3.tb-rename-tmp-4242"}));
  EXPECT_EQ(file_system.PutBackTemporaries(tree.Root()), std::vector<std::string>{"Song.mp3"});
  EXPECT_EQ(Listing(tree.Root()),
            (std::vector<std::string>{"Song.mp3", "notes.mp3.tb-rename-tmp-12a", "taken.mp3",
                                      "taken.mp3.tb-rename-tmp-4242"}));
  EXPECT_EQ(tree.ReadNative("Song.mp3"), "S");
  EXPECT_EQ(tree.ReadNative("taken.mp3"), "t");
}

// Whether another copy could lock folder now.
bool LockIsFree(const std::string& folder) {
  const DirectoryHandle handle = OpenDirectory(folder, AT_FDCWD);
  return handle && ::flock(handle.Get(), LOCK_EX | LOCK_NB) == 0;
}

// A run keeps the folder of its renames locked between them, lets it go for
// another folder, and lets go of all when it ends: a lock left behind would
// keep every later copy waiting. Putting a temporary back in the held
// folder inside the run must not wait on its own lock.
TEST(FileRenameTest, ARunOfRenamesHoldsOnlyItsCurrentFolderAndOnlyUntilItEnds) {
  testing::ScratchFolder tree;
  tree.WriteNative("a.mp3", "A");
  tree.WriteNative("b.mp3", "B");
  tree.WriteNative("c.mp3.tb-rename-tmp-4242", "C");
  tree.MakeDir("sub");
  PosixFileSystem file_system;
  {
    const RenameRun run(file_system);
    EXPECT_FALSE(file_system.RenameFile(tree / "a.mp3", tree / "b.mp3"));
    EXPECT_TRUE(file_system.RenameFile(tree / "a.mp3", tree / "A.mp3"));
    EXPECT_FALSE(LockIsFree(tree.Root()));
    EXPECT_TRUE(file_system.RenameFile(tree / "A.mp3", tree / "sub/A.mp3"));
    EXPECT_TRUE(LockIsFree(tree.Root()));
    EXPECT_FALSE(LockIsFree(tree / "sub"));
    EXPECT_FALSE(file_system.RenameFile(tree / "b.mp3", tree / "missing/b.mp3"));
    EXPECT_TRUE(file_system.RenameFile(tree / "b.mp3", tree / "B.mp3"));
    EXPECT_EQ(file_system.PutBackTemporaries(tree.Root()), std::vector<std::string>{"c.mp3"});
    EXPECT_TRUE(file_system.RenameFile(tree / "c.mp3", tree / "C.mp3"));
  }
  EXPECT_TRUE(LockIsFree(tree.Root()));
  EXPECT_TRUE(LockIsFree(tree / "sub"));
  EXPECT_EQ(Listing(tree.Root()), (std::vector<std::string>{"B.mp3", "C.mp3", "sub"}));
  EXPECT_EQ(tree.ReadNative("sub/A.mp3"), "A");
  EXPECT_EQ(tree.ReadNative("B.mp3"), "B");
  EXPECT_EQ(tree.ReadNative("C.mp3"), "C");
}

// Files on a memory card or USB stick (exFAT, case-insensitive).
class CaseInsensitiveMountTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!mount_.Missing().empty()) GTEST_SKIP() << mount_.Missing();
  }

  std::string Write(const std::string& name, const std::string& content) {
    std::ofstream(mount_point_ + "/" + name) << content;
    return mount_point_ + "/" + name;
  }

  testing::ScratchFolder tree_;
  testing::CaseInsensitiveMount mount_{tree_.Native()};
  const std::string mount_point_ = mount_.Root().string();
  PosixFileSystem file_system_;
};

TEST_F(CaseInsensitiveMountTest, CaseChangeTakesEffectAndNothingIsReplaced) {
  const std::string song = Write("Song.MP3", "S");
  const std::string other = Write("Other.mp3", "O");
  EXPECT_TRUE(file_system_.RenameFile(song, mount_point_ + "/song.mp3"));
  EXPECT_EQ(Listing(mount_point_), (std::vector<std::string>{"Other.mp3", "song.mp3"}));
  EXPECT_FALSE(file_system_.RenameFile(mount_point_ + "/song.mp3", mount_point_ + "/OTHER.MP3"));
  EXPECT_TRUE(file_system_.RenameFile(mount_point_ + "/song.mp3", mount_point_ + "/new.mp3"));
  EXPECT_EQ(Listing(mount_point_), (std::vector<std::string>{"Other.mp3", "new.mp3"}));
  EXPECT_EQ(tree_.ReadNative("card/new.mp3"), "S");
  EXPECT_EQ(tree_.ReadNative("card/Other.mp3"), "O");
}

// The mount refuses RENAME_NOREPLACE and hard links: the first rename learns
// both, and a taken name is still refused by the way that is left.
TEST_F(CaseInsensitiveMountTest, RefusedWaysAreLearntOnceAndTakenNamesStayRefused) {
  Write("a.mp3", "A");
  Write("b.mp3", "B");
  Write("c.mp3", "C");
  RenameWaysTable table;
  HeldFolder held(table);
  ASSERT_EQ(RenameNoReplace(mount_point_ + "/a.mp3", mount_point_ + "/new.mp3", false, held), 0);
  EXPECT_FALSE(held.Ways().no_replace_flag);
  EXPECT_FALSE(held.Ways().hard_links);
  EXPECT_EQ(RenameNoReplace(mount_point_ + "/b.mp3", mount_point_ + "/C.MP3", false, held), EEXIST);
  EXPECT_EQ(RenameNoReplace(mount_point_ + "/b.mp3", mount_point_ + "/new.mp3", false, held),
            EEXIST);
  EXPECT_EQ(Listing(mount_point_), (std::vector<std::string>{"b.mp3", "c.mp3", "new.mp3"}));
  EXPECT_EQ(tree_.ReadNative("card/new.mp3"), "A");
  EXPECT_EQ(tree_.ReadNative("card/b.mp3"), "B");
  EXPECT_EQ(tree_.ReadNative("card/c.mp3"), "C");
}

// Asked of a folder, or of the nearest one above it that exists; a folder
// with nothing to ask with answers for its file system through its parent.
TEST_F(CaseInsensitiveMountTest, TheMountIgnoresCaseAndAPlainFolderDoesNot) {
  Write("Song.MP3", "S");
  std::filesystem::create_directory(mount_point_ + "/empty");
  EXPECT_TRUE(file_system_.IgnoresCase(mount_point_));
  EXPECT_TRUE(file_system_.IgnoresCase(mount_point_ + "/empty"));
  EXPECT_TRUE(file_system_.IgnoresCase(mount_point_ + "/lowbitrate/96kbps,mono/"));
  tree_.WriteNative("plain/song.mp3");
  EXPECT_FALSE(file_system_.IgnoresCase(tree_.Root() + "/plain"));
  EXPECT_FALSE(file_system_.IgnoresCase(tree_.Root() + "/plain/missing"));
}

// A batch's case changes on this mount, the last one last in its journal,
// are taken back by undo, each through the same two steps.
TEST_F(CaseInsensitiveMountTest, UndoTakesBackCaseChanges) {
  Write("lower_case.mp3", "L");
  Write("Track.MP3", "T");
  Write("SONG.MP3", "S");
  const std::string dir = mount_point_ + "/";
  testing::MemoryJournalStore journal;
  {
    JournalingFileSystem journaled(file_system_, journal, dir);
    ASSERT_TRUE(journaled.RenameFile(dir + "lower_case.mp3", dir + "Lower Case.mp3"));
    ASSERT_TRUE(journaled.RenameFile(dir + "Track.MP3", dir + "Track.mp3"));
    ASSERT_TRUE(journaled.RenameFile(dir + "SONG.MP3", dir + "Song.mp3"));
  }
  ASSERT_EQ(Listing(mount_point_),
            (std::vector<std::string>{"Lower Case.mp3", "Song.mp3", "Track.mp3"}));
  const UndoOutcome outcome = UndoBatch(file_system_, ParseJournal(*journal.text));
  EXPECT_EQ(outcome.notReverted, std::vector<std::string>());
  EXPECT_EQ(outcome.reverted.size(), 3u);
  EXPECT_EQ(Listing(mount_point_),
            (std::vector<std::string>{"SONG.MP3", "Track.MP3", "lower_case.mp3"}));
  EXPECT_EQ(tree_.ReadNative("card/SONG.MP3"), "S");
  EXPECT_EQ(tree_.ReadNative("card/Track.MP3"), "T");
}

// One copy of the program's renames: each pair 'a_b N.mp3' and 'a b N.mp3'
// aims at 'A B N.mp3', which only one of them can get; the other is a case
// change on this mount. In a run, as the batch renames, or one by one.
void RenamePairs(const std::string& folder, int pairs, bool in_run) {
  PosixFileSystem file_system;
  std::optional<RenameRun> run;
  if (in_run) run.emplace(file_system);
  for (int n = 0; n < pairs; ++n) {
    const std::string number = std::to_string(n);
    const std::string target = folder + "/A B " + number + ".mp3";
    file_system.RenameFile(folder + "/a_b " + number + ".mp3", target);
    file_system.RenameFile(folder + "/a b " + number + ".mp3", target);
  }
}

// Runs work(copy) in copies processes started at the same moment; true when
// all ended well.
bool RunAtOnce(int copies, const std::function<void(int)>& work) {
  int gate[2];
  if (::pipe(gate) != 0) return false;
  std::vector<pid_t> children;
  for (int copy = 0; copy < copies; ++copy) {
    const pid_t child = ::fork();
    if (child == 0) {
      ::close(gate[1]);
      char byte;
      (void)!::read(gate[0], &byte, 1);
      work(copy);
      ::_exit(0);
    }
    children.push_back(child);
  }
  ::close(gate[0]);
  ::close(gate[1]);
  bool all_well = true;
  for (const pid_t child : children) {
    int status = 0;
    all_well = all_well && child > 0 && ::waitpid(child, &status, 0) == child &&
               WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
  return all_well;
}

TEST_F(CaseInsensitiveMountTest, CopiesRenamingInOneFolderAtOnceLoseNothing) {
  constexpr int kPairs = 60;
  for (const int copies : {2, 10}) {
    SCOPED_TRACE(copies);
    const std::string folder = mount_point_ + "/run" + std::to_string(copies);
    std::filesystem::create_directory(folder);
    std::vector<std::string> contents;
    for (int n = 0; n < kPairs; ++n) {
      const std::string number = std::to_string(n);
      contents.push_back("underscore " + number);
      contents.push_back("blank " + number);
      std::ofstream(folder + "/a_b " + number + ".mp3") << contents[contents.size() - 2];
      std::ofstream(folder + "/a b " + number + ".mp3") << contents.back();
    }
    ASSERT_TRUE(RunAtOnce(copies, [&](int copy) { RenamePairs(folder, kPairs, copy % 2 == 0); }));
    std::vector<std::string> found;
    for (const std::string& name : Listing(folder)) {
      EXPECT_EQ(name.find("tb-rename"), std::string::npos) << name;
      std::ifstream in(folder + "/" + name);
      found.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::sort(contents.begin(), contents.end());
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, contents);
  }
}

// TERM arriving inside a case change ends the program only after it.
TEST_F(CaseInsensitiveMountTest, TerminationWaitsForACaseChangeToFinish) {
  const std::string lower = Write("song.mp3", "S");
  const std::string upper = mount_point_ + "/SONG.MP3";
  for (int attempt = 0; attempt < 10; ++attempt) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    if (child == 0) {
      PosixFileSystem file_system;
      const RenameRun run(file_system);
      for (bool told = false;; told = true) {
        file_system.RenameFile(lower, upper);
        file_system.RenameFile(upper, lower);
        if (!told) (void)!::write(ready[1], "r", 1);
      }
    }
    char byte;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ::kill(child, SIGTERM);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ::close(ready[0]);
    ::close(ready[1]);
    const std::vector<std::string> listing = Listing(mount_point_);
    ASSERT_EQ(listing.size(), 1u);
    EXPECT_TRUE(listing[0] == "song.mp3" || listing[0] == "SONG.MP3") << listing[0];
    EXPECT_EQ(tree_.ReadNative("card/" + listing[0]), "S");
  }
}

}  // namespace
}  // namespace tb::posix
