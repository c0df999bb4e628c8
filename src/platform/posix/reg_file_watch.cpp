#include "platform/posix/reg_file_watch.h"

#include <linux/magic.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace tb::posix {
namespace {

// Events that a process on another machine causes reach no local watch.
bool IsLocalFileSystem(const std::string& folder) {
  struct statfs info {};
  if (statfs(folder.c_str(), &info) != 0) return false;
  switch (static_cast<unsigned long>(info.f_type)) {
    case EXT4_SUPER_MAGIC:  // ext2 and ext3 too
    case XFS_SUPER_MAGIC:
    case BTRFS_SUPER_MAGIC:
    case TMPFS_MAGIC:
    case F2FS_SUPER_MAGIC:
    case OVERLAYFS_SUPER_MAGIC:
      return true;
    default:
      return false;
  }
}

// A folder named as it is, with no link or "." or ".." on the way, so that
// the watched folders are the ones the path goes through.
bool IsCanonicalFolder(const std::string& folder) {
  char* resolved = realpath(folder.c_str(), nullptr);
  if (resolved == nullptr) return false;
  const bool same = folder == resolved;
  std::free(resolved);
  return same;
}

// "/", "/a", "/a/b" for "/a/b".
std::vector<std::string> FoldersOnTheWay(const std::string& folder) {
  std::vector<std::string> folders = {"/"};
  for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
    if (slash == std::string::npos) {
      if (folder != "/") folders.push_back(folder);
      return folders;
    }
    folders.push_back(folder.substr(0, slash));
  }
}

}  // namespace

bool RegFileWatch::MayHaveChanged() {
  if (fd_ >= 0 && !EventsArrived()) return false;
  // Something moved, perhaps a folder on the way: watch the path afresh
  // before the caller looks, so that nothing after the look goes unseen.
  Disarm();
  Arm();
  return true;
}

bool RegFileWatch::EventsArrived() {
  alignas(inotify_event) char buffer[4096];
  bool arrived = false;
  while (true) {
    const ssize_t count = read(fd_, buffer, sizeof buffer);
    if (count > 0) {
      arrived = true;
    } else if (count < 0 && errno == EINTR) {
      continue;
    } else {
      return arrived || !(count < 0 && errno == EAGAIN);
    }
  }
}

bool RegFileWatch::Arm() {
  const std::string folder = std::filesystem::path(file_).parent_path().string();
  if (folder.empty() || !IsCanonicalFolder(folder)) return false;
  struct stat info {};
  if (lstat(file_.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) return false;
  fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (fd_ < 0) return false;
  constexpr std::uint32_t kEntriesAndSelf = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO |
                                            IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR |
                                            IN_DONT_FOLLOW;
  const std::vector<std::string> folders = FoldersOnTheWay(folder);
  for (const std::string& above : folders) {
    const std::uint32_t mask =
        above == folder ? kEntriesAndSelf | IN_MODIFY | IN_CLOSE_WRITE : kEntriesAndSelf;
    if (!IsLocalFileSystem(above) || inotify_add_watch(fd_, above.c_str(), mask) < 0) {
      Disarm();
      return false;
    }
  }
  return true;
}

void RegFileWatch::Disarm() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
}

}  // namespace tb::posix
