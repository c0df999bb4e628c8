#include "platform/posix/posix_file_rename.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace tb::posix {

int MoveNoReplace(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  const int code = errno;
  return code == EINVAL || code == ENOSYS ? MoveNoReplaceWithoutFlag(from, to) : code;
}

int MoveNoReplaceWithoutFlag(const std::string& from, const std::string& to) {
  if (::link(from.c_str(), to.c_str()) == 0) {
    if (::unlink(from.c_str()) == 0) return 0;
    const int code = errno;
    ::unlink(to.c_str());
    return code;
  }
  const int code = errno;
  if (code != EPERM && code != EOPNOTSUPP && code != ENOSYS && code != EMLINK) return code;
  // Without hard links a file created between these two calls could still be
  // replaced; the window is as small as this file system allows.
  struct stat info {};
  if (::lstat(to.c_str(), &info) == 0) return EEXIST;
  if (errno != ENOENT) return errno;
  return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

bool IsSameEntry(const std::string& from, const std::string& to) {
  struct stat source {
  }, target{};
  if (::lstat(from.c_str(), &source) != 0 || ::lstat(to.c_str(), &target) != 0) return false;
  if (source.st_dev == target.st_dev && source.st_ino == target.st_ino) return true;
  const std::size_t slash = to.rfind('/');
  const std::string directory = slash == std::string::npos ? "." : to.substr(0, slash + 1);
  const std::string name = to.substr(slash == std::string::npos ? 0 : slash + 1);
  DIR* entries = ::opendir(directory.c_str());
  if (!entries) return false;
  bool listed = false;
  while (const dirent* entry = ::readdir(entries)) {
    if (name == entry->d_name) listed = true;
  }
  ::closedir(entries);
  return !listed;
}

int MoveChangingCase(const std::string& from, const std::string& to) {
  static unsigned counter = 0;
  const std::size_t slash = from.rfind('/');
  const std::string directory = slash == std::string::npos ? "" : from.substr(0, slash + 1);
  const std::string temporary =
      directory + ".tb-rename-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
  if (const int code = MoveNoReplace(from, temporary)) return code;
  if (const int code = MoveNoReplace(temporary, to)) {
    MoveNoReplace(temporary, from);
    return code;
  }
  return 0;
}

}  // namespace tb::posix
