/*
 * Path helpers whose rules switch on the separator. A backslash selects Windows rules: drive
 * letters, paths starting with two backslashes, a colon ending the folder part, prefixes compared
 * without case, reserved characters and device names. Any other separator selects plain rules,
 * where only that character divides a path.
 */
#include "core/paths.h"

#include <string_view>

#include "core/windows1252.h"

namespace tb {
namespace {

bool IsWindows(char separator) {
  return separator == '\\';
}

bool IsFullPath(const std::string& path, char separator) {
  // On Windows a full path is a drive letter with a colon and backslash, as C:\, or starts with
  // two backslashes; C:foo is not full.
  if (!IsWindows(separator)) return path.starts_with('/');
  const char letter = path.empty() ? '\0' : path[0];
  const bool drive = path.size() >= 3 && path[1] == ':' && path[2] == '\\' &&
                     ((letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z'));
  return drive || path.starts_with("\\\\");
}

// The names Windows opens as devices in every folder. The superscript
// digits are Windows-1252's.
constexpr std::string_view kDeviceNames[] = {
    "CON",  "PRN",  "AUX",     "NUL",     "COM1",    "COM2",    "COM3",    "COM4",   "COM5", "COM6",
    "COM7", "COM8", "COM9",    "LPT1",    "LPT2",    "LPT3",    "LPT4",    "LPT5",   "LPT6", "LPT7",
    "LPT8", "LPT9", "COM\xB9", "COM\xB2", "COM\xB3", "LPT\xB9", "LPT\xB2", "LPT\xB3"};

// A device name stays one with an extension and with blanks before it.
bool IsDeviceName(const std::string& name) {
  // Everything from the first dot is dropped and trailing blanks are trimmed, so nul.txt and CON
  // .log both match; a name without a dot is taken whole.
  std::string base = name.substr(0, name.find('.'));
  while (!base.empty() && base.back() == ' ') base.pop_back();
  for (const std::string_view device : kDeviceNames) {
    if (EqualsIgnoreCase(base, std::string(device))) return true;
  }
  return false;
}

bool HasCharacterWindowsReserves(const std::string& name) {
  for (const char c : name) {
    // Control characters below 0x20 count as reserved, as do the listed punctuation marks.
    if (static_cast<unsigned char>(c) < 0x20) return true;
  }
  return name.find_first_of("<>:\"/\\|?*") != std::string::npos;
}

}  // namespace

std::size_t FileNameStart(const std::string& path, char separator) {
  // On Windows a colon also ends the folder part, so C:a.txt gives the name a.txt; with no
  // separator the whole path is the name.
  const std::size_t last = IsWindows(separator) ? path.find_last_of("\\:") : path.rfind(separator);
  return last == std::string::npos ? 0 : last + 1;
}

std::string DirectoryPart(const std::string& path, char separator) {
  return path.substr(0, FileNameStart(path, separator));
}

std::string FileNamePart(const std::string& path, char separator) {
  return path.substr(FileNameStart(path, separator));
}

std::string JoinPath(const std::string& directory, const std::string& name) {
  std::string path;
  path.reserve(directory.size() + name.size());
  path.append(directory).append(name);
  return path;
}

std::string TrimTrailingBackslash(const std::string& dir, char separator) {
  if (dir.empty() || dir == std::string(1, separator) || dir.back() != separator) return dir;
  const bool drive_root = IsWindows(separator) && dir.size() == 3 && dir[1] == ':';
  return drive_root ? dir : dir.substr(0, dir.size() - 1);
}

bool IsBareName(const std::string& name, char separator) {
  if (name.empty() || name == "." || name == "..") return false;
  const std::size_t found =
      IsWindows(separator) ? name.find_first_of("\\/:") : name.find(separator);
  return found == std::string::npos;
}

bool IsValidFolderName(const std::string& name, char separator) {
  if (!IsBareName(name, separator) || name.find('\0') != std::string::npos) return false;
  if (!IsWindows(separator)) return true;
  // Windows also refuses names ending in a dot or a blank: "a." and "a " fail, while a.b passes.
  return !name.ends_with('.') && !name.ends_with(' ') && !HasCharacterWindowsReserves(name) &&
         !IsDeviceName(name);
}

bool IsInsideFolder(const std::string& path, const std::string& folder, char separator) {
  // The folder must be full and end in its separator, and path must be strictly longer, so a
  // folder is never inside itself.
  if (!IsFullPath(folder, separator) || !folder.ends_with(separator) ||
      path.size() <= folder.size()) {
    return false;
  }
  const std::string head = path.substr(0, folder.size());
  if (IsWindows(separator) ? UpperCase(head) != UpperCase(folder) : head != folder) return false;
  for (std::size_t start = folder.size();;) {
    const std::size_t end = path.find(separator, start);
    if (!IsBareName(path.substr(start, end - start), separator)) return false;
    if (end == std::string::npos) return true;
    start = end + 1;
  }
}

}  // namespace tb
