#include "core/paths.h"

#include "core/windows1252.h"

namespace tb {
namespace {

bool IsWindows(char separator) {
  return separator == '\\';
}

bool IsFullPath(const std::string& path, char separator) {
  if (!IsWindows(separator)) return path.starts_with('/');
  const char letter = path.empty() ? '\0' : path[0];
  const bool drive = path.size() >= 3 && path[1] == ':' && path[2] == '\\' &&
                     ((letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z'));
  return drive || path.starts_with("\\\\");
}

}  // namespace

std::size_t FileNameStart(const std::string& path, char separator) {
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

bool IsInsideFolder(const std::string& path, const std::string& folder, char separator) {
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
