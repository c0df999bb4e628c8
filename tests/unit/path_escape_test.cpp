/*
 * Tests the conversion between the system's path encodings and core text, which holds one
 * Windows-1252 byte per character. Characters that Windows-1252 can spell are kept as bytes. Any
 * other UTF-16 unit, undecodable byte or 0x1A itself is written as 0x1A followed by four hex
 * digits. Every case must convert back to its exact system form.
 */
#include "core/path_escape.h"

#include <gtest/gtest.h>

namespace tb {
namespace {

TEST(PathEscapeTest, Utf8PathsKeepWhatWindows1252SpellsAndEscapeTheRest) {
  const struct {
    std::string system;
    std::string core;
  } cases[] = {
      {"/music/Rock/", "/music/Rock/"},
      {"/m/caf\xC3\xA9/\xE2\x82\xAC", "/m/caf\xE9/\x80"},
      {"/\xD0\x9C\xD1\x83/",
       "/\x1A"
       "041C\x1A"
       "0443/"},  // Cyrillic
      {"/caf\xE9/",
       "/caf\x1A"
       "DCE9/"},  // not UTF-8
      {"/\xF0\x9F\x8E\xB5/",
       "/\x1A"
       "D83C\x1A"
       "DFB5/"},  // past U+FFFF
      {"/a\x1A"
       "0041/",
       "/a\x1A"
       "001A0041/"},  // the marker itself
      {"/\xED\xA0\x80/",
       "/\x1A"
       "DCED\x1A"
       "DCA0\x1A"
       "DC80/"},  // a surrogate's bytes
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.system);
    EXPECT_EQ(CoreTextOfUtf8(c.system), c.core);
    EXPECT_EQ(Utf8OfCoreText(c.core), c.system);
  }
  // Builds every byte value from 1 to 255, each followed by 'x', so every single byte, valid UTF-8
  // or not, must survive the round trip.
  std::string every;
  for (int byte = 1; byte < 256; ++byte) every += {static_cast<char>(byte), 'x'};
  EXPECT_EQ(Utf8OfCoreText(CoreTextOfUtf8(every)), every);
}

TEST(PathEscapeTest, Utf16PathsEscapeEveryUnitWindows1252LacksPairedOrNot) {
  const struct {
    std::u16string system;
    std::string core;
  } cases[] = {
      {u"C:\\MP3\\caf\u00E9\u20AC\\", "C:\\MP3\\caf\xE9\x80\\"},
      {u"C:\\\u65E5\u672C\\",
       "C:\\\x1A"
       "65E5\x1A"
       "672C\\"},
      {u"C:\\\xD83C\xDFB5\\",
       "C:\\\x1A"
       "D83C\x1A"
       "DFB5\\"},
      {std::u16string{u'\\', 0xDC00, u'\\'},
       "\\\x1A"
       "DC00\\"},  // a lone surrogate
      {u"\u001A0041",
       "\x1A"
       "001A0041"},
  };
  // Unlike the UTF-8 side, a surrogate pair is escaped unit by unit and is never joined.
  for (const auto& c : cases) {
    EXPECT_EQ(CoreTextOfUtf16(c.system), c.core);
    EXPECT_EQ(Utf16OfCoreText(c.core), c.system);
  }
  // A display in UTF-8 pairs the surrogates again.
  EXPECT_EQ(Utf8OfCoreText(CoreTextOfUtf16(u"\u65E5\xD83C\xDFB5")), "\xE6\x97\xA5\xF0\x9F\x8E\xB5");
}

}  // namespace
}  // namespace tb
