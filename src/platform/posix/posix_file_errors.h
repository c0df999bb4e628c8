#pragma once

#include <string>

namespace tb::posix {

// The system's text for errno code, untranslated: a localized one would not
// be Windows-1252. "error <code>" for a code the system does not know.
std::string SystemErrorText(int code);

// Raises IoError for errno code: "<what>: <system text>". Running out of
// memory or file handles is marked as out of resources.
[[noreturn]] void ThrowIoError(int code, const std::string& what);

// Raises IoError with a text of our own where the system gives none.
[[noreturn]] void ThrowIoError(int code, const std::string& what, const std::string& reason);

}  // namespace tb::posix
