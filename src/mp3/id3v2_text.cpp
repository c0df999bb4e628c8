#include "mp3/id3v2_text.h"

#include <cstdint>

#include "core/windows1252.h"

namespace tb {
namespace {

enum Encoding : unsigned char { kLatin1 = 0, kUtf16WithBom = 1, kUtf16BigEndian = 2, kUtf8 = 3 };

// The first non-empty value of text, split at terminators of unit bytes
// that start on a multiple of unit.
std::string_view FirstValue(std::string_view text, std::size_t unit) {
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = start;
    while (end + unit <= text.size() &&
           text.substr(end, unit).find_first_not_of('\0') != std::string_view::npos) {
      end += unit;
    }
    // A last odd byte of a UTF-16 text belongs to no character and is left out.
    if (end > start) return text.substr(start, end - start);
    start = end + unit;
  }
  return {};
}

std::optional<std::string> FromLatin1(std::string_view value) {
  std::string out;
  for (const char c : value) {
    const auto byte = Windows1252OfCodePoint(static_cast<unsigned char>(c));
    if (!byte) return std::nullopt;
    out += *byte;
  }
  return out;
}

std::optional<std::string> FromUtf16(std::string_view value, bool big_endian) {
  std::string out;
  for (std::size_t i = 0; i + 1 < value.size(); i += 2) {
    const auto first = static_cast<unsigned char>(value[i]);
    const auto second = static_cast<unsigned char>(value[i + 1]);
    const char16_t unit = big_endian ? (first << 8 | second) : (second << 8 | first);
    // Surrogates only ever spell characters far beyond Windows-1252.
    if (unit >= 0xD800 && unit <= 0xDFFF) return std::nullopt;
    const auto byte = Windows1252OfCodePoint(unit);
    if (!byte) return std::nullopt;
    out += *byte;
  }
  return out;
}

std::optional<std::string> FromUtf16WithBom(std::string_view value) {
  // Nothing but terminators is an empty text, as in the other encodings.
  if (value.empty()) return std::string();
  if (value.size() < 2) return std::nullopt;
  if (value.substr(0, 2) == "\xFF\xFE") return FromUtf16(value.substr(2), false);
  if (value.substr(0, 2) == "\xFE\xFF") return FromUtf16(value.substr(2), true);
  return std::nullopt;
}

}  // namespace

std::optional<std::string> Id3v2TextValue(std::string_view frame_data) {
  if (frame_data.empty()) return std::nullopt;
  const auto encoding = static_cast<unsigned char>(frame_data[0]);
  const std::string_view text = frame_data.substr(1);
  // No text at all is an empty one, whatever its encoding byte says.
  if (text.empty()) return std::string();
  switch (encoding) {
    case kLatin1:
      return FromLatin1(FirstValue(text, 1));
    case kUtf16WithBom:
      return FromUtf16WithBom(FirstValue(text, 2));
    case kUtf16BigEndian:
      return FromUtf16(FirstValue(text, 2), true);
    case kUtf8:
      return Windows1252FromUtf8(FirstValue(text, 1));
    default:
      return std::nullopt;
  }
}

}  // namespace tb
