/*
 * Tests TFileFind against the real Windows file system, each test with its own ScratchFolder. The
 * fixture's Search sets the start folder and the pattern, runs Execute and returns the found paths
 * sorted, so the order of the walk never affects a comparison. The tests cover how the start
 * folder is normalised, files found under a drive root mapped for the test, which file and folder
 * attributes are skipped, and a junction that points back up the tree.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "components/file_find.h"
#include "links_and_drives.h"
#include "platform/platform.h"
#include "scratch_folder.h"
#include "win32_file_attributes.h"

namespace tb {
namespace {

using Paths = std::vector<std::string>;
using testing::ScratchFolder;

class FileFindWin32Test : public ::testing::Test {
 protected:
  // The pattern defaults to "*.mp?"; the sort makes comparisons independent of the walk order.
  Paths Search(const std::string& start, const std::string& pattern = "*.mp?") {
    finder.SetStartDir(start);
    finder.SetFilePattern(pattern);
    finder.Execute();
    Paths found = finder.FilesFound();
    std::sort(found.begin(), found.end());
    return found;
  }

  ScratchFolder dir;
  std::unique_ptr<FileSystem> fs = MakePlatformFileSystem();
  TFileFind finder{*fs};
};

// Exactly one trailing backslash is dropped ("C:\MP3\\" becomes "C:\MP3\"), roots keep theirs, and
// each entry of a ';' list is trimmed, with empty entries removed.
TEST_F(FileFindWin32Test, StartDirKeepsDriveRootsAndDropsOneTrailingBackslash) {
  const struct {
    const char* written;
    const char* read;
  } cases[] = {
      {"C:\\MP3\\", "C:\\MP3"},
      {"C:\\", "C:\\"},
      {"\\", "\\"},
      {"C:\\A\\;D:\\B", "C:\\A;D:\\B"},
      {"C:\\A;;D:\\B", "C:\\A;D:\\B"},
      {"C:\\MP3\\\\", "C:\\MP3\\"},
  };
  for (const auto& c : cases) {
    finder.SetStartDir(c.written);
    EXPECT_EQ(finder.StartDir(), c.read) << c.written;
  }
}

TEST_F(FileFindWin32Test, FilesInADriveRootGetASingleBackslash) {
  dir.WriteNative(L"x.mp3");
  dir.MakeDir(L"sub");
  dir.WriteNative(L"sub\\y.mp3");
  // The letter is freed when the test ends; paths under the root must have a single backslash
  // after the colon.
  const testing::MappedDrive drive(dir.Wide());
  const std::string root = drive.Root();

  EXPECT_EQ(Search(root), (Paths{root + "sub\\y.mp3", root + "x.mp3"}));
}

TEST_F(FileFindWin32Test, HiddenAndSystemFilesAndDirectoriesAreSkippedReadOnlyIsFound) {
  testing::SetAttributesOrFail(dir.WriteNative(L"readonly.mp3"), FILE_ATTRIBUTE_READONLY);
  testing::SetAttributesOrFail(dir.WriteNative(L"hidden.mp3"), FILE_ATTRIBUTE_HIDDEN);
  testing::SetAttributesOrFail(dir.WriteNative(L"system.mp3"), FILE_ATTRIBUTE_SYSTEM);
  dir.WriteNative(L"plain.mp3");
  testing::SetAttributesOrFail(dir.MakeDir(L"hiddendir"), FILE_ATTRIBUTE_HIDDEN);
  dir.WriteNative(L"hiddendir\\inside.mp3");
  testing::SetAttributesOrFail(dir.MakeDir(L"systemdir"), FILE_ATTRIBUTE_SYSTEM);
  dir.WriteNative(L"systemdir\\inside.mp3");
  const std::string base = dir.Path() + "\\";

  // Hidden and system files are skipped, and so is everything under hidden or system folders.
  EXPECT_EQ(Search(dir.Path()), (Paths{base + "plain.mp3", base + "readonly.mp3"}));
}

TEST_F(FileFindWin32Test, AJunctionLoopIsNotFollowed) {
  dir.MakeDir(L"a");
  dir.WriteNative(L"a\\x.mp3");
  testing::MakeDirectoryJunction(dir.Wide(L"a\\loop"), dir.Wide());
  // Confirms the link really is a reparse point, so the test checks what its name says.
  ASSERT_NE(GetFileAttributesW(dir.Wide(L"a\\loop").c_str()) & FILE_ATTRIBUTE_REPARSE_POINT, 0u);

  // x.mp3 is found once; the loop is not followed back into the tree.
  EXPECT_EQ(Search(dir.Path()), Paths{dir.Path() + "\\a\\x.mp3"});
}

}  // namespace
}  // namespace tb
