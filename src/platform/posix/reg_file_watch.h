#pragma once

#include <string>
#include <utility>
#include <vector>

namespace tb::posix {

// Tells, for the price of one read that does not block, whether the store
// file may have changed since the last call, so that an unchanged file need
// not be looked at on every settings read. Inotify watches the file and
// every folder on its path: the file written or given other rights through
// any of its names, replaced or removed, and any folder on the way renamed,
// replaced or changed, all queue an event before the other process's call
// returns. Where that cannot be relied on (no inotify, a missing or
// unreadable folder, a link on the way, a file system that other machines
// share) every call answers yes, and the caller looks at the file itself.
class RegFileWatch {
 public:
  explicit RegFileWatch(std::string file) : file_(std::move(file)) {}
  ~RegFileWatch() { Disarm(); }
  RegFileWatch(const RegFileWatch&) = delete;
  RegFileWatch& operator=(const RegFileWatch&) = delete;

  // Ask before looking at the file, so that a change after the look is
  // reported by the next call.
  bool MayHaveChanged();
  // The caller found the file changed: watches that could not be set are
  // tried again by the next call (trying on every call would cost more
  // than the look they save).
  void FileChanged() { retry_ = true; }

 private:
  enum class Seen { Nothing, Content, Path };
  Seen ReadEvents();
  bool Arm();
  void Disarm();

  std::string file_;
  int fd_ = -1;
  // Each watch with the name on the way to the file that it looks after;
  // empty for the watch on the file itself.
  std::vector<std::pair<int, std::string>> watches_;
  bool retry_ = true;
};

}  // namespace tb::posix
