#pragma once

#include <string>

// Text basics of the Windows-1252 code page, which every core text uses.
namespace tb {

// The code page's own case mapping; characters without a partner stay.
char UpperChar(char c);
char LowerChar(char c);
std::string UpperCase(std::string text);
std::string LowerCase(std::string text);

// Codes 0 to 32 count as blanks for trimming.
inline bool IsBlank(char c) {
  return static_cast<unsigned char>(c) <= 32;
}
std::string Trim(const std::string& text);
std::string TrimLeft(const std::string& text);

// Digits and the code page's letters (accented ones included).
bool IsLetterOrDigit(char c);

bool EqualsIgnoreCase(const std::string& a, const std::string& b);

}  // namespace tb
