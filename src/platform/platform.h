#pragma once

#include <memory>

#include "app/file_system.h"
#include "app/registry_store.h"

namespace tb {

// The file layer of the platform this program is built for.
std::unique_ptr<FileSystem> MakePlatformFileSystem();

// The registry of the platform: the real one on Windows, a file-backed store
// of the same model elsewhere.
std::unique_ptr<RegistryStore> MakePlatformRegistryStore();

}  // namespace tb
