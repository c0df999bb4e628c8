/*
 * Checks MaskMatches against a table of mask, name and expected result. In these cases "*" spans
 * any run of characters, including none, and "?" matches exactly one character. Letter case is
 * ignored, and "*.*" also matches names that have no dot.
 */
#include <gtest/gtest.h>

#include "platform/posix/posix_file_mask.h"

namespace tb::posix {
namespace {

TEST(FileMaskTest, MatchesLikeTheWindowsEnumeration) {
  const struct {
    const char* mask;
    const char* name;
    bool matches;
  } cases[] = {
      {"*.mp?", "x.MP3", true},
      {"*.mp?", "y.mp2", true},
      {"*.mp?", "z.mpg", true},
      {"*.mp?", "a.mp", false},
      {"*.mp?", "a.mp3x", false},
      {"*.mp?", "a.mp3.txt", false},
      {"*.mp?", "a.b.mp3", true},
      {"*.*", "noext", true},
      {"*.*", ".mp3", true},
      {"*", "", true},
      {"a*.*", "abc", true},
      {"*.mp3", "\xC9T\xC9.MP3", true},
      {"\xE9t\xE9.mp3", "\xC9T\xC9.mp3", true},
      {"\x9A.mp3", "\x8A.mp3", true},
      {"?", "ab", false},
      {"*a*b", "xaybzb", true},
      {"*a*b", "xaybz", false},
      {"*.mp3", "mp3", false},
      {"ab*b", "ab", false},
      {"ab*b", "abb", true},
      {"a*b*c", "abc", true},
      {"a*?", "a", false},
  };
  // The failure message names both the mask and the name, because one loop covers every case.
  for (const auto& c : cases) {
    EXPECT_EQ(MaskMatches(c.mask, c.name), c.matches) << c.mask << " / " << c.name;
  }
}

}  // namespace
}  // namespace tb::posix
