/*
 * Tests the conversions between Windows-1252 bytes and UTF-8, the IsAscii check, and decoding
 * UTF-8 into UTF-16. A conversion with no exact result gives a value that tests false instead of a
 * string.
 */
#include <gtest/gtest.h>

#include "core/windows1252.h"

namespace tb {
namespace {

TEST(CodePageTest, EveryWindows1252ByteSurvivesTheRoundTrip) {
  std::string all;
  // Covers bytes 1 to 255, including 0x80 to 0x9F, where Windows-1252 maps to characters such as
  // the euro sign (0x80 to E2 82 AC).
  for (int byte = 1; byte < 256; ++byte) all += static_cast<char>(byte);
  EXPECT_EQ(Windows1252FromUtf8(Utf8FromWindows1252(all)), all);
  EXPECT_EQ(Utf8FromWindows1252("caf\xE9 \x80 \x9F"), "caf\xC3\xA9 \xE2\x82\xAC \xC5\xB8");
}

TEST(CodePageTest, IsAsciiFindsAHighByteAtAnyPosition) {
  const std::string ascii(20, 'a');
  EXPECT_TRUE(IsAscii(ascii));
  EXPECT_TRUE(IsAscii(""));
  // The single high byte moves through all 20 positions, the first and last included.
  for (std::size_t pos = 0; pos < ascii.size(); ++pos) {
    std::string text = ascii;
    text[pos] = '\x80';
    EXPECT_FALSE(IsAscii(text)) << pos;
  }
}

// Each input is either malformed UTF-8 or a code point with no Windows-1252 byte.
TEST(CodePageTest, TextWithoutAnExactWindows1252FormIsRefused) {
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
    EXPECT_FALSE(Windows1252FromUtf8(c.utf8)) << c.what;
  }
}

TEST(CodePageTest, CodePointsPastTheBasicPlaneBecomeSurrogatePairs) {
  const std::string utf8 = "a\xF0\x9F\x8E\xB5";  // U+1F3B5
  std::u16string utf16;
  // The loop has no increment, so DecodeUtf8 must advance pos. It reads "a" (1 byte), then the
  // 4-byte sequence. U+1F3B5 lies above U+FFFF, so AppendUtf16 writes it as two code units.
  for (std::size_t pos = 0; pos < utf8.size();) AppendUtf16(utf16, *DecodeUtf8(utf8, pos));
  EXPECT_EQ(utf16, u"a\U0001F3B5");
}

}  // namespace
}  // namespace tb
