#include "platform/posix/posix_file_mask.h"

#include <array>
#include <string_view>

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

bool CharMatches(char mask, char name) {
  return mask == '?' || Upper(mask) == Upper(name);
}

// Masks and names of the same length, without '*'.
bool PlainMatches(std::string_view mask, std::string_view name) {
  for (std::size_t i = 0; i < mask.size(); ++i) {
    if (!CharMatches(mask[i], name[i])) return false;
  }
  return true;
}

bool WildcardMatches(std::string_view mask, std::string_view name) {
  // What follows the last '*' can only match the end of the name: checked
  // first, it settles most names of a search ("*.mp?") at once.
  const std::size_t last_star = mask.rfind('*');
  if (last_star != std::string_view::npos) {
    const std::size_t tail = mask.size() - last_star - 1;
    if (tail > name.size() ||
        !PlainMatches(mask.substr(last_star + 1), name.substr(name.size() - tail))) {
      return false;
    }
    mask.remove_suffix(tail);
    name.remove_suffix(tail);
  }
  std::size_t m = 0, n = 0;
  std::size_t star = std::string_view::npos, star_name = 0;
  while (n < name.size()) {
    if (m < mask.size() && mask[m] == '*') {
      // A last '*' takes the rest of the name.
      if (m + 1 == mask.size()) return true;
      star = m++;
      star_name = n;
    } else if (m < mask.size() && CharMatches(mask[m], name[n])) {
      ++m, ++n;
    } else if (star != std::string_view::npos) {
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
  const std::string_view view = mask;
  const bool any_extension = view.size() >= 2 && view.substr(view.size() - 2) == ".*";
  return any_extension && WildcardMatches(view.substr(0, view.size() - 2), name);
}

}  // namespace tb::posix
