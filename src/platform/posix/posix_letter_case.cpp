/*
 * Decides whether a folder ignores letter case: it lists the folder, then looks up one of the
 * listed names with the case of each ASCII letter swapped.
 */
#include "platform/posix/posix_letter_case.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <set>

#include "platform/posix/posix_directory.h"
#include "platform/posix/unique_dir.h"

namespace tb::posix {
namespace {

bool IsAsciiLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

std::string SwappedCase(std::string name) {
  for (char& c : name) {
    // XOR with 0x20 flips the case of an ASCII letter, so 'a' (0x61) becomes 'A' (0x41).
    if (IsAsciiLetter(c)) c ^= 0x20;
  }
  return name;
}

}  // namespace

std::optional<bool> ProbeIgnoresCase(const std::string& folder) {
  DirectoryHandle handle = OpenDirectory(folder, AT_FDCWD);
  if (!handle) return std::nullopt;
  const int fd = handle.Get();
  const UniqueDir entries(::fdopendir(fd));
  if (!entries) return std::nullopt;
  // The directory stream now owns the descriptor, and fd stays valid for fstatat below until
  // entries closes it.
  handle.Release();
  std::set<std::string> names;
  while (const dirent* entry = ::readdir(entries.get())) names.insert(entry->d_name);
  for (const std::string& name : names) {
    if (std::none_of(name.begin(), name.end(), IsAsciiLetter)) continue;
    // Both spellings listed: the folder tells them apart.
    const std::string swapped = SwappedCase(name);
    if (names.contains(swapped)) return false;
    struct stat info {};
    // The swapped spelling is not in the listing, so finding it means case is ignored; ENOENT
    // means it is not, and any other error moves on to the next name.
    if (::fstatat(fd, swapped.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) return true;
    if (errno == ENOENT) return false;
  }
  return std::nullopt;
}

}  // namespace tb::posix
