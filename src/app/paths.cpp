/*
 * Splits paths into a directory part and a file name part, and checks bare names, using a
 * separator passed in by the caller. A backslash separator selects Windows rules: a colon then
 * also ends a directory part, and a drive root keeps its trailing backslash.
 */
#include "app/paths.h"

namespace tb {
namespace {

bool IsWindows(char separator) {
  return separator == '\\';
}

// The characters after which a directory part ends.
std::string DirectoryEnds(char separator) {
  return IsWindows(separator) ? std::string("\\:") : std::string(1, separator);
}

// Returns the index just after the last directory end, or 0 when there is none. For example,
// "C:a.txt" with '\\' gives 2, so the directory part is "C:" and the file name is "a.txt".
std::size_t FileNameStart(const std::string& path, char separator) {
  const std::size_t last = path.find_last_of(DirectoryEnds(separator));
  return last == std::string::npos ? 0 : last + 1;
}

}  // namespace

std::string DirectoryPart(const std::string& path, char separator) {
  return path.substr(0, FileNameStart(path, separator));
}

std::string FileNamePart(const std::string& path, char separator) {
  return path.substr(FileNameStart(path, separator));
}

// Leaves a lone separator and a Windows drive root such as "C:\" unchanged.
std::string TrimTrailingBackslash(const std::string& dir, char separator) {
  if (dir.empty() || dir == std::string(1, separator) || dir.back() != separator) return dir;
  const bool drive_root = IsWindows(separator) && dir.size() == 3 && dir[1] == ':';
  return drive_root ? dir : dir.substr(0, dir.size() - 1);
}

bool IsBareName(const std::string& name, char separator) {
  // Rejects an empty name, "." and "..".
  if (name.empty() || name == "." || name == "..") return false;
  const std::string forbidden = IsWindows(separator) ? "\\/:" : std::string(1, separator);
  return name.find_first_of(forbidden) == std::string::npos;
}

}  // namespace tb
