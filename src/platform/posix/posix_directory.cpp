/*
 * Opens directories as descriptors and locks them. OpenDirectory tries the whole path first and
 * walks it in pieces below PATH_MAX only when the name is too long. OpenDirectoryBelow walks a
 * relative path one component at a time without following links. FolderLock holds an flock on a
 * directory descriptor for as long as the object lives.
 */
#include "platform/posix/posix_directory.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace tb::posix {
namespace {

constexpr int kDirectoryFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

}  // namespace

DirectoryHandle OpenDirectory(const std::string& dir, int at) {
  DirectoryHandle whole(::openat(at, dir.c_str(), kDirectoryFlags));
  // Only a too-long name starts the piece walk; any other failure is returned as it is, with errno
  // set.
  if (whole || errno != ENAMETOOLONG) return whole;
  // Pieces that end at a separator and stay below PATH_MAX, each opened
  // relative to the one before.
  DirectoryHandle current;
  std::size_t start = 0;
  // An absolute path starts from an opened "/", and a relative one starts from at.
  if (dir.front() == '/') {
    current = DirectoryHandle(::open("/", kDirectoryFlags));
    if (!current) return current;
    start = 1;
  }
  while (start < dir.size()) {
    if (dir[start] == '/') {
      ++start;
      continue;
    }
    std::size_t end = dir.size();
    if (end - start >= PATH_MAX) {
      // The piece ends at the last separator within PATH_MAX - 1 characters of start; a single
      // component longer than that fails with ENAMETOOLONG.
      end = dir.rfind('/', start + PATH_MAX - 1);
      if (end == std::string::npos || end < start) {
        errno = ENAMETOOLONG;
        return DirectoryHandle();
      }
    }
    const std::string piece = dir.substr(start, end - start);
    // In a relative path, current is still invalid before the first piece, so the first piece
    // opens relative to at.
    DirectoryHandle next(::openat(current ? current.Get() : at, piece.c_str(), kDirectoryFlags));
    if (!next) return next;
    current = std::move(next);
    start = end + 1;
  }
  return current;
}

DirectoryHandle OpenDirectoryBelow(const std::string& relative, int at) {
  DirectoryHandle current(::openat(at, ".", kDirectoryFlags));
  std::size_t start = 0;
  // start <= size lets a last component without a trailing slash be opened too: "a/b" opens a,
  // then b.
  while (current && start <= relative.size()) {
    std::size_t end = relative.find('/', start);
    if (end == std::string::npos) end = relative.size();
    const std::string piece = relative.substr(start, end - start);
    start = end + 1;
    if (piece.empty() || piece == ".") continue;
    if (piece == "..") {
      errno = EACCES;
      return DirectoryHandle();
    }
    const int next = ::openat(current.Get(), piece.c_str(), kDirectoryFlags | O_NOFOLLOW);
    // errno is saved across the handle replacement, because closing the previous descriptor could
    // change it.
    const int code = errno;
    current = DirectoryHandle(next);
    errno = code;
  }
  return current;
}

FolderLock::FolderLock(int directory_fd) : fd_(directory_fd) {
  // Retries only when interrupted; any other failure leaves the object holding no lock, without
  // raising an error.
  while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
  }
}

FolderLock::~FolderLock() {
  ::flock(fd_, LOCK_UN);
}

}  // namespace tb::posix
