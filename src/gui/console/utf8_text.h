#pragma once

#include <string>

namespace tb {

// Windows-1252 text as UTF-8, for terminals.
std::string Utf8FromWindows1252(const std::string& text);

}  // namespace tb
