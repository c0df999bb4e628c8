#include "config/windows1252.h"

#include <array>

namespace tb {
namespace {

// Code points of the bytes 0x80 to 0x9F; the five undefined bytes map to
// the C1 controls of the same number, as the system's table does.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

}  // namespace

char16_t Utf16FromWindows1252(char c) {
  const auto byte = static_cast<unsigned char>(c);
  if (byte >= 0x80 && byte <= 0x9F) return kHighControls[byte - 0x80];
  return byte;
}

std::u16string Utf16FromWindows1252(const std::string& text) {
  std::u16string result;
  result.reserve(text.size());
  for (char c : text) result.push_back(Utf16FromWindows1252(c));
  return result;
}

char Windows1252FromUtf16(char16_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
  for (std::size_t i = 0; i < kHighControls.size(); ++i) {
    if (kHighControls[i] == c) return static_cast<char>(0x80 + i);
  }
  return '?';
}

std::string Windows1252FromUtf16(const std::u16string& text) {
  std::string result;
  result.reserve(text.size());
  for (char16_t c : text) result.push_back(Windows1252FromUtf16(c));
  return result;
}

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
