#include <fstream>

#include "case_twin.h"

namespace tb::testing {

bool WriteCaseTwin(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
  return static_cast<bool>(out);
}

}  // namespace tb::testing
