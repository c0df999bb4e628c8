/*
 * Walks UTF-8 text with one validator, SequenceLength, that all four public functions share: a
 * well-formed sequence is taken whole, any other byte alone. The functions differ only in what
 * they do with each step: escape it, count it, reject it or pass it through.
 */
#include "core/shown_text.h"

#include <cstdio>

namespace tb {
namespace {

// The length of the well-formed UTF-8 sequence starting at text[at], or 0
// when that byte starts none.
std::size_t SequenceLength(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  // For E0, ED, F0 and F4 the allowed second byte narrows; lead bytes C0, C1 and F5 to FF start no
  // sequence, as they could only give overlong forms or values beyond U+10FFFF.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // no overlong form
    if (lead == 0xED) high = 0x9F;  // no surrogate
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;  // nothing beyond U+10FFFF
  } else {
    return 0;
  }
  // A sequence cut off by the end of the text is invalid, so its lead byte is taken alone.
  if (at + length > text.size()) return 0;
  // Example: E0 80 80 fails here, as 80 is below the A0 allowed after E0.
  if (byte(at + 1) < low || byte(at + 1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (byte(at + i) < 0x80 || byte(at + i) > 0xBF) return 0;
  }
  return length;
}

std::string Hex(const char* format, unsigned value) {
  char text[8];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

std::string ControlEscape(unsigned char c) {
  switch (c) {
    case 0x1B:
      return "\\e";
    case '\r':
      return "\\r";
    case '\n':
      return "\\n";
    case '\t':
      return "\\t";
    default:
      return Hex("\\x%02X", c);
  }
}

}  // namespace

std::string TerminalText(std::string_view utf8) {
  std::string shown;
  shown.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    const std::size_t length = SequenceLength(utf8, i);
    if (c < 0x20 || c == 0x7F) {
      shown += ControlEscape(c);
    } else if (c == 0xC2 && length == 2 && static_cast<unsigned char>(utf8[i + 1]) < 0xA0) {
      shown += Hex("\\u%04X", static_cast<unsigned char>(utf8[i + 1]));
    } else {
      // Bytes outside a valid sequence pass through one at a time, unescaped.
      shown.append(utf8.substr(i, length == 0 ? 1 : length));
    }
    i += length == 0 ? 1 : length;
  }
  return shown;
}

std::size_t CharacterCount(std::string_view utf8) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < utf8.size(); ++count) {
    const std::size_t length = SequenceLength(utf8, i);
    i += length == 0 ? 1 : length;
  }
  return count;
}

bool IsValidUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = SequenceLength(text, i);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

std::string EscapeInvalidUtf8(std::string_view text) {
  std::string valid;
  valid.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = SequenceLength(text, i);
    if (length == 0) {
      valid += Hex("\\x%02X", static_cast<unsigned char>(text[i]));
      ++i;
    } else {
      valid.append(text.substr(i, length));
      i += length;
    }
  }
  return valid;
}

}  // namespace tb
