/*
 * Converts file names between Windows-1252 bytes and UTF-8 in both directions. Each direction
 * first checks IsAscii, which tests eight bytes per step, and copies pure-ASCII text unchanged.
 * Otherwise Utf8FromCp1252 maps each byte through CodePointOf and encodes it with AppendUtf8.
 * Cp1252FromUtf8 decodes strictly with DecodeUtf8, maps each code point back with ByteOf, and
 * gives up on the whole name at the first failure.
 */
#include "platform/posix/posix_file_names.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace tb::posix {
namespace {

// Code points of the bytes 0x80 to 0x9F.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char32_t CodePointOf(unsigned char byte) {
  // Only 0x80–0x9F go through the table: 0x85 reads entry 5, while 0xE9 stays 0xE9.
  return byte >= 0x80 && byte < 0xA0 ? kHighControls[byte - 0x80] : byte;
}

std::optional<unsigned char> ByteOf(char32_t code_point) {
  // The table holds no code point below 0x80 or from 0xA0 to 0xFF.
  if (code_point < 0x80 || (code_point >= 0xA0 && code_point <= 0xFF)) {
    return static_cast<unsigned char>(code_point);
  }
  // The position in the table gives the byte, 0x80 + i.
  for (std::size_t i = 0; i < kHighControls.size(); ++i) {
    if (kHighControls[i] == code_point) return static_cast<unsigned char>(0x80 + i);
  }
  return std::nullopt;
}

// Code points here come from CodePointOf, all below 0x10000, so at most three bytes are written;
// 0xE9 becomes 0xC3 0xA9.
void AppendUtf8(std::string& out, char32_t code_point) {
  if (code_point < 0x80) {
    out += static_cast<char>(code_point);
  } else if (code_point < 0x800) {
    out += static_cast<char>(0xC0 | (code_point >> 6));
    out += static_cast<char>(0x80 | (code_point & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (code_point >> 12));
    out += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code_point & 0x3F));
  }
}

// Decodes one strict UTF-8 sequence at pos (no overlong forms, no surrogates)
// and advances pos; empty on a malformed sequence.
std::optional<char32_t> DecodeUtf8(std::string_view text, std::size_t& pos) {
  // The caller keeps pos below text.size().
  const auto lead = static_cast<unsigned char>(text[pos]);
  int length = 0;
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
  // A sequence cut short by the end of text is refused before any continuation byte is read.
  if (pos + length > text.size()) return std::nullopt;
  for (int i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[pos + i]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    code_point = (code_point << 6) | (next & 0x3F);
  }
  // The minimum refuses overlong forms: C0 80 decodes to 0, below 0x80. Four-byte characters pass
  // here, but ByteOf refuses them.
  if (code_point < minimum || code_point > 0x10FFFF ||
      (code_point >= 0xD800 && code_point <= 0xDFFF)) {
    return std::nullopt;
  }
  pos += length;
  return code_point;
}

}  // namespace

bool IsAscii(std::string_view text) {
  // Eight bytes at a time: this runs on every path and every listed name.
  constexpr std::uint64_t kHighBits = 0x8080808080808080;
  std::size_t pos = 0;
  for (; pos + sizeof(std::uint64_t) <= text.size(); pos += sizeof(std::uint64_t)) {
    std::uint64_t word = 0;
    // memcpy avoids an unaligned read, and byte order does not matter because every byte's high
    // bit is tested.
    std::memcpy(&word, text.data() + pos, sizeof word);
    if (word & kHighBits) return false;
  }
  // The last zero to seven bytes are checked one at a time.
  return std::all_of(text.begin() + pos, text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

std::string Utf8FromCp1252(std::string_view text) {
  if (IsAscii(text)) return std::string(text);
  std::string out;
  // This is a lower bound, since each non-ASCII byte grows to two or three bytes.
  out.reserve(text.size());
  for (const char c : text) AppendUtf8(out, CodePointOf(static_cast<unsigned char>(c)));
  return out;
}

std::optional<std::string> Cp1252FromUtf8(std::string_view text) {
  if (IsAscii(text)) return std::string(text);
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) {
    const auto code_point = DecodeUtf8(text, pos);
    if (!code_point) return std::nullopt;
    const auto byte = ByteOf(*code_point);
    if (!byte) return std::nullopt;
    out += static_cast<char>(*byte);
  }
  return out;
}

}  // namespace tb::posix
