#pragma once

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace tb::bench {

// Where the whole-batch benchmarks make their folders: the folder named by
// TB_BENCH_FOLDER (a network share, say), else tmpfs when there is one, so
// that the disk does not set the pace.
inline std::filesystem::path ScratchBase() {
  if (const char* folder = std::getenv("TB_BENCH_FOLDER"); folder && *folder) return folder;
  const std::filesystem::path shm = "/dev/shm";
  std::error_code error;
  if (std::filesystem::is_directory(shm, error) && access(shm.c_str(), W_OK) == 0) return shm;
  return std::filesystem::temp_directory_path();
}

// Whether who made every name it should have; names the first one it
// missed.
inline bool AllPresent(const std::filesystem::path& folder, const std::vector<std::string>& names,
                       const char* who) {
  for (const std::string& name : names) {
    if (!std::filesystem::exists(folder / name)) {
      std::cerr << who << " did not produce " << name << "\n";
      return false;
    }
  }
  return true;
}

// The floor of renames that never replace a file, in one folder: per file
// renameat2(RENAME_NOREPLACE) or, where the file system refuses the flag
// (learnt from the first refusal), a link, which fails on a taken name, then
// the unlink of the old name. Names are relative to the folder's handle.
class SafeRenameFloor {
 public:
  explicit SafeRenameFloor(const std::filesystem::path& folder)
      : folder_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}
  ~SafeRenameFloor() { ::close(folder_); }
  SafeRenameFloor(const SafeRenameFloor&) = delete;
  SafeRenameFloor& operator=(const SafeRenameFloor&) = delete;

  int Folder() const { return folder_; }

  void Rename(const char* from, const char* to) {
    if (!flag_refused_) {
      if (renameat2(folder_, from, folder_, to, RENAME_NOREPLACE) == 0 || errno != EINVAL) return;
      flag_refused_ = true;
    }
    if (linkat(folder_, from, folder_, to, 0) == 0) unlinkat(folder_, from, 0);
  }

 private:
  int folder_;
  bool flag_refused_ = false;
};

}  // namespace tb::bench
