#pragma once

#include <string>
#include <string_view>

// Folder names that Windows-1252 cannot spell (another script, or bytes that
// are not UTF-8 on Linux) still travel through the core, so that a run in
// such a folder renames the right files and its log shows the real path.
// Each system unit without a Windows-1252 form (a UTF-16 unit, or a byte
// that is no part of valid UTF-8, kept as the lone surrogate U+DC00 + byte)
// becomes kPathEscape followed by the unit in four hex digits. The marker is
// a C0 control, which no Windows name may hold; where a system name holds it
// after all, it is escaped too, so a marker in a core text always starts an
// escape and every escape turns back into exactly the units it came from.
// Only the platform layer and the front ends make or read escapes; the rules
// work on bare file names, and a file whose own name has no Windows-1252
// form is left out of the search, so they never meet one.
namespace tb {

inline constexpr char kPathEscape = '\x1A';

inline bool HasPathEscape(std::string_view text) {
  return text.find(kPathEscape) != std::string_view::npos;
}

// The core form of a system text in UTF-8 (or not quite UTF-8), and back.
std::string CoreTextOfUtf8(std::string_view bytes);
std::string Utf8OfCoreText(std::string_view text);

// The core form of a system text in UTF-16 (paired or not), and back.
std::string CoreTextOfUtf16(std::u16string_view units);
std::u16string Utf16OfCoreText(std::string_view text);

}  // namespace tb
