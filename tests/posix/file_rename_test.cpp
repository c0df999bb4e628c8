#include "platform/posix/posix_file_rename.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <functional>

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

// Each way of renaming must behave alike; the fallback is what runs where a
// file system refuses RENAME_NOREPLACE.
const struct {
  const char* name;
  std::function<bool(const std::string&, const std::string&)> rename;
} kRenamers[] = {
    {"RenameFile", [](const std::string& from,
                      const std::string& to) { return PosixFileSystem().RenameFile(from, to); }},
    {"MoveNoReplaceWithoutFlag",
     [](const std::string& from, const std::string& to) {
       return MoveNoReplaceWithoutFlag(from, to) == 0;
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
  EXPECT_FALSE(IsSameEntry(tree / "Song.mp3", tree / "song.mp3"));
  EXPECT_FALSE(PosixFileSystem().RenameFile(tree / "Song.mp3", tree / "song.mp3"));
  EXPECT_EQ(tree.ReadNative("Song.mp3"), "S");
  EXPECT_EQ(tree.ReadNative("song.mp3"), "s");
}

// Runs a command, giving its first output line.
std::string Shell(const std::string& command) {
  std::string line;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[256];
    if (std::fgets(buffer, sizeof buffer, pipe)) line = buffer;
    if (!line.empty() && line.back() == '\n') line.pop_back();
    ::pclose(pipe);
  }
  return line;
}

// A fresh exFAT image mounted through FUSE: case-insensitive, without hard
// links, and refusing RENAME_NOREPLACE, like a memory card or USB stick.
class CaseInsensitiveMountTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting needs root";
    if (Shell("for c in mkfs.exfat mount.exfat-fuse losetup; do command -v $c; done | wc -l") !=
        "3") {
      GTEST_SKIP() << "needs the packages exfatprogs and exfat-fuse";
    }
    const std::string image = tree_ / "card.img";
    std::ofstream(image).close();
    std::filesystem::resize_file(image, 16 << 20);
    mount_point_ = tree_.MakeDir("card");
    if (Shell("mkfs.exfat " + image + " >/dev/null 2>&1 && echo ok") != "ok") {
      GTEST_SKIP() << "mkfs.exfat failed";
    }
    device_ = Shell("losetup -f --show " + image + " 2>/dev/null");
    if (device_.empty()) GTEST_SKIP() << "no loop device available";
    if (Shell("mount.exfat-fuse " + device_ + " " + mount_point_ + " >/dev/null 2>&1 && echo ok") !=
        "ok") {
      GTEST_SKIP() << "cannot mount through FUSE here";
    }
    mounted_ = true;
  }
  void TearDown() override {
    if (mounted_) Shell("umount " + mount_point_);
    if (!device_.empty()) Shell("losetup -d " + device_);
  }

  std::string Write(const std::string& name, const std::string& content) {
    std::ofstream(mount_point_ + "/" + name) << content;
    return mount_point_ + "/" + name;
  }

  testing::ScratchFolder tree_;
  std::string mount_point_;
  std::string device_;
  bool mounted_ = false;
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

}  // namespace
}  // namespace tb::posix
