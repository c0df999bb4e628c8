#include "platform/posix/posix_working_directory.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/posix/posix_directory.h"

namespace tb::posix {
namespace {

// What the last change through this unit left, and which directory that is:
// a change by anyone else shows as another device or inode.
struct Known {
  std::string path;
  dev_t device = 0;
  ino_t inode = 0;
};

Known known;

bool IsStillCurrent(const Known& entry) {
  struct stat info {};
  return !entry.path.empty() && ::stat(".", &info) == 0 && info.st_dev == entry.device &&
         info.st_ino == entry.inode;
}

void Remember(std::string path, int directory_fd) {
  struct stat info {};
  if (::fstat(directory_fd, &info) != 0) path.clear();
  known = {std::move(path), info.st_dev, info.st_ino};
}

int ReadFromSystem(std::string& directory) {
  std::string buffer(256, '\0');
  while (!::getcwd(buffer.data(), buffer.size())) {
    if (errno != ERANGE) return errno;
    buffer.resize(buffer.size() * 2);
  }
  buffer.resize(buffer.find('\0'));
  directory = std::move(buffer);
  return 0;
}

bool IsPlainName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

}  // namespace

int ReadWorkingDirectory(std::string& directory) {
  if (IsStillCurrent(known)) {
    directory = known.path;
    return 0;
  }
  if (const int code = ReadFromSystem(directory)) return code;
  const DirectoryHandle current = OpenDirectory(".", AT_FDCWD);
  if (current) Remember(directory, current.Get());
  return 0;
}

int ChangeWorkingDirectory(const std::string& dir) {
  const bool was_known = IsStillCurrent(known);
  // A sub-directory is entered by name only when it is no link, which keeps
  // the path physical, as getcwd gives it.
  DirectoryHandle target;
  const bool plain_name = IsPlainName(dir);
  if (plain_name) {
    target = DirectoryHandle(
        ::openat(AT_FDCWD, dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  } else {
    target = OpenDirectory(dir, AT_FDCWD);
  }
  if (!target) return errno;
  const bool extends_path = was_known && plain_name;
  if (::fchdir(target.Get()) != 0) return errno;
  if (extends_path) {
    Remember(known.path + (known.path == "/" ? "" : "/") + dir, target.Get());
  } else if (was_known && dir == ".." && known.path != "/") {
    const std::size_t slash = known.path.rfind('/');
    Remember(slash == 0 ? "/" : known.path.substr(0, slash), target.Get());
  } else {
    known.path.clear();
  }
  return 0;
}

int EnterDirectoryHandle(int directory_fd, const std::string& path) {
  if (::fchdir(directory_fd) != 0) return errno;
  Remember(path, directory_fd);
  return 0;
}

}  // namespace tb::posix
