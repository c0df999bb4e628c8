/*
 * Checks the byte forms of the value codec: text as UTF-16LE ending in one NUL code unit, and a
 * DWORD as four bytes lowest first. Reading text stops at the first NUL and drops an odd last
 * byte. DWORD reading gives nullopt for any length other than four. The error helpers put the
 * value name in quotes, including an empty one.
 */
#include "registry/value_codec.h"

#include <gtest/gtest.h>

namespace tb {
namespace {

using namespace std::string_literals;

TEST(RegistryValueCodecTest, TextDataAreUtf16LittleEndianEndingInOneNul) {
  const std::string data = "A\0\xAC\x20\0\x4E\0\0"s;  // "A", the euro sign, U+4E00, NUL
  EXPECT_EQ(RegistryTextData(u"A\u20AC\u4E00"), data);
  EXPECT_EQ(TextOfRegistryData(data), u"A\u20AC\u4E00");
  // The euro sign has a Windows-1252 byte and U+4E00 has none, so U+4E00 comes out as "?".
  EXPECT_EQ(Windows1252OfRegistryData(data), "A\x80?");
  // Reading stops at the first NUL, and an odd last byte is no character.
  EXPECT_EQ(TextOfRegistryData("a\0\0\0b\0"s), u"a");
  EXPECT_EQ(Windows1252OfRegistryData("a\0b"s), "a");
  EXPECT_EQ(Utf16OfLeBytes("a\0b"s), u"a");
  EXPECT_EQ(Utf16LeBytes(u"a\u20AC"), "a\0\xAC\x20"s);
}

TEST(RegistryValueCodecTest, DwordDataAreFourBytesLowestFirst) {
  EXPECT_EQ(RegistryDwordData(0x12345678), "\x78\x56\x34\x12");
  EXPECT_EQ(DwordOfRegistryData("\x78\x56\x34\x12"), 0x12345678u);
  EXPECT_EQ(DwordOfRegistryData(RegistryDwordData(0xFFFFFFFF)), 0xFFFFFFFFu);
  for (const std::string& malformed : {""s, "\x01\x02\x03"s, "\x01\x02\x03\x04\x05"s}) {
    EXPECT_EQ(DwordOfRegistryData(malformed), std::nullopt) << malformed.size() << " bytes";
  }
}

TEST(RegistryValueCodecTest, ErrorsNameTheValue) {
  EXPECT_STREQ(FailedToGetData("addspace").what(), "Failed to get data for 'addspace'");
  EXPECT_STREQ(FailedToSetData("").what(), "Failed to set data for ''");
  EXPECT_STREQ(InvalidDataType("x").what(), "Invalid data type for 'x'");
}

}  // namespace
}  // namespace tb
