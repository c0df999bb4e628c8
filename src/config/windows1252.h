#pragma once

#include <string>

// Windows-1252 bytes to and from UTF-16, for registry texts, which the
// registry keeps in UTF-16 while the core speaks Windows-1252.
namespace tb {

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
