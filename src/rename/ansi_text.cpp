#include "rename/ansi_text.h"

#include <algorithm>

namespace tb {
namespace {

unsigned char Byte(char c) {
  return static_cast<unsigned char>(c);
}

bool IsNearLower(unsigned char b) {
  return (b >= 'a' && b <= 'z') || (b >= 0xE0 && b <= 0xFE && b != 0xF7);
}

bool IsNearUpper(unsigned char b) {
  return (b >= 'A' && b <= 'Z') || (b >= 0xC0 && b <= 0xDE && b != 0xD7);
}

}  // namespace

char UpperChar(char c) {
  const unsigned char b = Byte(c);
  if (IsNearLower(b)) return static_cast<char>(b - 0x20);
  // š œ ž and ÿ have their partners elsewhere in the code page.
  if (b == 0x9A || b == 0x9C || b == 0x9E) return static_cast<char>(b - 0x10);
  if (b == 0xFF) return static_cast<char>(0x9F);
  return c;
}

char LowerChar(char c) {
  const unsigned char b = Byte(c);
  if (IsNearUpper(b)) return static_cast<char>(b + 0x20);
  if (b == 0x9F) return static_cast<char>(0xFF);
  if (b == 0x8A || b == 0x8C || b == 0x8E) return static_cast<char>(b + 0x10);
  return c;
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
  const unsigned char b = Byte(c);
  if ((b >= '0' && b <= '9') || LowerChar(c) != c || UpperChar(c) != c) return true;
  // Letters without a case partner: ƒ ª µ º ß.
  return b == 0x83 || b == 0xAA || b == 0xB5 || b == 0xBA || b == 0xDF;
}

bool EqualsIgnoreCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return UpperChar(x) == UpperChar(y);
         });
}

}  // namespace tb
