/*
 * Converts text between Windows-1252 bytes and UTF-16 one unit at a time, so a string's length is
 * kept, and maps UTF-16 to the upper case used for registry name comparison.
 */
#include "config/windows1252.h"

#include "app/code_page.h"

namespace tb {

char16_t Utf16FromWindows1252(char c) {
  return CodePointOfWindows1252(c);
}

std::u16string Utf16FromWindows1252(const std::string& text) {
  std::u16string result;
  result.reserve(text.size());
  for (char c : text) result.push_back(Utf16FromWindows1252(c));
  return result;
}

char Windows1252FromUtf16(char16_t c) {
  return Windows1252OfCodePoint(c).value_or('?');
}

std::string Windows1252FromUtf16(const std::u16string& text) {
  std::string result;
  result.reserve(text.size());
  for (char16_t c : text) result.push_back(Windows1252FromUtf16(c));
  return result;
}

char16_t RegistryUpcase(char16_t c) {
  if (c >= u'a' && c <= u'z') return c - 0x20;
  // Latin-1 small letters sit 0x20 above their capitals, as 0xE9 becomes 0xC9; 0xF7 is the
  // division sign, not a letter.
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;
  // These small letters have capitals outside Latin-1, so no offset applies.
  switch (c) {
    case 0xFF:
      return 0x178;
    case 0x161:
      return 0x160;
    case 0x153:
      return 0x152;
    case 0x17E:
      return 0x17D;
    default:
      return c;
  }
}

std::u16string RegistryUpcase(const std::u16string& text) {
  std::u16string result = text;
  for (char16_t& c : result) c = RegistryUpcase(c);
  return result;
}

}  // namespace tb
