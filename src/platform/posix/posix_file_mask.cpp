#include "platform/posix/posix_file_mask.h"

#include <array>

#include "rename/ansi_text.h"

namespace tb::posix {
namespace {

std::array<char, 256> UpperTable() {
  std::array<char, 256> upper{};
  for (std::size_t b = 0; b < upper.size(); ++b) upper[b] = UpperChar(static_cast<char>(b));
  return upper;
}

// The code page's case mapping by table: a search matches every entry of a
// directory, and a call per character outweighed the match itself.
const std::array<char, 256> kUpper = UpperTable();

char Upper(char c) {
  return kUpper[static_cast<unsigned char>(c)];
}

bool WildcardMatches(const std::string& mask, const std::string& name) {
  std::size_t m = 0, n = 0;
  std::size_t star = std::string::npos, star_name = 0;
  while (n < name.size()) {
    if (m < mask.size() && mask[m] == '*') {
      star = m++;
      star_name = n;
    } else if (m < mask.size() && (mask[m] == '?' || Upper(mask[m]) == Upper(name[n]))) {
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
