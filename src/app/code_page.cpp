/*
 * Converts text between Windows-1252 and UTF-8, and appends code points as UTF-16. Text that is
 * all ASCII is returned unchanged by both conversions, because IsAscii is checked first.
 * Utf8FromWindows1252 maps each byte to its code point and encodes it. Windows1252FromUtf8 goes
 * the other way: DecodeUtf8 decodes each sequence, and Windows1252OfCodePoint maps it to a byte.
 * That direction fails as a whole on the first sequence that is malformed or has no byte.
 */
#include "app/code_page.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace tb {
namespace {

// Every Windows-1252 code point fits in three bytes.
void AppendUtf8(std::string& out, char16_t code_point) {
  if (code_point < 0x80) {
    out += static_cast<char>(code_point);
  } else if (code_point < 0x800) {
    // For example, code point 0xE9 gives 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9.
    out += static_cast<char>(0xC0 | (code_point >> 6));
    out += static_cast<char>(0x80 | (code_point & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (code_point >> 12));
    out += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code_point & 0x3F));
  }
}

}  // namespace

std::optional<char> Windows1252OfCodePoint(char32_t code_point) {
  // The table holds no code point below 0x80 or from 0xA0 to 0xFF.
  if (code_point < 0x80 || (code_point >= 0xA0 && code_point <= 0xFF)) {
    return static_cast<char>(code_point);
  }
  // Index i of the table stands for byte 0x80 + i, so a linear search gives the byte of the first
  // match. A code point absent from the table has no byte.
  for (std::size_t i = 0; i < kWindows1252HighCodePoints.size(); ++i) {
    if (kWindows1252HighCodePoints[i] == code_point) return static_cast<char>(0x80 + i);
  }
  return std::nullopt;
}

bool IsAscii(std::string_view text) {
  // Eight bytes at a time: this runs on every path and every listed name.
  constexpr std::uint64_t kHighBits = 0x8080808080808080;
  std::size_t pos = 0;
  // Whole words are read through memcpy so that any alignment works, and the rest is checked byte
  // by byte. For example, 13 bytes are one word, then 5 single bytes.
  for (; pos + sizeof(std::uint64_t) <= text.size(); pos += sizeof(std::uint64_t)) {
    std::uint64_t word = 0;
    std::memcpy(&word, text.data() + pos, sizeof word);
    if (word & kHighBits) return false;
  }
  return std::all_of(text.begin() + pos, text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

std::optional<char32_t> DecodeUtf8(std::string_view text, std::size_t& pos) {
  const auto lead = static_cast<unsigned char>(text[pos]);
  std::size_t length = 0;
  char32_t code_point = 0;
  char32_t minimum = 0;
  if (lead < 0x80) {
    ++pos;
    return lead;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2, code_point = lead & 0x1F, minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, code_point = lead & 0x0F, minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, code_point = lead & 0x07, minimum = 0x10000;
  } else {
    return std::nullopt;
  }
  // A sequence cut short by the end of the text fails, and pos is not moved.
  if (pos + length > text.size()) return std::nullopt;
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[pos + i]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    code_point = (code_point << 6) | (next & 0x3F);
  }
  // The minimum rejects overlong forms: C0 80 decodes to 0, which is below 0x80. Surrogate halves
  // and values past 0x10FFFF fail as well.
  if (code_point < minimum || code_point > 0x10FFFF ||
      (code_point >= 0xD800 && code_point <= 0xDFFF)) {
    return std::nullopt;
  }
  pos += length;
  return code_point;
}

void AppendUtf16(std::u16string& out, char32_t code_point) {
  if (code_point < 0x10000) {
    out += static_cast<char16_t>(code_point);
    return;
  }
  // For example, 0x1F600 - 0x10000 = 0xF600 gives 0xD800 + 0x3D = 0xD83D, then 0xDC00 + 0x200 =
  // 0xDE00.
  code_point -= 0x10000;
  out += static_cast<char16_t>(0xD800 + (code_point >> 10));
  out += static_cast<char16_t>(0xDC00 + (code_point & 0x3FF));
}

std::string Utf8FromWindows1252(std::string_view text) {
  if (IsAscii(text)) return std::string(text);
  std::string out;
  out.reserve(text.size());
  for (const char c : text) AppendUtf8(out, CodePointOfWindows1252(c));
  return out;
}

std::optional<std::string> Windows1252FromUtf8(std::string_view text) {
  if (IsAscii(text)) return std::string(text);
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) {
    const auto code_point = DecodeUtf8(text, pos);
    // No partial text is returned; the caller gets nothing at all.
    if (!code_point) return std::nullopt;
    const auto byte = Windows1252OfCodePoint(*code_point);
    if (!byte) return std::nullopt;
    out += *byte;
  }
  return out;
}

}  // namespace tb
