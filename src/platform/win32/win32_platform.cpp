/*
 * Gives the platform layer its file system, backed by the Win32 implementation.
 */
#include "platform/platform.h"
#include "platform/win32/win32_file_system.h"

namespace tb {

std::unique_ptr<FileSystem> MakePlatformFileSystem() {
  return std::make_unique<win32::Win32FileSystem>();
}

}  // namespace tb
