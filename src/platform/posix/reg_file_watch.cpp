#include "platform/posix/reg_file_watch.h"

#include <linux/magic.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>

namespace tb::posix {
namespace {

// Changes that a process on another machine makes reach no local watch.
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

// Events after which the path may lead to another file, and those that
// only tell of a change to the file it leads to.
constexpr std::uint32_t kPathEvents =
    IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF;
constexpr std::uint32_t kWatchLost = IN_IGNORED | IN_UNMOUNT | IN_Q_OVERFLOW;
constexpr std::uint32_t kContentEvents = IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE;

}  // namespace

bool RegFileWatch::MayHaveChanged() {
  if (fd_ >= 0) {
    const Seen seen = ReadEvents();
    if (seen == Seen::Nothing) return false;
    if (seen == Seen::Content) return true;
    // A name on the way now leads elsewhere: watch the path afresh before
    // the caller looks, so that nothing after the look goes unseen.
    Disarm();
    Arm();
    return true;
  }
  if (retry_) {
    retry_ = false;
    Arm();
  }
  return true;
}

RegFileWatch::Seen RegFileWatch::ReadEvents() {
  alignas(inotify_event) char buffer[4096];
  Seen seen = Seen::Nothing;
  while (true) {
    const ssize_t count = read(fd_, buffer, sizeof buffer);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0 && errno == EAGAIN) return seen;
    if (count <= 0) return Seen::Path;
    for (ssize_t at = 0; at < count;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      const auto watch = std::find_if(watches_.begin(), watches_.end(),
                                      [&](const auto& entry) { return entry.first == event->wd; });
      // Other names in a folder on the way do not matter; the queue
      // overflowing does.
      if (watch != watches_.end() && event->len > 0 &&
          std::string_view(event->name) != watch->second) {
        continue;
      }
      if (event->mask & (kPathEvents | kWatchLost)) return Seen::Path;
      if (event->mask & kContentEvents) seen = Seen::Content;
    }
  }
}

bool RegFileWatch::Arm() {
  const std::filesystem::path path(file_);
  const std::string folder = path.parent_path().string();
  const std::string name = path.filename().string();
  if (folder.empty() || name.empty() || !IsCanonicalFolder(folder)) return false;
  fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (fd_ < 0) return false;
  const std::vector<std::string> folders = FoldersOnTheWay(folder);
  for (std::size_t i = 0; i < folders.size(); ++i) {
    const bool last = i + 1 == folders.size();
    const std::string next =
        last ? name : std::filesystem::path(folders[i + 1]).filename().string();
    const int watch = IsLocalFileSystem(folders[i])
                          ? inotify_add_watch(fd_, folders[i].c_str(),
                                              kPathEvents | IN_ATTRIB | IN_ONLYDIR |
                                                  IN_DONT_FOLLOW | (last ? kContentEvents : 0))
                          : -1;
    if (watch < 0) {
      Disarm();
      return false;
    }
    watches_.emplace_back(watch, next);
  }
  // The file itself, so that a write through another of its names counts.
  struct stat info {};
  if (lstat(file_.c_str(), &info) == 0) {
    const int watch =
        S_ISLNK(info.st_mode)
            ? -1
            : inotify_add_watch(fd_, file_.c_str(), kPathEvents | kContentEvents | IN_DONT_FOLLOW);
    if (watch < 0) {
      Disarm();
      return false;
    }
    watches_.emplace_back(watch, "");
  }
  return true;
}

void RegFileWatch::Disarm() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  watches_.clear();
}

}  // namespace tb::posix
