#pragma once

#include <optional>
#include <string>

namespace tb::win32 {

// The core's Windows-1252 texts to and from the wide strings of the W calls.
std::wstring ToWide(const std::string& text);

// Empty when text holds a character that Windows-1252 cannot represent: a
// name like that is never approximated, since the approximation would name
// another file.
std::optional<std::string> FromWide(const std::wstring& text);

// Unrepresentable characters become "?", never a look-alike letter; for
// system texts that name no file.
std::string FromWideLossy(const std::wstring& text);

// A path (or a text that may hold one) to and from the core's form: what
// Windows-1252 cannot spell travels as a path escape (core/path_escape.h),
// so the path names exactly the file it named.
std::wstring ToWidePath(const std::string& text);
std::string FromWidePath(const std::wstring& text);

}  // namespace tb::win32
