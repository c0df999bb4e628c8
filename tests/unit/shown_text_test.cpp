/*
 * Tests the text helpers that make file names printable on a terminal. TerminalText escapes
 * control characters, CharacterCount counts characters as shown, and IsValidUtf8 with
 * EscapeInvalidUtf8 detect and escape byte sequences that are not UTF-8.
 */
#include "core/shown_text.h"

#include <gtest/gtest.h>

namespace tb {
namespace {

TEST(ShownTextTest, ControlCharactersAreEscapedAndOtherTextIsKept) {
  const struct {
    std::string text;
    std::string shown;
  } cases[] = {
      {"plain name.mp3", "plain name.mp3"},
      {"a\x1b[2Jb", "a\\e[2Jb"},
      {"line\r\nfake line", "line\\r\\nfake line"},
      {"bell\x07tab\tdel\x7f", "bell\\x07tab\\tdel\\x7F"},
      {std::string("nul\0x", 5), "nul\\x00x"},
      {"c1 \xC2\x9B"
       "2J",
       "c1 \\u009B2J"},                                          // CSI as a C1 character
      {"caf\xC3\xA9 \xE2\x82\xAC", "caf\xC3\xA9 \xE2\x82\xAC"},  // café €
      {"bad\xFF"
       "dir",
       "bad\xFF"
       "dir"},  // not UTF-8: left to the terminal
  };
  // Streaming the input into the failure message shows which case failed.
  for (const auto& c : cases) EXPECT_EQ(TerminalText(c.text), c.shown) << c.text;
}

TEST(ShownTextTest, CharactersAreCountedAsATerminalShowsThem) {
  EXPECT_EQ(CharacterCount("abc"), 3u);
  // Multi-byte sequences count once each: 2 + 1 ("ö") + 2 + 1 + 1 ("€") gives 7.
  EXPECT_EQ(CharacterCount("Bj\xC3\xB6rk \xE2\x82\xAC"), 7u);
  // Each byte that is not UTF-8 counts as one character, so 1 + 2 + 1 gives 4.
  EXPECT_EQ(CharacterCount("x\xFF\xFEy"), 4u);
  EXPECT_EQ(CharacterCount("\xF0\x9F\x8E\xB5"), 1u);
}

TEST(ShownTextTest, BytesOutsideUtf8BecomeHexEscapes) {
  const struct {
    std::string text;
    bool valid;
    std::string escaped;
  } cases[] = {
      {"caf\xC3\xA9", true, "caf\xC3\xA9"},
      {"bad\xFF"
       "dir",
       false, "bad\\xFFdir"},
      {"caf\xE9", false, "caf\\xE9"},                       // Latin-1
      {"\xC0\xAF", false, "\\xC0\\xAF"},                    // overlong "/"
      {"\xED\xA0\x80", false, "\\xED\\xA0\\x80"},           // a surrogate
      {"\xF4\x90\x80\x80", false, "\\xF4\\x90\\x80\\x80"},  // beyond U+10FFFF
      {"cut \xE2\x82", false, "cut \\xE2\\x82"},
      {"\xF0\x9F\x8E\xB5", true, "\xF0\x9F\x8E\xB5"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsValidUtf8(c.text), c.valid) << c.escaped;
    EXPECT_EQ(EscapeInvalidUtf8(c.text), c.escaped);
    // For every case here, escaping yields valid UTF-8.
    EXPECT_TRUE(IsValidUtf8(EscapeInvalidUtf8(c.text))) << c.escaped;
  }
}

}  // namespace
}  // namespace tb
