#pragma once

#include <string>

namespace tb::posix {

// Whether a Windows-1252 file name matches a directory mask as the Windows
// enumeration would: "*" any run, "?" one character, letter case ignored, and
// a mask ending in ".*" also matching the name without an extension ("*.*"
// matches every name).
bool MaskMatches(const std::string& mask, const std::string& name);

}  // namespace tb::posix
