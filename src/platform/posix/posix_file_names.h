#pragma once

#include <optional>
#include <string>
#include <string_view>

// File names on disk are UTF-8; the core works in Windows-1252. Both
// directions are exact: a name that has no exact counterpart is refused.
namespace tb::posix {

// Whether every byte is below 0x80, which both encodings spell alike.
bool IsAscii(std::string_view text);

// Always possible. The five bytes that Windows-1252 leaves undefined map to
// the control characters of the same value, as Windows itself maps them.
std::string Utf8FromCp1252(std::string_view text);

// Empty when text is not valid UTF-8 or holds a character outside Windows-1252.
std::optional<std::string> Cp1252FromUtf8(std::string_view text);

}  // namespace tb::posix
