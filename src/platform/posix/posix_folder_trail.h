#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "platform/posix/posix_directory.h"

namespace tb::posix {

// The folders a confined search stands in, from the start folder down to the
// current one. Each is opened from the one above it without following a
// link, and leaving one goes back to the folder it was entered from, never
// through "..": a folder swapped for a link is never entered, and the search
// never climbs to the parent of where a link pointed. Names are the
// system's.
//
// A handle is kept of every folder down to level kKeptAll, and below it of
// the current folder and of every kKeptEvery-th level only, so that a tree
// of any depth needs few descriptors; a folder whose handle was let go is
// opened again from the nearest kept one, by name and without following
// links, and must still be the folder it was.
class FolderTrail {
 public:
  // Starts over at the start folder; start stays the caller's and must
  // outlive the trail's use. -1 leaves the trail nowhere.
  void Reset(int start);
  // Enters the sub-folder name of the current folder: 0, or why not (ELOOP
  // or ENOTDIR for a link or no folder).
  int Enter(const std::string& name);
  // Goes back to the folder above the current one: 0, or EACCES at the
  // start folder, ESTALE when a folder on the way is no longer the one
  // entered, or why it cannot be opened again (the trail is then back at
  // the start folder).
  int Leave();
  // The current folder's handle; -1 when the trail is nowhere.
  int Current() const;
  // How many folders below the start the current one is, and their names.
  std::size_t Depth() const { return steps_.size(); }
  const std::string& NameAt(std::size_t level) const { return steps_[level].name; }

  static constexpr std::size_t kKeptAll = 64;
  static constexpr std::size_t kKeptEvery = 16;

 private:
  struct Step {
    std::string name;
    dev_t device = 0;
    ino_t inode = 0;
    DirectoryHandle handle;
  };
  int ReopenTop();

  int start_ = -1;
  std::vector<Step> steps_;
};

}  // namespace tb::posix
