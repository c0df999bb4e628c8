#pragma once

#include <filesystem>
#include <string>

namespace tb::testing {

// Writes bytes to the file path whose name differs only in letter case from
// a file already beside it, which only a folder that tells case apart can
// hold: on Linux directly, under Wine through the host system, as a Linux
// folder seen through Wine holds such names. False where that cannot be
// done (Windows itself).
bool WriteCaseTwin(const std::filesystem::path& path, const std::string& bytes);

}  // namespace tb::testing
