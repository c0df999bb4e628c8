#pragma once

#include <memory>

#include "app/file_system.h"

namespace tb {

// The file layer of the platform this program is built for.
std::unique_ptr<FileSystem> MakePlatformFileSystem();

}  // namespace tb
