/*
 * Tests the path helpers. Paths split at the last separator, which is '/' or '\\' as passed in,
 * and with '\\' a drive colon also ends the directory part. The helpers also trim one trailing
 * separator while keeping roots, decide whether a name is a single entry, check whether a folder
 * name can be created as spelled, and test whether a path lies strictly inside a folder.
 */
#include "core/paths.h"

#include <gtest/gtest.h>

#include <string>

namespace tb {
namespace {

struct PathCase {
  const char* path;
  char separator;
  const char* directory;
  const char* file_name;
};

TEST(PathsTest, SplitsAtTheLastSeparatorAndOnWindowsAtAColon) {
  // With '/', a colon or backslash is an ordinary character in the name. With '\\', a colon such
  // as the one in "b:" also ends the directory part.
  const PathCase cases[] = {
      {"/music/x.mp3", '/', "/music/", "x.mp3"},
      {"/x.mp3", '/', "/", "x.mp3"},
      {"x.mp3", '/', "", "x.mp3"},
      {"/music/", '/', "/music/", ""},
      {"/music/a:b.mp3", '/', "/music/", "a:b.mp3"},
      {"/music/a\\b.mp3", '/', "/music/", "a\\b.mp3"},
      {"", '/', "", ""},
      {"C:\\MP3\\x.mp3", '\\', "C:\\MP3\\", "x.mp3"},
      {"C:\\x.mp3", '\\', "C:\\", "x.mp3"},
      {"C:x.mp3", '\\', "C:", "x.mp3"},
      {"x.mp3", '\\', "", "x.mp3"},
      {"C:\\a\\b:c", '\\', "C:\\a\\b:", "c"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(DirectoryPart(c.path, c.separator), c.directory);
    EXPECT_EQ(FileNamePart(c.path, c.separator), c.file_name);
    // Joining the two parts back must give the original path in every case, including the empty
    // one.
    EXPECT_EQ(JoinPath(c.directory, c.file_name), c.path);
  }
}

TEST(PathsTest, TrimTrailingBackslashDropsOneSeparatorButKeepsRoots) {
  const struct {
    const char* dir;
    char separator;
    const char* trimmed;
  } cases[] = {
      {"/music/", '/', "/music"}, {"/music//", '/', "/music/"},       {"/", '/', "/"},
      {"/music", '/', "/music"},  {"C:\\MP3\\", '\\', "C:\\MP3"},     {"C:\\", '\\', "C:\\"},
      {"\\", '\\', "\\"},         {"C:\\MP3\\\\", '\\', "C:\\MP3\\"}, {"AB\\", '\\', "AB"},
      {"C:/", '/', "C:"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dir);
    EXPECT_EQ(TrimTrailingBackslash(c.dir, c.separator), c.trimmed);
  }
}

TEST(PathsTest, BareNameHoldsNoWayOutOfItsDirectory) {
  const struct {
    const char* name;
    char separator;
    bool bare;
  } cases[] = {
      {"x.mp3", '/', true},    {"a\\b.mp3", '/', true}, {"a:b.mp3", '/', true},
      {"a/b.mp3", '/', false}, {"", '/', false},        {".", '/', false},
      {"..", '/', false},      {"...", '/', true},      {"x.mp3", '\\', true},
      {"a\\b", '\\', false},   {"a/b", '\\', false},    {"C:b.mp3", '\\', false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IsBareName(c.name, c.separator), c.bare);
  }
}

// A folder made under any other name would be found under another one
// (Windows drops trailing dots and blanks) or would open a device.
TEST(PathsTest, ValidFolderNamesAreKeptAsSpelled) {
  // Windows rejects a trailing dot or blank, control bytes below 0x20 and the reserved characters,
  // as well as device names with or without an extension. COM0, COM10 and longer words such as
  // CONSOLE are allowed. Linux rejects only the empty name, "." and "..", a '/' and a NUL byte.
  const struct {
    std::string name;
    bool onWindows;
    bool onLinux;
  } cases[] = {
      {"Massive Attack", true, true},
      {"96kbps,mono", true, true},
      {"Mr.", false, true},
      {"Vol..", false, true},
      {"Trailing ", false, true},
      {"Mr. X", true, true},
      {" Leading", true, true},
      {"", false, false},
      {".", false, false},
      {"..", false, false},
      {"...", false, true},
      {"a/b", false, false},
      {"a\\b", false, true},
      {"a:b", false, true},
      {std::string("a\0b", 3), false, false},
      {"a\tb", false, true},
      {"a\x1F", false, true},
      {"a\x7F\xE9", true, true},
      {"CON", false, true},
      {"con", false, true},
      {"Nul.txt", false, true},
      {"aux .mp3", false, true},
      {"PRN.tar.gz", false, true},
      {"com1", false, true},
      {"LPT9.x", false, true},
      {"COM\xB9", false, true},
      {"lpt\xB3", false, true},
      {"COM0", true, true},
      {"COM10", true, true},
      {"CONSOLE", true, true},
      {"xCON", true, true},
      {"CON-X", true, true},
  };
  // Each of these six characters is invalid only for Windows.
  for (const char reserved : std::string("<>\"|?*")) {
    EXPECT_FALSE(IsValidFolderName(std::string("a") + reserved, '\\')) << reserved;
    EXPECT_TRUE(IsValidFolderName(std::string("a") + reserved, '/')) << reserved;
  }
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IsValidFolderName(c.name, '\\'), c.onWindows);
    EXPECT_EQ(IsValidFolderName(c.name, '/'), c.onLinux);
  }
}

TEST(PathsTest, InsideAFolderMeansBelowItWithNoWayBackUp) {
  const struct {
    const char* path;
    const char* folder;
    char separator;
    bool inside;
  } cases[] = {
      {"/m/x.mp3", "/m/", '/', true},
      {"/m/Cure/x.mp3", "/m/", '/', true},
      {"/m/", "/m/", '/', false},
      {"/mx.mp3", "/m", '/', false},
      {"/M/x.mp3", "/m/", '/', false},
      {"/other/x.mp3", "/m/", '/', false},
      {"/m/../etc/x", "/m/", '/', false},
      {"/m/./x.mp3", "/m/", '/', false},
      {"/m//x.mp3", "/m/", '/', false},
      {"m/x.mp3", "m/", '/', false},
      {"x.mp3", "", '/', false},
      {"C:\\M\\x.mp3", "c:\\m\\", '\\', true},
      {"\\\\nas\\music\\x.mp3", "\\\\nas\\music\\", '\\', true},
      {"C:\\M\\..\\x.mp3", "C:\\M\\", '\\', false},
      {"C:\\M\\a/../../x", "C:\\M\\", '\\', false},
      {"C:\\M\\x.mp3:stream", "C:\\M\\", '\\', false},
      {"M\\x.mp3", "M\\", '\\', false},
      {"C:M\\x.mp3", "C:M\\", '\\', false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " in " + c.folder);
    EXPECT_EQ(IsInsideFolder(c.path, c.folder, c.separator), c.inside);
  }
}

}  // namespace
}  // namespace tb
