#include "platform/posix/posix_file_mask.h"

#include "rename/ansi_text.h"

namespace tb::posix {
namespace {

bool WildcardMatches(const std::string& mask, const std::string& name) {
  std::size_t m = 0, n = 0;
  std::size_t star = std::string::npos, star_name = 0;
  while (n < name.size()) {
    if (m < mask.size() && mask[m] == '*') {
      star = m++;
      star_name = n;
    } else if (m < mask.size() && (mask[m] == '?' || UpperChar(mask[m]) == UpperChar(name[n]))) {
      ++m, ++n;
    } else if (star != std::string::npos) {
      m = star + 1;
      n = ++star_name;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == '*') ++m;
  return m == mask.size();
}

}  // namespace

bool MaskMatches(const std::string& mask, const std::string& name) {
  if (WildcardMatches(mask, name)) return true;
  const bool any_extension = mask.size() >= 2 && mask.compare(mask.size() - 2, 2, ".*") == 0;
  return any_extension && WildcardMatches(mask.substr(0, mask.size() - 2), name);
}

}  // namespace tb::posix
