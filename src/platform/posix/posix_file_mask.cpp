#include "platform/posix/posix_file_mask.h"

#include <array>
#include <string_view>

#include "core/wildcard.h"
#include "core/windows1252.h"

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

}  // namespace

bool MaskMatches(const std::string& mask, const std::string& name) {
  return FileMaskMatches(std::string_view(mask), std::string_view(name),
                         [](char m, char n) { return Upper(m) == Upper(n); });
}

}  // namespace tb::posix
