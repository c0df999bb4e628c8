#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Every core text is Windows-1252 bytes: its case mapping, blanks and
// letters, and its conversions to the UTF-8 and UTF-16 forms the program
// meets at its edges.
namespace tb {

// --- Case mapping, blanks and letters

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

// --- Unicode code points, UTF-8

// Code points of the bytes 0x80 to 0x9F; the five undefined bytes map to
// the C1 controls of the same number, as the system's table does.
inline constexpr std::array<char16_t, 32> kWindows1252HighCodePoints = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Inline: callers convert byte by byte in their hot loops.
constexpr char16_t CodePointOfWindows1252(char byte) {
  const auto b = static_cast<unsigned char>(byte);
  return b >= 0x80 && b < 0xA0 ? kWindows1252HighCodePoints[b - 0x80] : b;
}

// Empty when Windows-1252 has no byte for the code point; each caller
// decides between refusing and a stand-in.
std::optional<char> Windows1252OfCodePoint(char32_t code_point);

// Whether every byte is below 0x80, which all of these forms spell alike.
bool IsAscii(std::string_view text);

// Decodes one strict UTF-8 sequence at pos (no overlong forms, no
// surrogates, nothing past U+10FFFF) and advances pos past it; empty on a
// malformed sequence, pos then unchanged.
std::optional<char32_t> DecodeUtf8(std::string_view text, std::size_t& pos);

// Code points past U+FFFF become a surrogate pair.
void AppendUtf16(std::u16string& out, char32_t code_point);

std::string Utf8FromWindows1252(std::string_view text);

// Empty when text is not valid UTF-8 or holds a character Windows-1252 has
// no byte for.
std::optional<std::string> Windows1252FromUtf8(std::string_view text);

// --- UTF-16, as the registry keeps its texts

char16_t Utf16FromWindows1252(char c);
std::u16string Utf16FromWindows1252(const std::string& text);

// Characters without a Windows-1252 byte become "?", as the system's own
// conversion does.
char Windows1252FromUtf16(char16_t c);
std::string Windows1252FromUtf16(const std::u16string& text);

// The upper-case form the registry compares names by (Latin letters of the
// Windows-1252 repertoire; anything else is left alone).
char16_t RegistryUpcase(char16_t c);
std::u16string RegistryUpcase(const std::u16string& text);

}  // namespace tb
