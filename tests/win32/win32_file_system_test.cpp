/*
 * Drives the Win32 FileSystem from MakePlatformFileSystem against real files in a fresh scratch
 * folder, which SetUp makes the current directory. Names cross the interface as Windows-1252 byte
 * strings. A character outside that code page is written as kPathEscape followed by four hex
 * digits. File names with such a character are reported apart, while escaped folder names still
 * work inside paths. The tests also cover listing filters, renames that never overwrite, leftovers
 * of an interrupted case change, attributes, folder creation and removal, path resolution, and
 * binary and text I/O that raises IoError naming the path.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "case_twin.h"
#include "core/io_error.h"
#include "core/path_escape.h"
#include "platform/platform.h"
#include "scratch_folder.h"
#include "win32_file_attributes.h"

namespace tb {
namespace {

using testing::ScratchFolder;
using testing::SetAttributesOrFail;

// The folder name "\u4e2d" as the core holds it.
const std::string kEscapedHan = std::string(1, kPathEscape) + "4E2D";

class Win32FileSystemTest : public ::testing::Test {
 protected:
  // Relative names used below, such as "a.mp3" and "Artist", resolve inside the scratch folder
  // because of this.
  void SetUp() override { std::filesystem::current_path(dir.Native()); }

  // The system's listing order is not relied on, so results are sorted bytewise; that puts "B.MP2"
  // (0x42) before "a.mp3" (0x61).
  std::vector<std::string> Sorted(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    return names;
  }

  ScratchFolder dir;
  std::unique_ptr<FileSystem> fs = MakePlatformFileSystem();
};

TEST_F(Win32FileSystemTest, ListFilesKeepsPlainFilesOfAnyCaseAndAttributeFilter) {
  dir.WriteNative(L"a.mp3");
  dir.WriteNative(L"B.MP2");
  dir.WriteNative(L"c.mpg");
  dir.WriteNative(L"d.txt");
  dir.WriteNative(L"e.mp3x");  // matched by the system through its short alias E~1.MP3
  dir.WriteNative(L"f.mp");    // matched by the system's final "?" standing for nothing
  SetAttributesOrFail(dir.WriteNative(L"readonly.mp3"), FILE_ATTRIBUTE_READONLY);
  SetAttributesOrFail(dir.WriteNative(L"archive.mp3"), FILE_ATTRIBUTE_ARCHIVE);
  SetAttributesOrFail(dir.WriteNative(L"hidden.mp3"), FILE_ATTRIBUTE_HIDDEN);
  SetAttributesOrFail(dir.WriteNative(L"system.mp3"), FILE_ATTRIBUTE_SYSTEM);
  dir.MakeDir(L"folder.mp3");

  // "?" must match exactly one character and extensions match in any case. Hidden files, system
  // files and folders are dropped, and read-only and archive files are kept.
  EXPECT_EQ(Sorted(fs->ListFiles(dir.Path(), "*.mp?").files),
            (std::vector<std::string>{"B.MP2", "a.mp3", "archive.mp3", "c.mpg", "readonly.mp3"}));
}

// A name outside the code page is only reported, escaped, for the log.
TEST_F(Win32FileSystemTest, NamesOutsideWindows1252AreReportedApartAndOthersRoundTrip) {
  dir.WriteNative(L"\u00e9t\u00e9 \u20ac.mp3", "kept");  // "été €": in the code page
  dir.WriteNative(L"\u0141\u00f3d\u017a.mp3");           // Polish letters: not in it
  dir.WriteNative(L"\u4e2d.mp3");
  dir.WriteNative(L"\u4e2d.txt");

  const FolderListing listing = fs->ListFiles(dir.Path(), "*.mp3");
  const std::string escape(1, kPathEscape);
  // "Łódź" keeps ó as its code-page byte 0xF3, and Ł (U+0141) and ź (U+017A) become escapes. The
  // literal is split after "\xF3" because a hex escape would otherwise also swallow the "d".
  EXPECT_EQ(Sorted(listing.outsideCodePage), (std::vector<std::string>{escape +
                                                                           "0141\xF3"
                                                                           "d" +
                                                                           escape + "017A.mp3",
                                                                       kEscapedHan + ".mp3"}));
  const auto names = listing.files;
  // In Windows-1252, é is 0xE9 and € is 0x80.
  ASSERT_EQ(names, std::vector<std::string>{"\xE9t\xE9 \x80.mp3"});
  // The returned name is relative and resolves through the current directory, so it must name the
  // same file byte for byte.
  EXPECT_TRUE(fs->FileExists(names[0]));
  EXPECT_EQ(fs->OpenBinary(names[0], OpenMode::ReadOnly)->ReadBytes(4), "kept");
}

TEST_F(Win32FileSystemTest, SubdirectoriesSkipHiddenSystemAndDots) {
  dir.MakeDir(L"plain");
  dir.MakeDir(L"\u00c4rzte");
  SetAttributesOrFail(dir.MakeDir(L"hidden"), FILE_ATTRIBUTE_HIDDEN);
  SetAttributesOrFail(dir.MakeDir(L"system"), FILE_ATTRIBUTE_SYSTEM);
  dir.MakeDir(L"\u4e2d");
  dir.WriteNative(L"file");

  // The Han folder still appears, as an escape, because folders need no Windows-1252 name; "Ärzte"
  // comes back with Ä as byte 0xC4.
  EXPECT_EQ(Sorted(fs->ListSubfolders(dir.Path())),
            (std::vector<std::string>{kEscapedHan, "plain", "\xC4rzte"}));
}

// Only bare file names need a Windows-1252 form; a folder's name travels as
// an escape that names exactly that folder.
TEST_F(Win32FileSystemTest, AFolderWithoutAWindows1252NameIsEnteredSearchedAndRenamedIn) {
  dir.MakeDir(L"\u4e2d");
  dir.WriteNative(L"\u4e2d\\a_b.mp3", "kept");
  const std::vector<std::string> folders = fs->ListSubfolders(dir.Path());
  ASSERT_EQ(folders, std::vector<std::string>{kEscapedHan});
  const std::string folder = dir.Path() + "\\" + kEscapedHan;
  // An escaped folder path survives FolderPath unchanged, so the escape identifies exactly that
  // folder.
  EXPECT_EQ(fs->FolderPath(folder), folder);
  EXPECT_EQ(fs->ListFiles(folder, "*.mp3").files, std::vector<std::string>{"a_b.mp3"});
  EXPECT_TRUE(fs->FileExists(folder + "\\a_b.mp3"));
  EXPECT_TRUE(fs->RenameFile(folder + "\\a_b.mp3", folder + "\\A B.mp3"));
  EXPECT_EQ(dir.ReadNative(L"\u4e2d\\A B.mp3"), "kept");
}

TEST_F(Win32FileSystemTest, RenameNeverReplacesButChangesLetterCase) {
  dir.WriteNative(L"one.mp3", "1");
  dir.WriteNative(L"two.mp3", "2");
  dir.MakeDir(L"sub");
  const std::string base = dir.Path() + "\\";

  // A rename onto an existing file fails and leaves both contents as they were. A missing source
  // or a missing target folder also makes it fail.
  EXPECT_FALSE(fs->RenameFile(base + "one.mp3", base + "two.mp3"));
  EXPECT_EQ(dir.ReadNative(L"one.mp3"), "1");
  EXPECT_EQ(dir.ReadNative(L"two.mp3"), "2");
  EXPECT_FALSE(fs->RenameFile(base + "missing.mp3", base + "three.mp3"));
  EXPECT_FALSE(fs->RenameFile(base + "one.mp3", base + "nodir\\one.mp3"));

  // A change of letter case alone is allowed. The pattern "one.mp3" still finds the file, now
  // listed under its new case.
  EXPECT_TRUE(fs->RenameFile(base + "one.mp3", base + "One.MP3"));
  EXPECT_EQ(fs->ListFiles(dir.Path(), "one.mp3").files, std::vector<std::string>{"One.MP3"});
  EXPECT_TRUE(fs->RenameFile(base + "two.mp3", base + "sub\\two.mp3"));
  EXPECT_EQ(dir.ReadNative(L"sub\\two.mp3"), "2");
}

// A Linux folder seen through Wine (or an NTFS folder with case sensitivity
// on) can hold "a-b.mp3" and "A-B.MP3" side by side: a change of case onto
// the other file's name moves nothing and leaves no step name behind, and
// the folder counts as telling case apart.
TEST_F(Win32FileSystemTest, ACaseChangeOntoAnotherFilesNameMovesNothing) {
  dir.WriteNative(L"a-b.mp3", "lower");
  dir.WriteNative(L"x.mp3", "x");
  EXPECT_TRUE(fs->IgnoresCase(dir.Path()));
  // Where the file system cannot hold two names that differ only in case, there is nothing to
  // test.
  if (!testing::WriteCaseTwins({dir.Native()}, {{"A-B.MP3", "upper"}})) {
    GTEST_SKIP() << "no folder here holds names differing in case only";
  }
  const std::string base = dir.Path() + "\\";

  // Both targets differ only in case from the other twin, so each rename is refused.
  EXPECT_FALSE(fs->RenameFile(base + "A-B.MP3", base + "A-B.mp3"));
  EXPECT_FALSE(fs->RenameFile(base + "a-b.mp3", base + "A-B.mp3"));
  // An ordinary case change in the same folder still succeeds.
  EXPECT_TRUE(fs->RenameFile(base + "x.mp3", base + "X.mp3"));
  // No step name is left over from the refused or the successful renames.
  EXPECT_EQ(Sorted(fs->ListFiles(dir.Path(), "*").files),
            (std::vector<std::string>{"A-B.MP3", "X.mp3", "a-b.mp3"}));
  EXPECT_EQ(dir.ReadNative(L"A-B.MP3"), "upper");
  EXPECT_EQ(dir.ReadNative(L"a-b.mp3"), "lower");
  // Once twins exist, the folder is reported as telling case apart.
  EXPECT_FALSE(fs->IgnoresCase(dir.Path()));
}

// The program ended between the two moves of a change of letter case, which
// some file systems (Wine's among them) need: a listing shows the step name
// apart and changes nothing; putting back gives the file its old name,
// unless that name was taken meanwhile.
TEST_F(Win32FileSystemTest, AFileLeftHalfwayThroughACaseChangeIsListedApartAndPutBack) {
  // A numeric suffix marks a step name. "x1" does not, so that file stays an ordinary file.
  dir.WriteNative(L"one.mp3.tb-rename-tmp-4242", "cut short");
  dir.WriteNative(L"two.mp3.tb-rename-tmp-4243", "cut short too");
  dir.WriteNative(L"TWO.mp3", "taken");
  dir.WriteNative(L"three.mp3.tb-rename-tmp-x1", "no step name");

  const FolderListing listing = fs->ListFiles(dir.Path(), "*.mp3");
  // Step names are kept out of files even though they end in ".mp3…"; they are listed only under
  // temporaries.
  EXPECT_EQ(listing.files, std::vector<std::string>{"TWO.mp3"});
  EXPECT_EQ(Sorted(listing.temporaries),
            (std::vector<std::string>{"one.mp3.tb-rename-tmp-4242", "two.mp3.tb-rename-tmp-4243"}));
  EXPECT_EQ(dir.ReadNative(L"one.mp3.tb-rename-tmp-4242"), "cut short");

  // Only one.mp3 is restored. two.mp3 would clash with TWO.mp3, so its step file stays where it
  // is.
  EXPECT_EQ(fs->PutBackTemporaries(dir.Path()), std::vector<std::string>{"one.mp3"});
  EXPECT_EQ(Sorted(fs->ListFiles(dir.Path(), "*.mp3").files),
            (std::vector<std::string>{"TWO.mp3", "one.mp3"}));
  EXPECT_EQ(dir.ReadNative(L"one.mp3"), "cut short");
  EXPECT_EQ(dir.ReadNative(L"two.mp3.tb-rename-tmp-4243"), "cut short too");
  EXPECT_EQ(dir.ReadNative(L"TWO.mp3"), "taken");
  EXPECT_EQ(Sorted(fs->ListFiles(dir.Path(), "*").files),
            (std::vector<std::string>{"TWO.mp3", "one.mp3", "three.mp3.tb-rename-tmp-x1"}));

  // A whole change of case leaves no step behind.
  EXPECT_TRUE(fs->RenameFile(dir.Path() + "\\one.mp3", dir.Path() + "\\One.mp3"));
  EXPECT_EQ(fs->ListFiles(dir.Path(), "one*").files, std::vector<std::string>{"One.mp3"});
}

TEST_F(Win32FileSystemTest, AttributesAreReadAndRestored) {
  const std::string path = dir.Path() + "\\a.mp3";
  dir.WriteNative(L"a.mp3");
  // Only the low eight bits are compared, since the system may add other flags.
  ASSERT_TRUE(fs->SetAttributes(path, attr::kReadOnly | attr::kHidden | attr::kArchive));
  const std::int64_t before = fs->GetAttributes(path);
  EXPECT_EQ(before & 0xFF, attr::kReadOnly | attr::kHidden | attr::kArchive);

  ASSERT_TRUE(fs->SetAttributes(path, 0));
  EXPECT_EQ(fs->GetAttributes(path) & (attr::kReadOnly | attr::kHidden), 0);
  // Writing back the value read earlier must reproduce it exactly.
  ASSERT_TRUE(fs->SetAttributes(path, static_cast<std::uint32_t>(before)));
  EXPECT_EQ(fs->GetAttributes(path), before);

  // -1 marks a missing path, distinct from any attribute set.
  EXPECT_EQ(fs->GetAttributes(dir.Path() + "\\missing"), -1);
  EXPECT_FALSE(fs->SetAttributes(dir.Path() + "\\missing", 0));
  EXPECT_NE(fs->GetAttributes(dir.Path()) & attr::kDirectory, 0);
}

TEST_F(Win32FileSystemTest, FileExistsOnlyForFiles) {
  dir.WriteNative(L"a.mp3");
  dir.MakeDir(L"sub");
  EXPECT_TRUE(fs->FileExists(dir.Path() + "\\a.mp3"));
  // Resolves through the current directory set in SetUp.
  EXPECT_TRUE(fs->FileExists("a.mp3"));
  EXPECT_FALSE(fs->FileExists(dir.Path() + "\\sub"));
  EXPECT_FALSE(fs->FileExists(dir.Path() + "\\b.mp3"));
}

TEST_F(Win32FileSystemTest, RemoveEmptyDirectoryLeavesAnythingThatHoldsAnEntry) {
  dir.WriteNative(L"full\\song.mp3");
  fs->ForceDirectoryPath(dir.Path() + "\\outer\\inner");
  // "full" holds a file and "outer" holds "inner", so neither counts as empty. A file path and a
  // missing path are refused as well.
  EXPECT_FALSE(fs->RemoveEmptyDirectory(dir.Path() + "\\full"));
  EXPECT_FALSE(fs->RemoveEmptyDirectory(dir.Path() + "\\outer"));
  EXPECT_FALSE(fs->RemoveEmptyDirectory(dir.Path() + "\\full\\song.mp3"));
  EXPECT_FALSE(fs->RemoveEmptyDirectory(dir.Path() + "\\missing"));
  EXPECT_TRUE(fs->RemoveEmptyDirectory(dir.Path() + "\\outer\\inner"));
  EXPECT_TRUE(fs->FileExists(dir.Path() + "\\full\\song.mp3"));
  // -1 here confirms the folder is gone.
  EXPECT_EQ(fs->GetAttributes(dir.Path() + "\\outer\\inner"), -1);
}

TEST_F(Win32FileSystemTest, ForceDirectoryPathCreatesTheChain) {
  // A trailing backslash is accepted, and a repeated call or a drive root must not throw.
  fs->ForceDirectoryPath(dir.Path() + "\\lowbitrate\\96\\");
  EXPECT_NE(fs->GetAttributes(dir.Path() + "\\lowbitrate\\96") & attr::kDirectory, 0);
  fs->ForceDirectoryPath(dir.Path() + "\\lowbitrate\\96\\");  // already there: no harm
  fs->ForceDirectoryPath("Artist");                           // relative to the current one
  EXPECT_NE(fs->GetAttributes(dir.Path() + "\\Artist") & attr::kDirectory, 0);
  fs->ForceDirectoryPath("C:\\");

  dir.WriteNative(L"blocker");
  // "blocker" is a file, so "sub" cannot be made beneath it; no exception is expected.
  fs->ForceDirectoryPath(dir.Path() + "\\blocker\\sub");  // cannot be created: silent
  EXPECT_EQ(fs->GetAttributes(dir.Path() + "\\blocker\\sub"), -1);
}

TEST_F(Win32FileSystemTest, FolderPathKeepsDriveRootsAndReportsFailures) {
  EXPECT_EQ(fs->FolderPath(dir.Path()), dir.Path());
  // The ".\" and trailing backslash are dropped, but a drive root keeps its backslash.
  EXPECT_EQ(fs->FolderPath(dir.Path() + "\\.\\"), dir.Path());
  EXPECT_EQ(fs->FolderPath("C:\\"), "C:\\");

  const std::string missing = dir.Path() + "\\missing";
  // The failure must carry the system code and the offending path in its message.
  try {
    fs->FolderPath(missing);
    FAIL() << "entering a missing directory succeeded";
  } catch (const IoError& error) {
    EXPECT_EQ(error.Code(), ERROR_FILE_NOT_FOUND) << error.what();
    EXPECT_NE(std::string(error.what()).find(missing), std::string::npos) << error.what();
  }
}

TEST_F(Win32FileSystemTest, AbsolutePathResolvesAgainstTheCurrentDirectory) {
  EXPECT_EQ(fs->AbsolutePath("x.mp3"), dir.Path() + "\\x.mp3");
  // An absolute path, including a UNC path, is returned as given, with ".." left in place.
  EXPECT_EQ(fs->AbsolutePath("C:\\MP3\\..\\x.mp3"), "C:\\MP3\\..\\x.mp3");
  EXPECT_EQ(fs->AbsolutePath("\\\\server\\share\\x.mp3"), "\\\\server\\share\\x.mp3");
}

// Worked through: "abcdef" is read at 2 as "cd", leaving position 4. Writing "EFGH" overwrites
// "ef" and grows the file to 8 bytes ("abcdEFGH"). Cutting at 3 leaves "abc".
TEST_F(Win32FileSystemTest, BinaryFileReadsWritesExtendsAndCuts) {
  dir.WriteNative(L"a.mp3", "abcdef");
  const std::string path = dir.Path() + "\\a.mp3";
  auto file = fs->OpenBinary(path, OpenMode::ReadWrite);
  EXPECT_EQ(file->Size(), 6);
  file->Seek(2);
  EXPECT_EQ(file->ReadBytes(2), "cd");
  file->WriteBytes("EFGH");
  EXPECT_EQ(file->Size(), 8);
  file->Seek(3);
  file->Truncate();
  file->Close();
  EXPECT_EQ(dir.ReadNative(L"a.mp3"), "abc");
}

TEST_F(Win32FileSystemTest, BinaryFileFailuresRaiseIoErrorNamingThePath) {
  dir.WriteNative(L"a.mp3", "ab");
  const std::string path = dir.Path() + "\\a.mp3";
  auto file = fs->OpenBinary(path, OpenMode::ReadOnly);
  // A negative seek, a read past the end (2 bytes wanted, 1 left) and a write to a read-only file
  // each throw.
  EXPECT_THROW(file->Seek(-1), IoError);
  file->Seek(1);
  EXPECT_THROW(file->ReadBytes(2), IoError);
  EXPECT_THROW(file->WriteBytes("x"), IoError);
  file->Close();

  try {
    fs->OpenBinary(dir.Path() + "\\missing.mp3", OpenMode::ReadOnly);
    FAIL() << "opening a missing file succeeded";
  } catch (const IoError& error) {
    EXPECT_EQ(error.Code(), ERROR_FILE_NOT_FOUND);
    // rfind at 0 checks that the message starts with this prefix, naming the path and the mode.
    EXPECT_EQ(std::string(error.what())
                  .rfind("cannot open " + dir.Path() + "\\missing.mp3 for reading: ", 0),
              0u)
        << error.what();
  }
}

// The line rule itself is the core's (LineReader); this checks the chunks
// the file hands it, across the boundary of its reads too.
TEST_F(Win32FileSystemTest, TextFileSplitsLinesAtCarriageReturnsAndStopsAtCtrlZ) {
  // In the first case, a CR (alone or before LF) ends a line, a lone LF stays inside the line, and
  // Ctrl-Z (0x1A) ends the text, so "\rafter" is never read. An empty file yields no lines, and
  // the 70000-byte line must come back whole.
  const struct {
    std::string bytes;
    std::vector<std::string> lines;
  } cases[] = {
      {"one\r\ntwo\nlf\rthree\x1A\rafter", {"one", "two\nlf", "three"}},
      {"", {}},
      {std::string(70000, 'x') + "\r\nend", {std::string(70000, 'x'), "end"}},
  };
  for (const auto& c : cases) {
    // A fresh folder per case keeps each descript.ion independent of the previous one.
    ScratchFolder fresh;
    fresh.WriteNative(L"descript.ion", c.bytes);
    auto file = fs->OpenText(fresh.Path() + "\\descript.ion");
    std::vector<std::string> lines;
    while (!file->Eof()) lines.push_back(file->ReadLine());
    file->Close();
    // The first 20 bytes identify which case failed.
    EXPECT_EQ(lines, c.lines) << c.bytes.substr(0, 20);
  }
  EXPECT_THROW(fs->OpenText(dir.Path() + "\\missing.ion"), IoError);
}

}  // namespace
}  // namespace tb
