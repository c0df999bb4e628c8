/*
 * Tests TFileFind on a real temporary tree through the platform file system. The fixture creates a
 * uniquely named folder, makes it current, and builds expected paths in the form the file system
 * reports them. It restores the working folder and deletes the tree afterwards. The tests set
 * start directories and masks as ';'-separated lists, call Execute and compare FilesFound. They
 * cover defaults, ordering, letter case, duplicates, recursion, relative paths, a missing folder
 * and the content filter.
 */
#include "components/file_find.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>

#include "platform/platform.h"

namespace tb {
namespace {

using Paths = std::vector<std::string>;

// A temporary tree; paths are given with '/' and read back in the form the
// file layer reports them.
class TFileFindTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The working folder is changed below, and TearDown puts the saved one back.
    saved_cwd_ = std::filesystem::current_path();
    // Unique per run: several build trees may run the tests at once.
    root_ =
        std::filesystem::temp_directory_path() /
        ("tb_find_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
         "_" + std::to_string(std::random_device{}()));
    // Clears any leftover tree with the same name before creating it.
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
    // Being current lets a relative start directory such as "sub" resolve inside the tree. It also
    // lets a later test check that Execute leaves the folder unchanged.
    std::filesystem::current_path(root_);
    // Expected paths start from the root in the file system's own form, so they compare equal to
    // what the finder returns.
    root_text_ = file_system_->FolderPath(root_.string());
  }
  void TearDown() override {
    std::filesystem::current_path(saved_cwd_);
    std::filesystem::remove_all(root_);
  }

  void MakeFiles(std::initializer_list<const char*> names, const std::string& content = "") {
    for (const char* name : names) {
      // make_preferred turns '/' into the native separator. Binary mode keeps "\r" and "\n" in the
      // content exactly as given, which the line-end tests depend on.
      const auto path = root_ / std::filesystem::path(name).make_preferred();
      std::filesystem::create_directories(path.parent_path());
      std::ofstream(path, std::ios::binary) << content;
    }
  }
  // The path as the finder reports it, for a relative path with '/'.
  std::string Found(std::string relative) const {
    // With '\\' as separator, "x/deep/2.mp3" becomes root_text_ + "\\x\\deep\\2.mp3".
    std::replace(relative.begin(), relative.end(), '/', file_system_->Separator());
    return root_text_ + file_system_->Separator() + relative;
  }
  std::string Dir(const std::string& relative) const { return Found(relative); }

  // Entries of one directory come in the system's order: compare each
  // consecutive group as a set.
  void ExpectGroups(Paths found, const std::vector<Paths>& groups) const {
    std::size_t start = 0;
    for (Paths group : groups) {
      for (auto& path : group) path = Found(path);
      // Stops before sorting past the end when too few paths were found.
      ASSERT_LE(start + group.size(), found.size());
      std::sort(found.begin() + start, found.begin() + start + group.size());
      std::sort(group.begin(), group.end());
      EXPECT_EQ(Paths(found.begin() + start, found.begin() + start + group.size()), group);
      start += group.size();
    }
    EXPECT_EQ(found.size(), start);
  }

  std::unique_ptr<FileSystem> file_system_ = MakePlatformFileSystem();
  TFileFind finder_{*file_system_};
  std::filesystem::path saved_cwd_;
  std::filesystem::path root_;
  std::string root_text_;
};

// The defaults are recursive on, with an empty start directory and pattern. Execute without a
// start directory empties the list instead of keeping "stale".
TEST_F(TFileFindTest, StartsEmptyAndRecursiveAndFindsNothingWithoutStartDirectory) {
  finder_.SetFilesFound({"stale"});
  EXPECT_TRUE(finder_.Recursive());
  EXPECT_EQ(finder_.StartDir(), "");
  EXPECT_EQ(finder_.FilePattern(), "");
  finder_.SetFilePattern("*.mp?");
  finder_.Execute();
  EXPECT_TRUE(finder_.FilesFound().empty());
}

// The setters split at ';', drop empty pieces and remove one trailing separator per entry, so "b"
// plus two separators keeps one. A lone separator stays as it is, and blanks in mask pieces are
// kept.
TEST_F(TFileFindTest, ListPropertiesDropEmptyPiecesAndOneTrailingSeparator) {
  const std::string sep(1, file_system_->Separator());
  finder_.SetStartDir("a" + sep + ";;b" + sep + sep + ";c");
  EXPECT_EQ(finder_.StartDir(), "a;b" + sep + ";c");
  finder_.SetStartDir(sep);
  EXPECT_EQ(finder_.StartDir(), sep);
  finder_.SetFilePattern(";*.mp3;; *.mp2 ;");
  EXPECT_EQ(finder_.FilePattern(), "*.mp3; *.mp2 ");
}

// Results come grouped by start entry, then by mask, and each mask is searched depth first. A
// trailing separator on the second entry is accepted.
TEST_F(TFileFindTest, OrdersByStartDirectoryThenMaskThenDepthFirst) {
  MakeFiles({"first/a.mp3", "first/b.MP3", "first/c.mp2", "first/one/d.mp3", "first/one/e.mp2",
             "first/one/deep/f.mp3", "second/g.mp3"});
  finder_.SetStartDir(Dir("first") + ";" + Dir("second") + file_system_->Separator());
  finder_.SetFilePattern("*.mp3;*.mp2");
  finder_.Execute();
  ExpectGroups(finder_.FilesFound(), {{"first/a.mp3", "first/b.MP3"},
                                      {"first/one/d.mp3"},
                                      {"first/one/deep/f.mp3"},
                                      {"first/c.mp2"},
                                      {"first/one/e.mp2"},
                                      {"second/g.mp3"}});
}

// Whichever folder the system lists first, its whole subtree precedes the other.
TEST_F(TFileFindTest, SubtreeIsCompleteBeforeTheNextSibling) {
  MakeFiles({"x/1.mp3", "x/deep/2.mp3", "y/3.mp3"});
  finder_.SetStartDir(Dir(""));
  finder_.SetFilePattern("*.mp3");
  finder_.Execute();
  const Paths x_first = {Found("x/1.mp3"), Found("x/deep/2.mp3"), Found("y/3.mp3")};
  const Paths y_first = {Found("y/3.mp3"), Found("x/1.mp3"), Found("x/deep/2.mp3")};
  EXPECT_TRUE(finder_.FilesFound() == x_first || finder_.FilesFound() == y_first);
}

// Names that a short alias could match differently are left to the platform tests.
TEST_F(TFileFindTest, MasksIgnoreCaseAndStarDotStarMatchesEveryName) {
  // "*.mp?" matches any final character in any letter case. "*.*" also matches "noext", giving all
  // six files.
  MakeFiles({"x.MP3", "y.mp2", "z.mpg", "w.Mp3", "v.txt", "noext"});
  finder_.SetStartDir(Dir(""));
  finder_.SetFilePattern("*.mp?");
  finder_.Execute();
  ExpectGroups(finder_.FilesFound(), {{"x.MP3", "y.mp2", "z.mpg", "w.Mp3"}});
  finder_.SetFilePattern("*.*");
  finder_.Execute();
  EXPECT_EQ(finder_.FilesFound().size(), 6u);
}

// Each start entry is searched with each mask, giving 2 × 2 = 4 copies with no deduplication.
TEST_F(TFileFindTest, DuplicatesAreKeptForTwoMasksAndTwoStartEntries) {
  MakeFiles({"a.mp3"});
  finder_.SetStartDir(Dir("") + ";" + Dir(""));
  finder_.SetFilePattern("*.mp3;a.*");
  finder_.Execute();
  EXPECT_EQ(finder_.FilesFound(), Paths(4, Found("a.mp3")));
}

TEST_F(TFileFindTest, WithoutRecursionOnlyTheStartDirectoryIsSearched) {
  MakeFiles({"a.mp3", "sub/b.mp3"});
  finder_.SetRecursive(false);
  finder_.SetStartDir(Dir(""));
  finder_.SetFilePattern("*.mp3");
  finder_.Execute();
  EXPECT_EQ(finder_.FilesFound(), Paths{Found("a.mp3")});
}

TEST_F(TFileFindTest, RelativeStartDirectoryIsResolvedAgainstTheCurrentOne) {
  MakeFiles({"sub/b.mp3"});
  finder_.SetStartDir("sub");
  finder_.SetFilePattern("*.mp3");
  finder_.Execute();
  EXPECT_EQ(finder_.FilesFound(), Paths{Found("sub/b.mp3")});
}

// With the entries in a fixed order, "a" comes before "b", and a second run repeats the list
// exactly.
TEST_F(TFileFindTest, LeavesTheWorkingFolderAsItWasAndRepeatsTheSameList) {
  MakeFiles({"a/1.mp3", "b/2.mp3"});
  finder_.SetStartDir(Dir("a") + ";" + Dir("b"));
  finder_.SetFilePattern("*.mp3");
  finder_.Execute();
  const Paths first_run = finder_.FilesFound();
  EXPECT_EQ(std::filesystem::current_path(), root_);
  finder_.Execute();
  EXPECT_EQ(finder_.FilesFound(), first_run);
  EXPECT_EQ(first_run, (Paths{Found("a/1.mp3"), Found("b/2.mp3")}));
}

TEST_F(TFileFindTest, MissingStartDirectoryStopsTheSearchAndKeepsWhatWasFound) {
  MakeFiles({"a/1.mp3", "b/2.mp3"});
  finder_.SetStartDir(Dir("a") + ";" + Dir("missing") + ";" + Dir("b"));
  finder_.SetFilePattern("*.mp3");
  // The missing entry throws, so "b" is never searched and only what "a" gave remains.
  EXPECT_THROW(finder_.Execute(), EFileFindChDir);
  EXPECT_EQ(finder_.FilesFound(), Paths{Found("a/1.mp3")});
}

// A file is kept when some CR-ended line matches the wildcard text anywhere, ignoring case by
// default. A ';' in a path does not split it. With case sensitivity on, nothing matches, and an
// empty match string turns the filter off.
TEST_F(TFileFindTest, ContentFilterKeepsFilesWithAMatchingLineWhateverTheirPathHolds) {
  MakeFiles({"hit.mp3", "semi;colon.mp3"}, "title\rby Some ARTIST\r");
  MakeFiles({"miss.mp3"}, "title\rby nobody\r");
  finder_.SetStartDir(Dir(""));
  finder_.SetFilePattern("*.mp3");
  finder_.SetMatchEnabled(true);
  finder_.SetMatchString("some*artist");
  finder_.Execute();
  ExpectGroups(finder_.FilesFound(), {{"hit.mp3", "semi;colon.mp3"}});

  finder_.SetMatchCaseSensitive(true);
  finder_.Execute();
  EXPECT_TRUE(finder_.FilesFound().empty());

  finder_.SetMatchString("");
  finder_.Execute();
  EXPECT_EQ(finder_.FilesFound().size(), 3u);
}

TEST_F(TFileFindTest, ContentFilterTestsTheFirst255CharactersOfEachCarriageReturnLine) {
  // 249 dashes plus "needle" fill exactly 255 characters; with 250, the final "e" falls past the
  // limit.
  MakeFiles({"ends_at_255.mp3"}, std::string(249, '-') + "needle");
  MakeFiles({"runs_past_255.mp3"}, std::string(250, '-') + "needle");
  // LF ends no line, so "needle" lies past 255 characters. After a CR, the next line starts with
  // "\nneedle" and matches.
  MakeFiles({"line_feeds_only.mp3"}, std::string(250, '-') + "\nneedle\n");
  MakeFiles({"carriage_return.mp3"}, std::string(250, '-') + "\r\nneedle\r\n");
  finder_.SetStartDir(Dir(""));
  finder_.SetFilePattern("*.mp3");
  finder_.SetMatchEnabled(true);
  finder_.SetMatchString("n??dle");
  finder_.Execute();
  ExpectGroups(finder_.FilesFound(), {{"ends_at_255.mp3", "carriage_return.mp3"}});
}

}  // namespace
}  // namespace tb
