#pragma once

#include <sys/types.h>

#include <cstdint>
#include <map>
#include <utility>

// Which ways of renaming without replacing a file system refuses, learnt
// from its first refusal, so that a share refusing RENAME_NOREPLACE is not
// asked again for every file (each question is a round trip there).
namespace tb::posix {

// Only refusals are learnt. Every way left is as safe as the one before it:
// a way given up costs calls, never the guarantee that nothing is replaced.
struct RenameWays {
  bool no_replace_flag = true;  // renameat2(RENAME_NOREPLACE)
  bool hard_links = true;       // linkat, then unlinkat
};

// The ways learnt per file system: per device number and mount, since bind
// mounts share a device number and a gone mount's number comes back.
class RenameWaysTable {
 public:
  // The ways of the file system holding the open folder folder_fd; fresh
  // ways, kept nowhere, when its device cannot be told.
  RenameWays& Of(int folder_fd);

 private:
  std::map<std::pair<dev_t, std::uint64_t>, RenameWays> learnt_;
  RenameWays untold_;
};

}  // namespace tb::posix
