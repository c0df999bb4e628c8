#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/file_system.h"

namespace tb {

// Clears a read-only attribute for as long as a file is open for writing and
// puts back exactly what was there, also when the work in between fails.
// Failures of the attribute calls are ignored.
class WritableWhileOpen {
 public:
  WritableWhileOpen(FileSystem& files, std::string path);
  ~WritableWhileOpen();
  WritableWhileOpen(const WritableWhileOpen&) = delete;
  WritableWhileOpen& operator=(const WritableWhileOpen&) = delete;

 private:
  FileSystem& files_;
  std::string path_;
  std::optional<std::uint32_t> saved_;
};

}  // namespace tb
