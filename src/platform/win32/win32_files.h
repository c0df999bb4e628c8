#pragma once

#include <memory>
#include <string>

#include "core/file_system.h"

namespace tb::win32 {

// Files on CreateFileW/ReadFile/WriteFile; every failure raises IoError.
// Only a regular file itself is opened, never a link (OpenRegularFile).
std::unique_ptr<BinaryFile> OpenBinaryFile(const std::string& path, OpenMode mode);
std::unique_ptr<TextFile> OpenTextFile(const std::string& path);

}  // namespace tb::win32
