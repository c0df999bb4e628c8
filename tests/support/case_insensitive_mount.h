#pragma once

#include <filesystem>
#include <string>

namespace tb::testing {

// A fresh case-insensitive file system for one test, like a memory card or
// USB stick: on Linux an exFAT image mounted through FUSE (without hard
// links, and refusing RENAME_NOREPLACE), which needs root and the packages
// exfatprogs and exfat-fuse; none on Windows. Unmounted when it goes.
class CaseInsensitiveMount {
 public:
  // The image and the mount point are made in folder.
  explicit CaseInsensitiveMount(const std::filesystem::path& folder);
  ~CaseInsensitiveMount();
  CaseInsensitiveMount(const CaseInsensitiveMount&) = delete;
  CaseInsensitiveMount& operator=(const CaseInsensitiveMount&) = delete;

  // Why there is no mount, for a skipped test; empty when there is one.
  const std::string& Missing() const { return missing_; }
  const std::filesystem::path& Root() const { return root_; }

 private:
  std::filesystem::path root_;
  std::string device_;
  std::string missing_;
  bool mounted_ = false;
};

}  // namespace tb::testing
