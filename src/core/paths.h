#pragma once

#include <string>

// Path texts as the core sees them, for the separator of the platform
// ('/' on Linux, '\\' on Windows, where ':' also ends a directory part and a
// drive root "C:\" keeps its separator).
namespace tb {

// Where the name starts: after the last separator (on Windows also after
// ':'), 0 when there is none.
std::size_t FileNameStart(const std::string& path, char separator);

// Everything up to and including the last separator ("" when there is none).
std::string DirectoryPart(const std::string& path, char separator);

// Everything after the last separator.
std::string FileNamePart(const std::string& path, char separator);

// A directory part (ending in its separator, or empty) followed by a name,
// built in one allocation: the batch makes one path per found file.
std::string JoinPath(const std::string& directory, const std::string& name);

// Drops one trailing separator, except from the root itself and a drive root.
std::string TrimTrailingBackslash(const std::string& dir, char separator);

// Whether name names an entry of a directory and nothing else: not empty,
// not "." or "..", and without a separator (on Windows also without '/' or
// ':'), so a rename to it stays within the directory.
bool IsBareName(const std::string& name, char separator);

// Whether name can be one folder exactly as spelled on the platform of
// separator, so that a folder made under it is found again under it: a bare
// name without NUL; on Windows also no trailing dot or blank (the system
// drops them), no reserved character (<>:"/\|?*) or control character, and
// no device name (CON, PRN, AUX, NUL, COM1-9, LPT1-9, also with superscript
// digits) in any case, with or without an extension.
bool IsValidFolderName(const std::string& name, char separator);

// Whether path lies inside folder, a full path ending in its separator
// ("/m/", "C:\M\", "\\server\share\"): it begins with folder (on Windows
// without regard to case) and the rest is bare names joined by the separator.
bool IsInsideFolder(const std::string& path, const std::string& folder, char separator);

}  // namespace tb
