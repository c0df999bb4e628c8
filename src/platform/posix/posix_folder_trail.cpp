/*
 * Walks a confined search down and back up a folder tree, opening each sub-folder relative to the
 * one above it without following a link. Enter pushes a step holding the name, device and inode,
 * and past kKeptAll lets go of the parent's handle. Leave pops a step, and ReopenTop reopens
 * let-go handles from the nearest kept one, checking device and inode. Reset must come first,
 * since Enter refuses with EBADF while start_ is negative.
 */
#include "platform/posix/posix_folder_trail.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <utility>

namespace tb::posix {
namespace {

constexpr int kSubfolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

}  // namespace

void FolderTrail::Reset(int start) {
  start_ = start;
  steps_.clear();
}

int FolderTrail::Current() const {
  return steps_.empty() ? start_ : steps_.back().handle.Get();
}

int FolderTrail::Enter(const std::string& name) {
  if (start_ < 0) return EBADF;
  // Only a single real name is entered, so a step never climbs or skips folders and can be
  // reopened by its name alone.
  if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos) {
    return EINVAL;
  }
  DirectoryHandle next(::openat(Current(), name.c_str(), kSubfolderFlags));
  if (!next) return errno;
  struct stat info {};
  if (::fstat(next.Get(), &info) != 0) return errno;
  const std::size_t level = steps_.size();
  // level is the depth of the folder being left behind. Entering at level 70 drops that folder's
  // handle (70 % 16 = 6); level 80, or any level up to 64, keeps it.
  if (level > kKeptAll && level % kKeptEvery != 0) steps_.back().handle = DirectoryHandle();
  steps_.push_back({name, info.st_dev, info.st_ino, std::move(next)});
  return 0;
}

int FolderTrail::Leave() {
  if (steps_.empty()) return EACCES;
  steps_.pop_back();
  const int code = ReopenTop();
  // A failed reopen leaves a trail that cannot be trusted, so it goes back to the start folder.
  if (code != 0) steps_.clear();
  return code;
}

int FolderTrail::ReopenTop() {
  if (steps_.empty() || steps_.back().handle) return 0;
  std::size_t first = steps_.size() - 1;
  while (first > 0 && !steps_[first - 1].handle) --first;
  for (std::size_t level = first; level < steps_.size(); ++level) {
    const int parent = level == 0 ? start_ : steps_[level - 1].handle.Get();
    Step& step = steps_[level];
    DirectoryHandle again(::openat(parent, step.name.c_str(), kSubfolderFlags));
    if (!again) return errno;
    struct stat info {};
    if (::fstat(again.Get(), &info) != 0) return errno;
    // The same name may now be another folder; refusing it keeps the search inside the tree it
    // entered.
    if (info.st_dev != step.device || info.st_ino != step.inode) return ESTALE;
    step.handle = std::move(again);
  }
  return 0;
}

}  // namespace tb::posix
