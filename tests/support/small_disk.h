#pragma once

#include <sys/mount.h>
#include <sys/stat.h>

#include <string>

namespace tb::testing {

// A small disk of its own (a 200 KB tmpfs, which needs root), mounted on
// folder for the object's lifetime.
class SmallDisk {
 public:
  explicit SmallDisk(const std::string& folder) : folder_(folder) {
    ::mkdir(folder.c_str(), 0700);
    mounted_ = ::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=200k") == 0;
  }
  ~SmallDisk() {
    if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;
  bool Mounted() const { return mounted_; }

 private:
  std::string folder_;
  bool mounted_ = false;
};

}  // namespace tb::testing
