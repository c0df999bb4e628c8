/*
 * Converts between system path text (UTF-8 bytes or UTF-16 units) and the core's one-byte text.
 * Each character with a Windows-1252 byte stays that byte, and every other unit becomes
 * kPathEscape plus four hex digits. Invalid UTF-8 bytes are kept as U+DC00 plus the byte, and code
 * points above U+FFFF split into two surrogate escapes, so both system forms share one escape
 * alphabet.
 */
#include "core/path_escape.h"

#include <optional>

#include "core/windows1252.h"

namespace tb {
namespace {

constexpr std::size_t kEscapeSize = 5;
constexpr char16_t kRawByteBase = 0xDC00;

// Writes the marker, then the unit as four upper-case hex digits, most significant first: the raw
// byte 0xFF, kept as 0xDCFF, becomes the marker followed by DCFF.
void AppendEscape(std::string& out, char16_t unit) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  out.push_back(kPathEscape);
  for (int shift = 12; shift >= 0; shift -= 4) out.push_back(kDigits[unit >> shift & 0xF]);
}

std::optional<int> HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return std::nullopt;
}

// The unit of the escape starting at pos, if one does.
std::optional<char16_t> EscapeAt(std::string_view text, std::size_t pos) {
  // An escape needs the marker and four more characters; a marker too near the end, or followed by
  // a non-hex character, is no escape, and callers then take it as an ordinary byte.
  if (text[pos] != kPathEscape || text.size() - pos < kEscapeSize) return std::nullopt;
  unsigned unit = 0;
  for (std::size_t i = 1; i < kEscapeSize; ++i) {
    const auto digit = HexValue(text[pos + i]);
    if (!digit) return std::nullopt;
    unit = unit << 4 | static_cast<unsigned>(*digit);
  }
  return static_cast<char16_t>(unit);
}

// The byte that stands for code_point in a core text, unless it needs an escape.
std::optional<char> PlainByteOf(char32_t code_point) {
  // The marker's own code point is always escaped, so any marker in a core text starts an escape.
  if (code_point == static_cast<unsigned char>(kPathEscape)) return std::nullopt;
  return Windows1252OfCodePoint(code_point);
}

bool IsHighSurrogate(char32_t unit) {
  return unit >= 0xD800 && unit < 0xDC00;
}

bool IsLowSurrogate(char32_t unit) {
  return unit >= 0xDC00 && unit < 0xE000;
}

// Lone surrogates get the same three-byte form as other code points.
void AppendUtf8(std::string& out, char32_t code_point) {
  if (code_point < 0x80) {
    out.push_back(static_cast<char>(code_point));
  } else if (code_point < 0x800) {
    out.push_back(static_cast<char>(0xC0 | code_point >> 6));
    out.push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
  } else if (code_point < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | code_point >> 12));
    out.push_back(static_cast<char>(0x80 | (code_point >> 6 & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | code_point >> 18));
    out.push_back(static_cast<char>(0x80 | (code_point >> 12 & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code_point >> 6 & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
  }
}

}  // namespace

std::string CoreTextOfUtf8(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size());
  std::u16string units;
  for (std::size_t pos = 0; pos < bytes.size();) {
    const std::optional<char32_t> code_point = DecodeUtf8(bytes, pos);
    if (!code_point) {
      // A byte that begins no valid UTF-8 sequence is kept as one escape of kRawByteBase plus the
      // byte, and only that one byte is skipped.
      AppendEscape(text,
                   static_cast<char16_t>(kRawByteBase + static_cast<unsigned char>(bytes[pos])));
      ++pos;
      continue;
    }
    if (const auto plain = PlainByteOf(*code_point)) {
      text.push_back(*plain);
      continue;
    }
    // Code points above U+FFFF give two units, so each becomes a pair of escapes.
    units.clear();
    AppendUtf16(units, *code_point);
    for (char16_t unit : units) AppendEscape(text, unit);
  }
  return text;
}

std::string Utf8OfCoreText(std::string_view text) {
  // Nearly every path: no escape, each byte its own character.
  if (!HasPathEscape(text)) return Utf8FromWindows1252(text);
  std::string bytes;
  bytes.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) {
    const std::optional<char16_t> unit = EscapeAt(text, pos);
    if (!unit) {
      AppendUtf8(bytes, CodePointOfWindows1252(text[pos]));
      ++pos;
      continue;
    }
    pos += kEscapeSize;
    // A high-surrogate escape directly followed by a low one rejoins: D83D then DE00 gives 0x10000
    // + (0x3D << 10) + 0x200 = 0x1F600.
    if (IsHighSurrogate(*unit) && pos < text.size()) {
      const std::optional<char16_t> low = EscapeAt(text, pos);
      if (low && IsLowSurrogate(*low)) {
        pos += kEscapeSize;
        AppendUtf8(bytes, 0x10000 + ((char32_t{*unit} - 0xD800) << 10) + (*low - 0xDC00));
        continue;
      }
    }
    // Only DC80 to DCFF turn back into raw bytes; any other unit, a lone surrogate included, is
    // written in its UTF-8 form.
    if (*unit >= kRawByteBase + 0x80 && *unit <= kRawByteBase + 0xFF) {
      bytes.push_back(static_cast<char>(*unit - kRawByteBase));
    } else {
      AppendUtf8(bytes, *unit);
    }
  }
  return bytes;
}

std::string CoreTextOfUtf16(std::u16string_view units) {
  std::string text;
  text.reserve(units.size());
  for (char16_t unit : units) {
    // Surrogates are escaped one unit at a time, paired or not, so Utf16OfCoreText gets back
    // exactly the same units.
    const std::optional<char> plain =
        IsHighSurrogate(unit) || IsLowSurrogate(unit) ? std::nullopt : PlainByteOf(unit);
    if (plain) {
      text.push_back(*plain);
    } else {
      AppendEscape(text, unit);
    }
  }
  return text;
}

std::u16string Utf16OfCoreText(std::string_view text) {
  std::u16string units;
  units.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) {
    // Each escape yields its unit as is, with no pairing; every other byte maps through
    // Windows-1252.
    if (const std::optional<char16_t> unit = EscapeAt(text, pos)) {
      units.push_back(*unit);
      pos += kEscapeSize;
    } else {
      units.push_back(Utf16FromWindows1252(text[pos]));
      ++pos;
    }
  }
  return units;
}

}  // namespace tb
