#include "platform/posix/posix_rename_ways.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace tb::posix {

RenameWays& RenameWaysTable::Of(int folder_fd) {
  struct statx info {};
  // A kernel without mount ids leaves stx_mnt_id 0: the device alone tells.
  if (::statx(folder_fd, "", AT_EMPTY_PATH | AT_STATX_DONT_SYNC, STATX_MNT_ID, &info) != 0) {
    untold_ = RenameWays();
    return untold_;
  }
  return learnt_[{makedev(info.stx_dev_major, info.stx_dev_minor), info.stx_mnt_id}];
}

}  // namespace tb::posix
