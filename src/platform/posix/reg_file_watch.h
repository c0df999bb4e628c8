#pragma once

#include <string>

namespace tb::posix {

// Tells, for the price of one read that does not block, whether the store
// file may have changed since the last call, so that an unchanged file need
// not be looked at on every settings read. Inotify watches the file's
// folder and every folder above it: the file written, replaced, removed or
// given other rights, and any folder on the way renamed, replaced or
// changed, all queue an event before the other process's call returns.
// Where that cannot be relied on (no inotify, a missing or unreadable
// folder, a link on the way, a file system that other machines share) every
// call answers yes, and the caller looks at the file itself.
class RegFileWatch {
 public:
  explicit RegFileWatch(std::string file) : file_(std::move(file)) {}
  ~RegFileWatch() { Disarm(); }
  RegFileWatch(const RegFileWatch&) = delete;
  RegFileWatch& operator=(const RegFileWatch&) = delete;

  bool MayHaveChanged();

 private:
  // Drains the queue; true when it held anything or cannot be read.
  bool EventsArrived();
  bool Arm();
  void Disarm();

  std::string file_;
  int fd_ = -1;
};

}  // namespace tb::posix
