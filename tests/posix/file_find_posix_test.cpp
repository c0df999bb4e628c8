#include <fcntl.h>
#include <gtest/gtest.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "components/file_find.h"
#include "core/io_error.h"
#include "core/path_escape.h"
#include "enter_hook_file_system.h"
#include "platform/posix/posix_file_errors.h"
#include "platform/posix/posix_file_system.h"
#include "scratch_folder.h"
#include "unprivileged.h"

namespace tb::posix {
namespace {

using Paths = std::vector<std::string>;

Paths Sorted(Paths paths) {
  std::sort(paths.begin(), paths.end());
  return paths;
}

class FileFindPosixTest : public ::testing::Test {
 protected:
  Paths FindAll(const std::string& mask = "*.mp3") {
    finder_.SetStartDir(tree_.Root());
    finder_.SetFilePattern(mask);
    finder_.Execute();
    return Sorted(finder_.FilesFound());
  }

  testing::ScratchFolder tree_;
  PosixFileSystem file_system_;
  TFileFind finder_{file_system_};
};

TEST_F(FileFindPosixTest, HiddenFilesAndDirectoriesAreSkipped) {
  const std::string visible = tree_.WriteNative("a.mp3");
  tree_.WriteNative(".b.mp3");
  tree_.WriteNative(".hidden/c.mp3");
  const std::string deep = tree_.WriteNative("sub/d.mp3");
  tree_.WriteNative("sub/.cache/e.mp3");
  EXPECT_EQ(FindAll(), Sorted({visible, deep}));
}

TEST_F(FileFindPosixTest, LinksToDirectoriesAreNeverEnteredButLinksToFilesAreFollowed) {
  const std::string song = tree_.WriteNative("music/a.mp3");
  const std::string outside = tree_.WriteNative("outside/b.mp3");
  ASSERT_EQ(::symlink("..", (tree_ / "music/loop").c_str()), 0);
  ASSERT_EQ(::symlink((tree_ / "outside").c_str(), (tree_ / "music/away").c_str()), 0);
  ASSERT_EQ(::symlink(outside.c_str(), (tree_ / "music/link.mp3").c_str()), 0);
  ASSERT_EQ(::symlink("gone.mp3", (tree_ / "music/dangling.mp3").c_str()), 0);
  ASSERT_EQ(::mkfifo((tree_ / "music/pipe.mp3").c_str(), 0600), 0);
  finder_.SetStartDir(tree_ / "music");
  finder_.SetFilePattern("*.mp3");
  finder_.Execute();
  EXPECT_EQ(Sorted(finder_.FilesFound()), Sorted({song, tree_ / "music/link.mp3"}));
}

// Only a file's own name needs a Windows-1252 form; its folder's need not.
TEST_F(FileFindPosixTest, NamesWithoutAWindows1252FormAreNotFoundButTheirFoldersAreSearched) {
  const std::string kept = tree_.WriteNative("caf\xC3\xA9.mp3", "1252");  // é is in Windows-1252
  tree_.WriteNative("bad\xFF.mp3", "invalid");
  tree_.WriteNative("\xE4\xB8\xAD.mp3", "cjk");
  tree_.WriteNative("\xE4\xB8\xAD/inside.mp3", "cjk dir");
  finder_.SetStartDir(tree_.Root());
  finder_.SetFilePattern("*.*");
  finder_.Execute();
  const std::string root = file_system_.FolderPath(tree_.Root());
  const std::string escapedFolder = root + "/" + kPathEscape + "4E2D";
  EXPECT_EQ(finder_.FilesFound(), (Paths{root + "/caf\xE9.mp3", escapedFolder + "/inside.mp3"}));
  EXPECT_EQ(tree_.ReadNative("bad\xFF.mp3"), "invalid");
  EXPECT_EQ(tree_.ReadNative("\xE4\xB8\xAD.mp3"), "cjk");
  EXPECT_EQ(tree_.ReadNative("caf\xC3\xA9.mp3"), "1252");
  // The found Windows-1252 name reaches the UTF-8 file.
  EXPECT_TRUE(file_system_.RenameFile(finder_.FilesFound()[0], root + "/D\xE9j\xE0.mp3"));
  EXPECT_EQ(tree_.ReadNative("D\xC3\xA9j\xC3\xA0.mp3"), "1252");
  EXPECT_TRUE(file_system_.RenameFile(finder_.FilesFound()[1], escapedFolder + "/In.mp3"));
  EXPECT_EQ(tree_.ReadNative("\xE4\xB8\xAD/In.mp3"), "cjk dir");
}

TEST_F(FileFindPosixTest, ALockedSubdirectoryStopsTheSearchWithTheIoError) {
  ASSERT_EQ(::chmod(tree_.Root().c_str(), 0755), 0);
  const std::string found = tree_.WriteNative("a.mp3");
  ASSERT_EQ(::chmod(tree_.MakeDir("locked").c_str(), 0), 0);
  EXPECT_TRUE(testing::PassesUnprivileged([&] {
    try {
      FindAll();
    } catch (const IoError& error) {
      return error.Code() == EACCES && finder_.FilesFound() == Paths{found};
    }
    return false;
  }));
}

// A listed folder swapped for a link before the search enters it is passed
// over, confined or not: the search neither enters the link nor climbs to
// the parent of where it points.
TEST_F(FileFindPosixTest, AFolderSwappedForALinkBeforeItIsEnteredIsPassedOver) {
  for (const bool confined : {false, true}) {
    SCOPED_TRACE(confined ? "confined" : "not confined");
    testing::ScratchFolder tree;
    const std::string first = tree.WriteNative("s/a1/first.mp3");
    tree.WriteNative("s/a2/second.mp3");
    tree.WriteNative("s/zz/inside.mp3");
    tree.WriteNative("victim/music/outside.mp3");
    tree.WriteNative("victim/above.mp3");
    const std::string start = tree.Root() + "/s";
    testing::EnterHookFileSystem files(file_system_);
    files.beforeEnter = [&](const std::string& dir) {
      if (!dir.ends_with("/a2")) return;
      std::filesystem::remove_all(tree.Native("s/zz"));
      std::filesystem::create_symlink("../victim/music", tree.Native("s/zz"));
    };
    if (confined) file_system_.ConfineTo(start);
    TFileFind finder(files);
    finder.SetStartDir(start);
    finder.SetFilePattern("*.mp3");
    finder.Execute();
    file_system_.ConfineTo("");
    EXPECT_EQ(Sorted(finder.FilesFound()), Sorted({first, start + "/a2/second.mp3"}));
  }
}

// A chain of "d" folders far past PATH_MAX, built and read through handles
// because no path reaches its bottom; rm removes it the same way. In memory
// where it can be: thousands of folders are slow to remove from a disk.
class DeepChain {
 public:
  explicit DeepChain(int depth) {
    std::string pattern =
        ::access("/dev/shm", W_OK) == 0 ? "/dev/shm/tb_deep_XXXXXX" : "/tmp/tb_deep_XXXXXX";
    if (!::mkdtemp(pattern.data())) return;
    root_ = pattern;
    bottom_path_ = root_;
    int at = ::open(root_.c_str(), O_RDONLY | O_DIRECTORY);
    for (int level = 0; level < depth && at >= 0; ++level) {
      ::mkdirat(at, "d", 0755);
      const int next = ::openat(at, "d", O_RDONLY | O_DIRECTORY);
      ::close(at);
      at = next;
      bottom_path_ += "/d";
    }
    bottom_ = at;
  }
  ~DeepChain() {
    if (bottom_ >= 0) ::close(bottom_);
    if (!root_.empty() && std::system(("rm -rf '" + root_ + "'").c_str()) != 0) {
      ADD_FAILURE() << "cannot remove " << root_;
    }
  }
  DeepChain(const DeepChain&) = delete;
  DeepChain& operator=(const DeepChain&) = delete;

  const std::string& Root() const { return root_; }
  // The innermost folder: its handle, and its path, which no call takes whole.
  int Bottom() const { return bottom_; }
  const std::string& BottomPath() const { return bottom_path_; }

 private:
  std::string root_;
  std::string bottom_path_;
  int bottom_ = -1;
};

TEST_F(FileFindPosixTest, AChainOfFoldersPastThePathLimitIsSearchedAndItsFilesRenamed) {
  const DeepChain chain(3000);
  ASSERT_GE(chain.Bottom(), 0);
  ASSERT_GT(chain.BottomPath().size(), std::size_t{PATH_MAX});
  ::close(::openat(chain.Bottom(), "a_b.mp3", O_WRONLY | O_CREAT, 0644));
  const std::string top = chain.Root() + "/top.mp3";
  std::ofstream(top).close();

  finder_.SetStartDir(chain.Root());
  finder_.SetFilePattern("*.mp3");
  finder_.Execute();
  EXPECT_EQ(Sorted(finder_.FilesFound()), Sorted({top, chain.BottomPath() + "/a_b.mp3"}));
  EXPECT_TRUE(
      file_system_.RenameFile(chain.BottomPath() + "/a_b.mp3", chain.BottomPath() + "/a b.mp3"));
  struct stat info {};
  EXPECT_EQ(::fstatat(chain.Bottom(), "a b.mp3", &info, 0), 0);
  EXPECT_NE(::fstatat(chain.Bottom(), "a_b.mp3", &info, 0), 0);
}

// Confined, the search holds a handle of only some of the folders it stands
// in and opens the others again on its way back, by name from the start.
TEST_F(FileFindPosixTest, AConfinedSearchOfAChainPastThePathLimitFindsItsFiles) {
  const DeepChain chain(1000);
  ASSERT_GE(chain.Bottom(), 0);
  ::close(::openat(chain.Bottom(), "a_b.mp3", O_WRONLY | O_CREAT, 0644));
  const std::string top = chain.Root() + "/top.mp3";
  std::ofstream(top).close();

  file_system_.ConfineTo(chain.Root());
  finder_.SetStartDir(chain.Root());
  finder_.SetFilePattern("*.mp3");
  finder_.Execute();
  EXPECT_EQ(Sorted(finder_.FilesFound()), Sorted({top, chain.BottomPath() + "/a_b.mp3"}));
  file_system_.ConfineTo("");
}

// A file layer whose text files cannot be opened for want of handles.
class OutOfHandles : public PosixFileSystem {
 public:
  explicit OutOfHandles(int code) : code_(code) {}
  std::unique_ptr<TextFile> OpenText(const std::string& path) override {
    ThrowIoError(code_, "cannot open " + path + " for reading");
  }

 private:
  int code_;
};

TEST_F(FileFindPosixTest, ContentFilterRunningOutOfHandlesIsOutOfResources) {
  tree_.WriteNative("a.mp3");
  for (const int code : {EMFILE, EACCES}) {
    OutOfHandles file_system(code);
    TFileFind finder(file_system);
    finder.SetStartDir(tree_.Root());
    finder.SetFilePattern("*.mp3");
    finder.SetMatchEnabled(true);
    finder.SetMatchString("x");
    try {
      finder.Execute();
      ADD_FAILURE() << "no error raised";
    } catch (const EFileFindOutOfResources& error) {
      EXPECT_EQ(code, EMFILE);
      EXPECT_STREQ(error.what(), "Trop de fichiers.");
    } catch (const IoError& error) {
      EXPECT_EQ(error.Code(), EACCES);  // any other failure passes through
    }
  }
}

}  // namespace
}  // namespace tb::posix
