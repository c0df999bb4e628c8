#pragma once

#include <string>

namespace tb::win32 {

// Whether a long file name matches a mask: "*" any run, "?" exactly one
// character, letter case ignored, and a mask ending in ".*" also matching the
// name without an extension. The system's own matching also accepts names
// through their short alias ("u.mp3x" as "U~1.MP3") and lets a final "?"
// match nothing; those extra names are not what the mask asks for.
bool MaskMatches(const std::wstring& mask, const std::wstring& name);

}  // namespace tb::win32
