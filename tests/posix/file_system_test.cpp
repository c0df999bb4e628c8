/*
 * Exercises PosixFileSystem against real files that each test makes in its own scratch folder. The
 * tests cover binary files opened read-write or read-only with absolute seeks, reads, writes,
 * truncation and close, and the IoError each failure raises, with its errno code and a message
 * naming the operation and the path. They also cover names holding a NUL byte, splitting text
 * files into lines, mapping mode bits to and from attribute flags, file existence, making and
 * removing folders, and resolving folder and absolute paths. The full-disk test skips unless run
 * as root, and the permission test runs its check through PassesUnprivileged.
 */
#include "platform/posix/posix_file_system.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <functional>

#include "core/io_error.h"
#include "platform/posix/posix_file_errors.h"
#include "scratch_folder.h"
#include "small_disk.h"
#include "unprivileged.h"

namespace tb::posix {
namespace {

// Masks with 07777 to keep the permission, setuid, setgid and sticky bits but drop the file-type
// bits, so the result compares directly with a chmod argument; a failed stat is recorded and
// leaves the zeroed mode.
mode_t ModeOf(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0);
  return info.st_mode & 07777;
}

// Each test gets a fresh scratch folder and file system object, so no file or state carries over
// between tests.
class PosixFileSystemTest : public ::testing::Test {
 protected:
  testing::ScratchFolder tree_;
  PosixFileSystem file_system_;
};

TEST_F(PosixFileSystemTest, BinaryFileReadsWritesExtendsAndCutsAtAbsolutePositions) {
  const std::string path = tree_.WriteNative("x.mp3", "0123456789");
  auto file = file_system_.OpenBinary(path, OpenMode::ReadWrite);
  EXPECT_EQ(file->Size(), 10);
  file->Seek(3);
  EXPECT_EQ(file->ReadBytes(2), "34");
  EXPECT_EQ(file->ReadBytes(1), "5");  // the position advanced
  file->Seek(8);
  // Position 8 in a 10-byte file: "ab" replaces bytes 8 and 9, and "cd" grows the file to 12
  // bytes.
  file->WriteBytes("abcd");  // overwrites two bytes, extends by two
  EXPECT_EQ(file->Size(), 12);
  // The write left the position at 12, which equals the size, so even one byte cannot be read.
  EXPECT_THROW(file->ReadBytes(1), IoError);  // at the end
  file->Seek(11);
  // Bytes 11 and 12 would be needed, but only byte 11 exists; the read throws instead of returning
  // a short result.
  EXPECT_THROW(file->ReadBytes(2), IoError);  // runs past the end
  file->Seek(4);
  // Truncate cuts at the current position, so bytes 0 to 3 remain.
  file->Truncate();
  EXPECT_THROW(file->Seek(-1), IoError);
  file->Close();
  EXPECT_EQ(tree_.ReadNative("x.mp3"), "0123");
  // A closed file refuses Size instead of reporting the last known length.
  EXPECT_THROW(file->Size(), IoError);
}

// A tag written to a full disk puts down what fits, then fails: the file
// gets its old size and bytes back before the error passes on.
TEST_F(PosixFileSystemTest, AWriteThatFailsOnAFullDiskLeavesTheFileAsItWas) {
  // Mounting a SmallDisk needs root, so the test skips for any other user.
  if (::geteuid() != 0) GTEST_SKIP() << "mounting a small disk needs root";
  const testing::SmallDisk disk(tree_ / "disk");
  ASSERT_TRUE(disk.Mounted()) << SystemErrorText(errno);
  // The file's original content, 4000 bytes, which the failed write must leave intact.
  const std::string before(4000, 'a');
  const std::string path = tree_.WriteNative("disk/Song0.mp3", before);
  {
    std::ofstream filler(tree_ / "disk/filler", std::ios::binary);
    const std::string block(4096, 'f');
    // Writes and flushes 4096-byte blocks until the stream fails, which fills the disk; the filler
    // stream closes at the end of the scope, before the tag is written.
    while (filler.write(block.data(), static_cast<std::streamsize>(block.size())).flush()) {
    }
  }
  auto file = file_system_.OpenBinary(path, OpenMode::ReadWrite);
  file->Seek(4000);
  // The tag is 128 bytes: "TAG" plus 125 more, appended at offset 4000.
  EXPECT_THROW(file->WriteBytes("TAG" + std::string(125, 't')), IoError);
  file->Close();
  // After the failed write, the file again holds exactly the 4000 bytes of 'a', with none of the
  // tag.
  EXPECT_EQ(tree_.ReadNative("disk/Song0.mp3"), before);
}

TEST_F(PosixFileSystemTest, ReadOnlyFileRefusesWrites) {
  const std::string path = tree_.WriteNative("x.mp3", "abc");
  auto file = file_system_.OpenBinary(path, OpenMode::ReadOnly);
  EXPECT_EQ(file->ReadBytes(3), "abc");
  file->Seek(0);
  // Both refusals are checked after a successful read, so they come from the read-only mode and
  // not from a missing file.
  EXPECT_THROW(file->WriteBytes("z"), IoError);
  EXPECT_THROW(file->Truncate(), IoError);
  EXPECT_EQ(tree_.ReadNative("x.mp3"), "abc");
}

TEST_F(PosixFileSystemTest, ErrorsCarryTheCodeAndNameTheOperationAndThePath) {
  const std::string missing = tree_ / "missing.mp3";
  const std::string dir = tree_.MakeDir("dir");
  const std::string short_file = tree_.WriteNative("short.mp3", "ab");
  // Each case pairs an operation with the errno code and the exact message it must raise. End of
  // file and a negative seek report ENODATA and EINVAL with their own wording, not the system
  // text.
  const struct {
    std::function<void()> operation;
    int code;
    std::string message;
  } cases[] = {
      {[&] { file_system_.OpenBinary(missing, OpenMode::ReadOnly); }, ENOENT,
       "cannot open " + missing + " for reading: No such file or directory"},
      {[&] { file_system_.OpenBinary(dir, OpenMode::ReadWrite); }, EISDIR,
       "cannot open " + dir + " for writing: Is a directory"},
      {[&] { file_system_.OpenText(missing); }, ENOENT,
       "cannot open " + missing + " for reading: No such file or directory"},
      {[&] { file_system_.OpenBinary(short_file, OpenMode::ReadOnly)->ReadBytes(3); }, ENODATA,
       "cannot read 3 bytes at offset 0 of " + short_file + ": end of file"},
      {[&] { file_system_.OpenBinary(short_file, OpenMode::ReadOnly)->Seek(-2); }, EINVAL,
       "cannot seek to -2 in " + short_file + ": before the start of the file"},
      {[&] { file_system_.FolderPath(missing); }, ENOENT,
       "cannot enter directory " + missing + ": No such file or directory"},
      {[&] { file_system_.ListFiles(missing, "*"); }, ENOENT,
       "cannot read directory " + missing + ": No such file or directory"},
      {[&] { file_system_.FolderPath(short_file); }, ENOTDIR,
       "cannot enter directory " + short_file + ": Not a directory"},
  };
  // SCOPED_TRACE labels any failure with the case's message, and an operation that returns
  // normally is reported as a failure.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    try {
      c.operation();
      ADD_FAILURE() << "no error raised";
    } catch (const IoError& error) {
      EXPECT_EQ(error.Code(), c.code);
      EXPECT_EQ(error.what(), c.message);
      // None of these codes count as running out of resources.
      EXPECT_FALSE(error.OutOfResources());
    }
  }
}

TEST_F(PosixFileSystemTest, PermissionDeniedNamesTheOperationAndThePath) {
  // The root is opened to others so an unprivileged user can reach the file. Mode 0600 then leaves
  // only the owner able to read it.
  ASSERT_EQ(::chmod(tree_.Root().c_str(), 0755), 0);
  const std::string path = tree_.WriteNative("x.mp3");
  ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
  // The check passes only when the open fails with EACCES and the exact message; a successful
  // open, or any other error, returns false.
  EXPECT_TRUE(testing::PassesUnprivileged([&] {
    try {
      file_system_.OpenBinary(path, OpenMode::ReadOnly);
    } catch (const IoError& error) {
      return error.Code() == EACCES &&
             error.what() == "cannot open " + path + " for reading: Permission denied";
    }
    return false;
  }));
}

// The system would cut such a name short and act on another file.
TEST_F(PosixFileSystemTest, NamesHoldingANulByteAreRefused) {
  const std::string file = tree_.WriteNative("a");
  // The path of "a" followed by a NUL and "b", which a C-string call would see as "a" alone.
  const std::string cut_short = file + std::string("\0b", 2);
  EXPECT_THROW(file_system_.OpenBinary(cut_short, OpenMode::ReadWrite), IoError);
  EXPECT_THROW(file_system_.OpenText(cut_short), IoError);
  EXPECT_FALSE(file_system_.FileExists(cut_short));
  EXPECT_FALSE(file_system_.RenameFile(cut_short, tree_ / "c"));
  // Renaming onto such a name must also fail. The next line confirms that "a" was not moved under
  // its cut-short name.
  EXPECT_FALSE(file_system_.RenameFile(file, cut_short));
  EXPECT_TRUE(file_system_.FileExists(file));
}

TEST(PosixFileErrorsTest, RunningOutOfMemoryOrHandlesIsOutOfResources) {
  for (const int code : {ENOMEM, EMFILE, ENFILE}) {
    try {
      // ENOMEM, EMFILE and ENFILE must each produce an IoError that reports OutOfResources.
      ThrowIoError(code, "cannot open x");
    } catch (const IoError& error) {
      EXPECT_TRUE(error.OutOfResources()) << code;
    }
  }
}

// The line rule itself is the core's (LineReader); this checks the chunks
// the file hands it, across the boundary of its reads too.
TEST_F(PosixFileSystemTest, TextLinesEndAtCarriageReturnsAndTheFileAtCtrlZ) {
  using Lines = std::vector<std::string>;
  // 65535 bytes of 'x' put the "\r" at the last byte of the first 64 KiB and the "\n" at the first
  // byte of the next.
  const std::string long_run(64 * 1024 - 1, 'x');  // "\r\n" across a buffer boundary
  // Case one: "\r\n" and a lone "\r" each end a line, a lone "\n" stays inside "b\nc", and 0x1A
  // ends the file, so "\re" is never read. An empty file gives no lines.
  const struct {
    std::string content;
    Lines lines;
  } cases[] = {
      {"a\r\nb\nc\rd\x1A\re", {"a", "b\nc", "d"}},
      {"", {}},
      {long_run + "\r\ny", {long_run, "y"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.content.substr(0, 20));
    auto file = file_system_.OpenText(tree_.WriteNative("d.txt", c.content));
    Lines lines;
    while (!file->Eof()) lines.push_back(file->ReadLine());
    file->Close();
    EXPECT_EQ(lines, c.lines);
  }
}

TEST_F(PosixFileSystemTest, AttributesSetBackRestoreTheModeExactly) {
  const std::string path = tree_.WriteNative("x.mp3");
  // 04755 checks that setuid survives the round trip, and 0466 that group and other write bits are
  // kept while the owner's is missing.
  for (const mode_t mode : {0444, 0644, 0751, 0600, 04755, 0466}) {
    SCOPED_TRACE(mode);
    ASSERT_EQ(::chmod(path.c_str(), mode), 0);
    const std::int64_t read = file_system_.GetAttributes(path);
    ASSERT_GE(read, 0);
    const auto attributes = static_cast<std::uint32_t>(read);
    // The read-only flag is set exactly when the owner write bit is clear.
    EXPECT_EQ((attributes & tb::attr::kReadOnly) != 0, (mode & S_IWUSR) == 0);
    EXPECT_TRUE(file_system_.SetAttributes(path, attributes & ~tb::attr::kReadOnly));
    // Clearing read-only adds only the owner write bit: 0444 becomes 0644, and 0466 becomes 0666.
    EXPECT_EQ(ModeOf(path), mode | S_IWUSR);
    EXPECT_TRUE(file_system_.SetAttributes(path, attributes));
    // Setting back the attributes as read restores the exact original mode.
    EXPECT_EQ(ModeOf(path), mode);
  }
}

TEST_F(PosixFileSystemTest, AttributesMadeUpByTheCallerOnlyTouchWriteBits) {
  const std::string path = tree_.WriteNative("x.mp3");
  ASSERT_EQ(::chmod(path.c_str(), 0664), 0);
  // Read-only on 0664 removes every write bit, giving 0444.
  EXPECT_TRUE(file_system_.SetAttributes(path, tb::attr::kReadOnly));
  EXPECT_EQ(ModeOf(path), 0444u);
  EXPECT_TRUE(file_system_.SetAttributes(path, 0));
  // Clearing read-only restores only the owner write bit, so the group write bit lost above does
  // not come back: 0644, not 0664.
  EXPECT_EQ(ModeOf(path), 0644u);
  EXPECT_EQ(file_system_.GetAttributes(tree_ / "missing"), -1);
  EXPECT_FALSE(file_system_.SetAttributes(tree_ / "missing", 0));
  // A directory carries the directory flag, and a name starting with a dot carries the hidden
  // flag.
  EXPECT_TRUE(file_system_.GetAttributes(tree_.MakeDir("d")) & tb::attr::kDirectory);
  EXPECT_TRUE(file_system_.GetAttributes(tree_.WriteNative(".hidden")) & tb::attr::kHidden);
}

// FileExists follows symbolic links: a link to a file counts, but a dangling link, a directory, a
// missing path and an empty name do not.
TEST_F(PosixFileSystemTest, FileExistsOnlyForFiles) {
  const std::string file = tree_.WriteNative("x.mp3");
  const std::string dir = tree_.MakeDir("dir");
  ASSERT_EQ(::symlink(file.c_str(), (tree_ / "link.mp3").c_str()), 0);
  ASSERT_EQ(::symlink((tree_ / "gone").c_str(), (tree_ / "dangling.mp3").c_str()), 0);
  EXPECT_TRUE(file_system_.FileExists(file));
  EXPECT_TRUE(file_system_.FileExists(tree_ / "link.mp3"));
  EXPECT_FALSE(file_system_.FileExists(dir));
  EXPECT_FALSE(file_system_.FileExists(tree_ / "missing.mp3"));
  EXPECT_FALSE(file_system_.FileExists(tree_ / "dangling.mp3"));
  EXPECT_FALSE(file_system_.FileExists(""));
}

TEST_F(PosixFileSystemTest, ForceDirectoryPathCreatesParentsFirstAndIgnoresOneTrailingSlash) {
  // The trailing slash is ignored, and a, a/b and a/b/c are all created.
  file_system_.ForceDirectoryPath(tree_ / "a/b/c/");
  EXPECT_TRUE(std::filesystem::is_directory(tree_ / "a/b/c"));
  file_system_.ForceDirectoryPath(tree_ / "a/b/c");  // existing: nothing to do
  tree_.WriteNative("file");
  // A path under a regular file cannot be created; the call must return without throwing, since an
  // exception here would fail the test.
  file_system_.ForceDirectoryPath(tree_ / "file/sub");  // cannot: silently passed over
  EXPECT_FALSE(std::filesystem::exists(tree_ / "file/sub"));
}

TEST_F(PosixFileSystemTest, RemoveEmptyDirectoryLeavesAnythingThatHoldsAnEntry) {
  tree_.WriteNative("full/song.mp3");
  tree_.MakeDir("outer/inner");
  // These four calls must fail: a folder with a file, a folder holding only an empty folder, a
  // plain file and a missing path.
  EXPECT_FALSE(file_system_.RemoveEmptyDirectory(tree_ / "full"));
  EXPECT_FALSE(file_system_.RemoveEmptyDirectory(tree_ / "outer"));
  EXPECT_FALSE(file_system_.RemoveEmptyDirectory(tree_ / "full/song.mp3"));
  EXPECT_FALSE(file_system_.RemoveEmptyDirectory(tree_ / "missing"));
  // An empty folder is removed even when named with a trailing slash.
  EXPECT_TRUE(file_system_.RemoveEmptyDirectory(tree_ / "outer/inner/"));
  EXPECT_TRUE(std::filesystem::exists(tree_ / "full/song.mp3"));
  EXPECT_FALSE(std::filesystem::exists(tree_ / "outer/inner"));
}

// A folder's path is the physical one, as the system's getcwd would give it
// after entering the folder; the file layer never enters one itself.
TEST_F(PosixFileSystemTest, FolderPathsAndAbsolutePaths) {
  // The working directory is saved so the test can restore it at the end, because it changes it
  // twice.
  const std::filesystem::path saved = std::filesystem::current_path();
  const std::string music = tree_.MakeDir("music");
  std::filesystem::create_directory_symlink(music, tree_ / "linked");
  std::filesystem::current_path(music);
  // Read after entering the folder, so this is the resolved path with any symbolic links in the
  // scratch root removed.
  const std::string physical = std::filesystem::current_path().string();
  // Each spelling reaches the same folder: directly, through the symbolic link, with a trailing
  // slash, with "/.", through "..", and as "." from the current folder.
  for (const std::string& spelled : {music, tree_ / "linked", tree_ / "linked/", music + "/.",
                                     tree_ / "music/../linked", std::string(".")}) {
    SCOPED_TRACE(spelled);
    EXPECT_EQ(file_system_.FolderPath(spelled), physical);
  }
  EXPECT_EQ(file_system_.AbsolutePath("song.mp3"), physical + "/song.mp3");
  EXPECT_EQ(file_system_.AbsolutePath("/x/song.mp3"), "/x/song.mp3");
  std::filesystem::current_path("/");
  // With the working directory at the root, a relative name joins without a doubled slash.
  EXPECT_EQ(file_system_.AbsolutePath("song.mp3"), "/song.mp3");
  std::filesystem::current_path(saved);
}

}  // namespace
}  // namespace tb::posix
