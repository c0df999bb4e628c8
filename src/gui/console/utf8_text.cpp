/*
 * Converts Windows-1252 text to UTF-8 by way of its UTF-16 code units, each encoded in one to
 * three bytes.
 */
#include "gui/console/utf8_text.h"

#include "config/windows1252.h"

namespace tb {

std::string Utf8FromWindows1252(const std::string& text) {
  std::string utf8;
  for (char16_t c : Utf16FromWindows1252(text)) {
    if (c < 0x80) {
      utf8 += static_cast<char>(c);
    } else if (c < 0x800) {
      // For example 0xE9 gives 0xC0|3 = 0xC3, then 0x80|0x29 = 0xA9.
      utf8 += static_cast<char>(0xC0 | (c >> 6));
      utf8 += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      utf8 += static_cast<char>(0xE0 | (c >> 12));
      utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      utf8 += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return utf8;
}

}  // namespace tb
