/*
 * Holds the Windows-1252 text helpers. Case mapping looks bytes up in two 256-entry tables, which
 * the compiler builds from the UpperOf and LowerOf rules. The converters to UTF-8 and UTF-16
 * return ASCII text as it is and otherwise go byte by byte through CodePointOfWindows1252. The
 * converters back either refuse the whole text or put "?" for a character that has no byte,
 * depending on the direction.
 */
#include "core/windows1252.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace tb {

namespace {

// Lower-case bytes whose upper partner sits exactly 0x20 below, for example 0xE9 and 0xC9; 0xF7 is
// left out, so it maps to itself.
constexpr bool IsNearLower(unsigned char b) {
  return (b >= 'a' && b <= 'z') || (b >= 0xE0 && b <= 0xFE && b != 0xF7);
}

constexpr bool IsNearUpper(unsigned char b) {
  return (b >= 'A' && b <= 'Z') || (b >= 0xC0 && b <= 0xDE && b != 0xD7);
}

// Rules applied in order: the 0x20 runs first, then the four scattered pairs, for example 0x9A to
// 0x8A and 0xFF to 0x9F.
constexpr unsigned char UpperOf(unsigned char b) {
  if (IsNearLower(b)) return b - 0x20;
  // š œ ž and ÿ have their partners elsewhere in the code page.
  if (b == 0x9A || b == 0x9C || b == 0x9E) return b - 0x10;
  if (b == 0xFF) return 0x9F;
  return b;
}

// The exact mirror of UpperOf, so LowerOf(UpperOf(b)) gives b back for every byte that has a
// partner.
constexpr unsigned char LowerOf(unsigned char b) {
  if (IsNearUpper(b)) return b + 0x20;
  if (b == 0x8A || b == 0x8C || b == 0x8E) return b + 0x10;
  if (b == 0x9F) return 0xFF;
  return b;
}

// Whole names go through these mappings many times per file: look them up.
template <unsigned char (*Map)(unsigned char)>
constexpr std::array<char, 256> CaseTable() {
  // Runs at compile time, so the tables cost nothing at start-up and every byte from 0 to 255 has
  // an entry.
  std::array<char, 256> table{};
  for (int b = 0; b < 256; ++b) {
    table[b] = static_cast<char>(Map(static_cast<unsigned char>(b)));
  }
  return table;
}

constexpr std::array<char, 256> kUpper = CaseTable<UpperOf>();
constexpr std::array<char, 256> kLower = CaseTable<LowerOf>();

}  // namespace

// The cast to unsigned char turns negative chars into the indices 128 to 255 instead of reading
// before the table.
char UpperChar(char c) {
  return kUpper[static_cast<unsigned char>(c)];
}

char LowerChar(char c) {
  return kLower[static_cast<unsigned char>(c)];
}

// The text is taken by value, so the caller's copy is changed in place and returned without a
// second allocation.
std::string UpperCase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), UpperChar);
  return text;
}

std::string LowerCase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), LowerChar);
  return text;
}

// Because last never passes first, an all-blank text ends with first == last and yields "". For "
// " that is first = 2, last = 2, substr(2, 0).
std::string Trim(const std::string& text) {
  std::size_t first = 0;
  while (first < text.size() && IsBlank(text[first])) ++first;
  std::size_t last = text.size();
  while (last > first && IsBlank(text[last - 1])) --last;
  return text.substr(first, last - first);
}

std::string TrimLeft(const std::string& text) {
  std::size_t first = 0;
  while (first < text.size() && IsBlank(text[first])) ++first;
  return text.substr(first);
}

// A byte that either table changes has a case partner, which finds every cased letter without
// listing them.
bool IsLetterOrDigit(char c) {
  const auto b = static_cast<unsigned char>(c);
  if ((b >= '0' && b <= '9') || LowerChar(c) != c || UpperChar(c) != c) return true;
  // Letters without a case partner: ƒ ª µ º ß.
  return b == 0x83 || b == 0xAA || b == 0xB5 || b == 0xBA || b == 0xDF;
}

// The size check must come first, since std::equal with three iterators reads as many bytes of b
// as a has.
bool EqualsIgnoreCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return UpperChar(x) == UpperChar(y);
         });
}

namespace {

// Every Windows-1252 code point fits in three bytes.
void AppendUtf8(std::string& out, char16_t code_point) {
  // The caller passes only values from CodePointOfWindows1252, and the largest of these is below
  // 0x10000. For example, 0x20AC becomes E2 82 AC.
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

}  // namespace

// Any other code point is searched among the 32 table entries, and index i stands for byte 0x80 +
// i. For example, 0x0160 is at index 10 and gives 0x8A. A C1 control the table does not hold gives
// nothing.
std::optional<char> Windows1252OfCodePoint(char32_t code_point) {
  // The table holds no code point below 0x80 or from 0xA0 to 0xFF.
  if (code_point < 0x80 || (code_point >= 0xA0 && code_point <= 0xFF)) {
    return static_cast<char>(code_point);
  }
  for (std::size_t i = 0; i < kWindows1252HighCodePoints.size(); ++i) {
    if (kWindows1252HighCodePoints[i] == code_point) return static_cast<char>(0x80 + i);
  }
  return std::nullopt;
}

// The mask has the same byte in every position, so byte order does not matter. memcpy reads the
// eight bytes without an alignment or aliasing requirement, and the bytes left over are checked
// one at a time.
bool IsAscii(std::string_view text) {
  // Eight bytes at a time: this runs on every path and every listed name.
  constexpr std::uint64_t kHighBits = 0x8080808080808080;
  std::size_t pos = 0;
  for (; pos + sizeof(std::uint64_t) <= text.size(); pos += sizeof(std::uint64_t)) {
    std::uint64_t word = 0;
    std::memcpy(&word, text.data() + pos, sizeof word);
    if (word & kHighBits) return false;
  }
  return std::all_of(text.begin() + pos, text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Needs pos < text.size(), since the lead byte is read unchecked. A continuation byte or 0xF8 and
// above as lead is refused. For E2 82 AC: 0x2 becomes (0x2 << 6) | 0x02 = 0x82, then (0x82 << 6) |
// 0x2C = 0x20AC.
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
  // A sequence cut off by the end of the text is refused before any byte past the end is read.
  if (pos + length > text.size()) return std::nullopt;
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[pos + i]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    code_point = (code_point << 6) | (next & 0x3F);
  }
  // The minimum rejects overlong forms, for example C0 80, which decodes to 0 and is below 0x80.
  if (code_point < minimum || code_point > 0x10FFFF ||
      (code_point >= 0xD800 && code_point <= 0xDFFF)) {
    return std::nullopt;
  }
  pos += length;
  return code_point;
}

// Example: U+1F600 minus 0x10000 is 0xF600. The top ten bits, 0x3D, give 0xD83D and the low ten
// bits, 0x200, give 0xDE00.
void AppendUtf16(std::u16string& out, char32_t code_point) {
  if (code_point < 0x10000) {
    out += static_cast<char16_t>(code_point);
    return;
  }
  code_point -= 0x10000;
  out += static_cast<char16_t>(0xD800 + (code_point >> 10));
  out += static_cast<char16_t>(0xDC00 + (code_point & 0x3FF));
}

// The reserve is only a lower bound, because each byte becomes one to three bytes.
std::string Utf8FromWindows1252(std::string_view text) {
  if (IsAscii(text)) return std::string(text);
  std::string out;
  out.reserve(text.size());
  for (const char c : text) AppendUtf8(out, CodePointOfWindows1252(c));
  return out;
}

// The result is all or nothing: one bad sequence or one unmappable character discards the whole
// text. The loop always ends, since DecodeUtf8 moves pos forward on every success.
std::optional<std::string> Windows1252FromUtf8(std::string_view text) {
  if (IsAscii(text)) return std::string(text);
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) {
    const auto code_point = DecodeUtf8(text, pos);
    if (!code_point) return std::nullopt;
    const auto byte = Windows1252OfCodePoint(*code_point);
    if (!byte) return std::nullopt;
    out += *byte;
  }
  return out;
}

// Every Windows-1252 code point is below 0x10000, so it fits in one UTF-16 unit.
char16_t Utf16FromWindows1252(char c) {
  return CodePointOfWindows1252(c);
}

std::u16string Utf16FromWindows1252(const std::string& text) {
  std::u16string result;
  result.reserve(text.size());
  for (char c : text) result.push_back(Utf16FromWindows1252(c));
  return result;
}

// A lone surrogate unit is in no range and not in the table, so it too becomes "?".
char Windows1252FromUtf16(char16_t c) {
  return Windows1252OfCodePoint(c).value_or('?');
}

// The conversion is unit by unit, so a surrogate pair gives two "?" bytes.
std::string Windows1252FromUtf16(const std::u16string& text) {
  std::string result;
  result.reserve(text.size());
  for (char16_t c : text) result.push_back(Windows1252FromUtf16(c));
  return result;
}

// The same pairs as UpperOf, written as code points: 0xFF goes to 0x178 just as byte 0xFF goes to
// byte 0x9F, whose code point is 0x0178.
char16_t RegistryUpcase(char16_t c) {
  if (c >= u'a' && c <= u'z') return c - 0x20;
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;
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
