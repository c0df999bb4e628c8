/*
 * Checks the Windows-1252 name conversions and IsAscii, and repeats the MaskMatches table.
 * Utf8FromCp1252 and Cp1252FromUtf8 must undo each other on every nonzero byte. Cp1252FromUtf8
 * must give a false result for UTF-8 that is malformed or holds a character with no Windows-1252
 * byte.
 */
#include <gtest/gtest.h>

#include "platform/posix/posix_file_mask.h"
#include "platform/posix/posix_file_names.h"

namespace tb::posix {
namespace {

TEST(FileNamesTest, EveryWindows1252ByteSurvivesTheRoundTrip) {
  std::string all;
  // Byte 0 is left out, so all 255 nonzero bytes go through the round trip in one string.
  for (int byte = 1; byte < 256; ++byte) all += static_cast<char>(byte);
  EXPECT_EQ(Cp1252FromUtf8(Utf8FromCp1252(all)), all);
  EXPECT_EQ(Utf8FromCp1252("caf\xE9 \x80 \x9F"), "caf\xC3\xA9 \xE2\x82\xAC \xC5\xB8");
}

TEST(FileNamesTest, IsAsciiFindsAHighByteAtAnyPosition) {
  const std::string ascii(20, 'a');
  EXPECT_TRUE(IsAscii(ascii));
  EXPECT_TRUE(IsAscii(""));
  // The single high byte is moved through every position, so neither the first nor the last
  // position is ever skipped.
  for (std::size_t pos = 0; pos < ascii.size(); ++pos) {
    std::string text = ascii;
    text[pos] = '\x80';
    EXPECT_FALSE(IsAscii(text)) << pos;
  }
}

TEST(FileNamesTest, NamesWithoutAnExactWindows1252FormAreRefused) {
  const struct {
    const char* what;
    const char* utf8;
  } cases[] = {
      {"invalid byte", "bad\xFF.mp3"},
      {"CJK character", "\xE4\xB8\xAD.mp3"},
      {"U+0080, which Windows-1252 has no byte for", "\xC2\x80"},
      {"overlong slash", "\xC0\xAF"},
      {"surrogate", "\xED\xA0\x80"},
      {"cut short", "caf\xC3"},
      {"lone continuation byte", "\x80"},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80"},
  };
  for (const auto& c : cases) {
    // Each case must come back false: no partial or approximate conversion is accepted.
    EXPECT_FALSE(Cp1252FromUtf8(c.utf8)) << c.what;
  }
}

// The same cases as the mask test, run here alongside the name conversions.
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
  for (const auto& c : cases) {
    EXPECT_EQ(MaskMatches(c.mask, c.name), c.matches) << c.mask << " / " << c.name;
  }
}

}  // namespace
}  // namespace tb::posix
