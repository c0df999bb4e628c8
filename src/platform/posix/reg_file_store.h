#pragma once

#include <memory>
#include <string>

#include "core/registry_store.h"

namespace tb::posix {

// $XDG_CONFIG_HOME/tb-rename/registry.reg, or ~/.config/... when the
// variable is unset or not an absolute path.
std::string DefaultRegistryFilePath();

// A registry store kept in one registry-export file at path. Reads parse
// the file once and again only after it changed; within steady reads only
// the first read looks whether it changed. Every change locks
// path + ".lock", re-reads the file and replaces it atomically. A file that
// cannot be parsed is never written: reads see what could be parsed, and
// changes raise ERegistryException naming the file and the line.
std::unique_ptr<RegistryStore> MakeFileRegistryStore(const std::string& path);

}  // namespace tb::posix
