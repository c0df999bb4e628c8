#include "core/listing_order.h"

#include <algorithm>

#include "core/windows1252.h"

namespace tb {

bool ListsBefore(std::string_view a, std::string_view b) {
  const auto upper = [](char c) { return RegistryUpcase(CodePointOfWindows1252(c)); };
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
