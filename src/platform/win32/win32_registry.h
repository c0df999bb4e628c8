#pragma once

#include <memory>

#include "core/registry_store.h"

namespace tb::win32 {

// The real registry through the wide-character calls; names and texts
// cross as Windows-1252.
std::unique_ptr<RegistryStore> MakeWin32RegistryStore();

}  // namespace tb::win32
