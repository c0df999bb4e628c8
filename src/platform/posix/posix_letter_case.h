#pragma once

#include <optional>
#include <string>

namespace tb::posix {

// Whether the file system of folder (a system path) finds a name spelled in
// another letter case, as exFAT, vfat or a case-folding ext4 folder do: an
// entry is looked up with the case of its ASCII letters swapped. Empty when
// the folder cannot be read or holds no entry to ask with.
std::optional<bool> ProbeIgnoresCase(const std::string& folder);

}  // namespace tb::posix
