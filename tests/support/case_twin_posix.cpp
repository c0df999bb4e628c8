/*
 * Writes each twin straight into every folder and returns false at the first write that fails,
 * since a Linux folder keeps names that differ only in case apart.
 */
#include <fstream>

#include "case_twin.h"

namespace tb::testing {

bool WriteCaseTwins(const std::vector<std::filesystem::path>& folders,
                    const std::map<std::string, std::string>& twins) {
  for (const std::filesystem::path& folder : folders) {
    for (const auto& [name, bytes] : twins) {
      std::ofstream out(folder / name, std::ios::binary);
      out << bytes;
      if (!out) return false;
    }
  }
  return true;
}

}  // namespace tb::testing
