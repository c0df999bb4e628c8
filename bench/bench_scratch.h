#pragma once

#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace tb::bench {

// Where the whole-batch benchmarks make their folders: tmpfs when there is
// one, so that the disk does not set the pace.
inline std::filesystem::path ScratchBase() {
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

}  // namespace tb::bench
