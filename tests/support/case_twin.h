#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace tb::testing {

// Writes each file of twins (name to bytes) into each of folders, where a
// file already holds its name in other letter case, which only a folder
// that tells case apart can hold: on Linux directly, under Wine through the
// host system (a host program for many folders), as a Linux folder seen
// through Wine holds such names. False where that cannot be done (Windows
// itself).
bool WriteCaseTwins(const std::vector<std::filesystem::path>& folders,
                    const std::map<std::string, std::string>& twins);

}  // namespace tb::testing
