// What every file layer promises, run over each one: the platform's own
// (POSIX here, Win32 under Wine), the preview's overlay and the undo
// journal's layer, each over a scratch folder on the disk.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>

#include "core/io_error.h"
#include "core/journaling_file_system.h"
#include "core/overlay_file_system.h"
#include "memory_journal_store.h"
#include "scratch_folder.h"

namespace tb {
namespace {

// Each layer is made over the platform's, for a batch started on the
// scratch folder.
struct PlatformLayer {
  PlatformLayer(FileSystem& below, const std::string&) : files(below) {}
  FileSystem& files;
};

struct OverlayLayer {
  OverlayLayer(FileSystem& below, const std::string&) : files(below) {}
  OverlayFileSystem files;
};

struct JournalingLayer {
  JournalingLayer(FileSystem& below, const std::string& startFolder)
      : files(below, journal, startFolder) {}
  testing::MemoryJournalStore journal;
  JournalingFileSystem files;
};

using Names = std::set<std::string>;

template <class Layer>
class FileSystemContractTest : public ::testing::Test {
 protected:
  // The layer under test, made once the test has written its files.
  FileSystem& Files() {
    if (!layer_) layer_.emplace(folder_.Files(), folder_.Dir());
    return layer_->files;
  }

  // A path in the scratch folder, given with '/'.
  std::string At(const std::string& relative) {
    std::string path = folder_.Dir() + relative;
    std::replace(path.begin(), path.end(), '/', folder_.Files().Separator());
    return path;
  }

  std::string Read(const std::string& relative) {
    const auto file = Files().OpenBinary(At(relative), OpenMode::ReadOnly);
    return file->ReadBytes(static_cast<std::size_t>(file->Size()));
  }

  bool IsDirectory(const std::string& relative) {
    const std::int64_t attributes = Files().GetAttributes(At(relative));
    return attributes >= 0 && (attributes & attr::kDirectory) != 0;
  }

  Names FilesIn(const std::string& folder, const std::string& mask) {
    const std::vector<std::string> found = Files().ListFiles(folder, mask).files;
    return {found.begin(), found.end()};
  }

  Names SubfoldersIn(const std::string& folder) {
    const std::vector<std::string> found = Files().ListSubfolders(folder);
    return {found.begin(), found.end()};
  }

  testing::ScratchFolder folder_;
  std::optional<Layer> layer_;
};

using Layers = ::testing::Types<PlatformLayer, OverlayLayer, JournalingLayer>;
TYPED_TEST_SUITE(FileSystemContractTest, Layers);

TYPED_TEST(FileSystemContractTest, RenameNeverReplacesButMayChangeLetterCaseOnly) {
  this->folder_.Write("one.mp3", "1");
  this->folder_.Write("two.mp3", "2");
  this->folder_.Write("sub/kept.mp3", "k");
  FileSystem& files = this->Files();

  EXPECT_FALSE(files.RenameFile(this->At("one.mp3"), this->At("two.mp3")));
  EXPECT_FALSE(files.RenameFile(this->At("one.mp3"), this->At("sub/kept.mp3")));
  EXPECT_FALSE(files.RenameFile(this->At("missing.mp3"), this->At("three.mp3")));
  EXPECT_FALSE(files.RenameFile(this->At("one.mp3"), this->At("nodir/one.mp3")));
  EXPECT_EQ(this->Read("one.mp3"), "1");
  EXPECT_EQ(this->Read("two.mp3"), "2");
  EXPECT_EQ(this->Read("sub/kept.mp3"), "k");

  EXPECT_TRUE(files.RenameFile(this->At("one.mp3"), this->At("One.MP3")));
  EXPECT_EQ(files.ListFiles(this->folder_.Path(), "one.mp3").files,
            std::vector<std::string>{"One.MP3"});
  EXPECT_EQ(this->Read("One.MP3"), "1");

  EXPECT_TRUE(files.RenameFile(this->At("two.mp3"), this->At("sub/two.mp3")));
  EXPECT_FALSE(files.FileExists(this->At("two.mp3")));
  EXPECT_EQ(this->Read("sub/two.mp3"), "2");
}

TYPED_TEST(FileSystemContractTest, ForceDirectoryPathCreatesTheChainAndPassesOverWhatItCannot) {
  this->folder_.Write("blocker", "b");
  this->folder_.Write("song.mp3", "s");
  FileSystem& files = this->Files();

  files.ForceDirectoryPath(this->At("lowbitrate/96/"));
  EXPECT_TRUE(this->IsDirectory("lowbitrate"));
  EXPECT_TRUE(this->IsDirectory("lowbitrate/96"));
  files.ForceDirectoryPath(this->At("lowbitrate/96"));  // already there: no harm
  EXPECT_TRUE(files.RenameFile(this->At("song.mp3"), this->At("lowbitrate/96/song.mp3")));
  EXPECT_EQ(this->Read("lowbitrate/96/song.mp3"), "s");

  files.ForceDirectoryPath(this->At("blocker/sub"));  // a file in the way: silent
  EXPECT_EQ(files.GetAttributes(this->At("blocker/sub")), -1);
  EXPECT_EQ(this->Read("blocker"), "b");
}

// The folders to remove are made through the layer: the overlay removes
// only what it made, and only undo removes folders, never over an overlay.
TYPED_TEST(FileSystemContractTest, RemoveEmptyDirectoryLeavesAnythingThatHoldsAnEntry) {
  this->folder_.Write("full/song.mp3", "s");
  FileSystem& files = this->Files();
  files.ForceDirectoryPath(this->At("outer/inner"));

  EXPECT_FALSE(files.RemoveEmptyDirectory(this->At("full")));
  EXPECT_FALSE(files.RemoveEmptyDirectory(this->At("outer")));
  EXPECT_FALSE(files.RemoveEmptyDirectory(this->At("full/song.mp3")));
  EXPECT_FALSE(files.RemoveEmptyDirectory(this->At("missing")));
  EXPECT_TRUE(files.RemoveEmptyDirectory(this->At("outer/inner")));
  EXPECT_EQ(files.GetAttributes(this->At("outer/inner")), -1);
  EXPECT_EQ(this->Read("full/song.mp3"), "s");

  // A file moved in holds the folder; moved out again, it lets it go.
  ASSERT_TRUE(files.RenameFile(this->At("full/song.mp3"), this->At("outer/song.mp3")));
  EXPECT_FALSE(files.RemoveEmptyDirectory(this->At("outer")));
  ASSERT_TRUE(files.RenameFile(this->At("outer/song.mp3"), this->At("full/song.mp3")));
  EXPECT_TRUE(files.RemoveEmptyDirectory(this->At("outer")));
  EXPECT_EQ(files.GetAttributes(this->At("outer")), -1);
  EXPECT_EQ(this->Read("full/song.mp3"), "s");
}

TYPED_TEST(FileSystemContractTest, AFolderIsReachedByItsPathAndAMissingOneIsAnError) {
  this->folder_.Write("music/song.mp3", "s");
  FileSystem& files = this->Files();
  const char separator = files.Separator();

  const std::string music = this->folder_.Path() + separator + "music";
  EXPECT_EQ(files.FolderPath(this->At("music")), music);
  EXPECT_EQ(files.FolderPath(this->At("music/")), music);
  EXPECT_EQ(files.AbsolutePath(this->At("x.mp3")), this->At("x.mp3"));
  EXPECT_EQ(this->FilesIn(music, "*"), Names{"song.mp3"});
  EXPECT_THROW(files.FolderPath(this->At("missing")), IoError);
  EXPECT_THROW(files.ListFiles(this->At("missing"), "*"), IoError);

  // A folder the layer created is listed like any other.
  files.ForceDirectoryPath(this->At("made"));
  EXPECT_EQ(files.FolderPath(this->At("made")), this->folder_.Path() + separator + "made");
  EXPECT_TRUE(this->FilesIn(this->At("made"), "*").empty());
}

// A change of case cut short leaves a file under a temporary name: a
// listing shows it apart and changes nothing; putting back is its own step.
TYPED_TEST(FileSystemContractTest, TemporariesAreListedApartAndPutBackOnlyWhenAsked) {
  this->folder_.Write("Song.mp3.tb-rename-tmp-4242", "S");
  this->folder_.Write("taken.mp3.tb-rename-tmp-7", "T");
  this->folder_.Write("taken.mp3", "t");
  this->folder_.Write("sub/Deep.mp3.tb-rename-tmp-17", "D");
  FileSystem& files = this->Files();
  const std::string top = this->folder_.Path();

  for (int listed = 0; listed < 2; ++listed) {
    const FolderListing listing = files.ListFiles(top, "*.mp?");
    EXPECT_EQ(listing.files, std::vector<std::string>{"taken.mp3"});
    EXPECT_EQ(Names(listing.temporaries.begin(), listing.temporaries.end()),
              (Names{"Song.mp3.tb-rename-tmp-4242", "taken.mp3.tb-rename-tmp-7"}));
  }
  EXPECT_EQ(this->Read("Song.mp3.tb-rename-tmp-4242"), "S");

  EXPECT_EQ(files.PutBackTemporaries(top), std::vector<std::string>{"Song.mp3"});
  EXPECT_EQ(this->FilesIn(top, "*.mp?"), (Names{"Song.mp3", "taken.mp3"}));
  EXPECT_EQ(files.ListFiles(top, "*").temporaries,
            std::vector<std::string>{"taken.mp3.tb-rename-tmp-7"});
  EXPECT_EQ(this->Read("Song.mp3"), "S");
  EXPECT_EQ(this->Read("taken.mp3"), "t");
  EXPECT_EQ(files.ListFiles(this->At("sub"), "*").temporaries,
            std::vector<std::string>{"Deep.mp3.tb-rename-tmp-17"});
}

TYPED_TEST(FileSystemContractTest, ListingShowsPlainFilesByMaskAndFoldersApartFollowingChanges) {
  this->folder_.Write("b.mp3", "b");
  this->folder_.Write("A.MP2", "a");
  this->folder_.Write("c.txt", "c");
  this->folder_.Write("sub/d.mp3", "d");
  this->folder_.Dir("e.mp3");  // a folder named like a song
  FileSystem& files = this->Files();

  const std::string top = this->folder_.Path();
  EXPECT_EQ(this->FilesIn(top, "*.mp?"), (Names{"A.MP2", "b.mp3"}));
  EXPECT_EQ(this->FilesIn(top, "*.MP?"), (Names{"A.MP2", "b.mp3"}));
  EXPECT_EQ(this->FilesIn(top, "*"), (Names{"A.MP2", "b.mp3", "c.txt"}));
  EXPECT_EQ(this->SubfoldersIn(top), (Names{"e.mp3", "sub"}));

  ASSERT_TRUE(files.RenameFile(this->At("b.mp3"), this->At("B2.mp3")));
  ASSERT_TRUE(files.RenameFile(this->At("A.MP2"), this->At("sub/A.MP2")));
  files.ForceDirectoryPath(this->At("new"));
  EXPECT_EQ(this->FilesIn(top, "*.mp?"), (Names{"B2.mp3"}));
  EXPECT_EQ(this->SubfoldersIn(top), (Names{"e.mp3", "new", "sub"}));
  EXPECT_EQ(this->FilesIn(this->At("sub"), "*.mp?"), (Names{"A.MP2", "d.mp3"}));
}

}  // namespace
}  // namespace tb
