#pragma once

#include <unistd.h>

#include <filesystem>

namespace tb::bench {

// Where the whole-batch benchmarks make their folders: tmpfs when there is
// one, so that the disk does not set the pace.
inline std::filesystem::path ScratchBase() {
  const std::filesystem::path shm = "/dev/shm";
  std::error_code error;
  if (std::filesystem::is_directory(shm, error) && access(shm.c_str(), W_OK) == 0) return shm;
  return std::filesystem::temp_directory_path();
}

}  // namespace tb::bench
