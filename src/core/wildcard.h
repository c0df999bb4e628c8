#pragma once

#include <cstddef>
#include <string_view>

// Patterns where "*" stands for any run of characters and "?" for any one,
// over narrow or wide text; same(p, t) says whether a pattern character
// stands for a text character.
namespace tb {

// "*" tries its shortest run first and widens it on a later mismatch;
// backtracking to the last "*" only is enough, since an earlier one could
// only shift the text that the last one already covers.
template <typename Char, typename Same>
bool WildcardMatches(std::basic_string_view<Char> pattern, std::basic_string_view<Char> text,
                     Same same) {
  constexpr auto npos = std::basic_string_view<Char>::npos;
  const auto matches = [&](Char p, Char t) { return p == Char('?') || same(p, t); };
  // What follows the last "*" can only match the end of the text: checked
  // first, it settles most names of a directory search ("*.mp?") at once.
  const std::size_t last_star = pattern.rfind(Char('*'));
  if (last_star != npos) {
    const std::size_t tail = pattern.size() - last_star - 1;
    if (tail > text.size()) return false;
    for (std::size_t k = 0; k < tail; ++k) {
      if (!matches(pattern[last_star + 1 + k], text[text.size() - tail + k])) return false;
    }
    pattern.remove_suffix(tail);
    text.remove_suffix(tail);
  }
  std::size_t p = 0, t = 0;
  std::size_t star = npos, star_text = 0;
  while (t < text.size()) {
    if (p < pattern.size() && pattern[p] == Char('*')) {
      // A last "*" takes the rest of the text.
      if (p + 1 == pattern.size()) return true;
      star = p++;
      star_text = t;
    } else if (p < pattern.size() && matches(pattern[p], text[t])) {
      ++p, ++t;
    } else if (star != npos) {
      p = star + 1;
      t = ++star_text;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == Char('*')) ++p;
  return p == pattern.size();
}

// A directory search's mask: a mask ending in ".*" also matches a name
// without an extension, as the system's search does.
template <typename Char, typename Same>
bool FileMaskMatches(std::basic_string_view<Char> mask, std::basic_string_view<Char> name,
                     Same same) {
  if (WildcardMatches(mask, name, same)) return true;
  const bool any_extension =
      mask.size() >= 2 && mask[mask.size() - 2] == Char('.') && mask.back() == Char('*');
  return any_extension && WildcardMatches(mask.substr(0, mask.size() - 2), name, same);
}

}  // namespace tb
