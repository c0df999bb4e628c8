/*
 * Implements Windows-1252 case mapping through two 256-entry tables built at compile time from
 * UpperOf and LowerOf. The trimming, letter test and case-blind comparison all rest on UpperChar,
 * LowerChar or IsBlank.
 */
#include "rename/ansi_text.h"

#include <algorithm>
#include <array>

namespace tb {
namespace {

// Covers a to z and the accented lower-case block 0xE0 to 0xFE, skipping 0xF7, which has no case.
constexpr bool IsNearLower(unsigned char b) {
  return (b >= 'a' && b <= 'z') || (b >= 0xE0 && b <= 0xFE && b != 0xF7);
}

constexpr bool IsNearUpper(unsigned char b) {
  return (b >= 'A' && b <= 'Z') || (b >= 0xC0 && b <= 0xDE && b != 0xD7);
}

constexpr unsigned char UpperOf(unsigned char b) {
  // Partners in the near blocks lie 0x20 apart, so 'a' (0x61) gives 'A' (0x41).
  if (IsNearLower(b)) return b - 0x20;
  // š œ ž and ÿ have their partners elsewhere in the code page.
  if (b == 0x9A || b == 0x9C || b == 0x9E) return b - 0x10;
  // ÿ (0xFF) and its capital (0x9F) are the one pair that is not 0x10 or 0x20 apart.
  if (b == 0xFF) return 0x9F;
  return b;
}

constexpr unsigned char LowerOf(unsigned char b) {
  if (IsNearUpper(b)) return b + 0x20;
  if (b == 0x8A || b == 0x8C || b == 0x8E) return b + 0x10;
  if (b == 0x9F) return 0xFF;
  return b;
}

// Whole names go through these mappings many times per file: look them up.
template <unsigned char (*Map)(unsigned char)>
constexpr std::array<char, 256> CaseTable() {
  std::array<char, 256> table{};
  // The counter is an int: an unsigned char counter could never reach 256, so the loop would not
  // end.
  for (int b = 0; b < 256; ++b) {
    table[b] = static_cast<char>(Map(static_cast<unsigned char>(b)));
  }
  return table;
}

constexpr std::array<char, 256> kUpper = CaseTable<UpperOf>();
constexpr std::array<char, 256> kLower = CaseTable<LowerOf>();

}  // namespace

char UpperChar(char c) {
  return kUpper[static_cast<unsigned char>(c)];
}

char LowerChar(char c) {
  return kLower[static_cast<unsigned char>(c)];
}

std::string UpperCase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), UpperChar);
  return text;
}

std::string LowerCase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), LowerChar);
  return text;
}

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

bool IsLetterOrDigit(char c) {
  const auto b = static_cast<unsigned char>(c);
  // A character counts as a letter when either case mapping changes it.
  if ((b >= '0' && b <= '9') || LowerChar(c) != c || UpperChar(c) != c) return true;
  // Letters without a case partner: ƒ ª µ º ß.
  return b == 0x83 || b == 0xAA || b == 0xB5 || b == 0xBA || b == 0xDF;
}

bool EqualsIgnoreCase(const std::string& a, const std::string& b) {
  // Sizes are compared first, so std::equal never reads past the end of b.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return UpperChar(x) == UpperChar(y);
         });
}

}  // namespace tb
