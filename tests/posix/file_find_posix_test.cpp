#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "components/file_find.h"
#include "core/io_error.h"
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

TEST_F(FileFindPosixTest, NamesWithoutAWindows1252FormAreNotFoundAndStayUntouched) {
  const std::string kept = tree_.WriteNative("caf\xC3\xA9.mp3", "1252");  // é is in Windows-1252
  tree_.WriteNative("bad\xFF.mp3", "invalid");
  tree_.WriteNative("\xE4\xB8\xAD.mp3", "cjk");
  tree_.WriteNative("\xE4\xB8\xAD/inside.mp3", "cjk dir");
  finder_.SetStartDir(tree_.Root());
  finder_.SetFilePattern("*.*");
  finder_.Execute();
  const std::string root = file_system_.CurrentDirectory();
  EXPECT_EQ(finder_.FilesFound(), Paths{root + "/caf\xE9.mp3"});
  EXPECT_EQ(tree_.ReadNative("bad\xFF.mp3"), "invalid");
  EXPECT_EQ(tree_.ReadNative("\xE4\xB8\xAD.mp3"), "cjk");
  EXPECT_EQ(tree_.ReadNative("caf\xC3\xA9.mp3"), "1252");
  // The found Windows-1252 name reaches the UTF-8 file.
  EXPECT_TRUE(file_system_.RenameFile(finder_.FilesFound()[0], root + "/D\xE9j\xE0.mp3"));
  EXPECT_EQ(tree_.ReadNative("D\xC3\xA9j\xC3\xA0.mp3"), "1252");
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
