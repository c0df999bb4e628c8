#include "core/listing_order.h"

#include <algorithm>
#include <array>

#include "core/windows1252.h"

namespace tb {
namespace {

// The upper-case code point of each byte, worked out once: a search sorts
// every name of its folder, many comparisons per name.
const std::array<char16_t, 256>& UpperCodePoints() {
  static const std::array<char16_t, 256> upper = [] {
    std::array<char16_t, 256> table{};
    for (std::size_t byte = 0; byte < table.size(); ++byte) {
      table[byte] = RegistryUpcase(CodePointOfWindows1252(static_cast<char>(byte)));
    }
    return table;
  }();
  return upper;
}

}  // namespace

bool ListsBefore(std::string_view a, std::string_view b) {
  const std::array<char16_t, 256>& table = UpperCodePoints();
  const auto upper = [&table](char c) { return table[static_cast<unsigned char>(c)]; };
  const auto mismatch = std::mismatch(a.begin(), a.end(), b.begin(), b.end(),
                                      [&](char x, char y) { return upper(x) == upper(y); });
  if (mismatch.first != a.end() && mismatch.second != b.end()) {
    return upper(*mismatch.first) < upper(*mismatch.second);
  }
  if (a.size() != b.size()) return a.size() < b.size();
  return a < b;
}

void SortAsListed(std::vector<std::string>& names) {
  std::sort(names.begin(), names.end(),
            [](const std::string& a, const std::string& b) { return ListsBefore(a, b); });
}

}  // namespace tb
