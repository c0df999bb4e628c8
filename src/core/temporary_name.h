#pragma once

#include <string>
#include <string_view>

namespace tb {

// The name a file takes between the two steps of a change of letter case:
// visible, and telling whose file it is ("Song.mp3.tb-rename-tmp-4242"). It
// ends in digits, so no mask ending in an extension ("*.mp?") finds it as a
// file of its own, and a later search can put it back under its old name.
inline constexpr std::string_view kTemporaryMark = ".tb-rename-tmp-";

template <typename Char>
std::basic_string<Char> TemporaryName(const std::basic_string<Char>& name, unsigned long process) {
  std::basic_string<Char> temporary = name;
  for (const char c : kTemporaryMark) temporary += static_cast<Char>(c);
  for (const char c : std::to_string(process)) temporary += static_cast<Char>(c);
  return temporary;
}

// The name a temporary stands for, or an empty name when name is no
// temporary of ours.
template <typename Char>
std::basic_string<Char> NameBeforeTemporary(const std::basic_string<Char>& name) {
  const std::basic_string<Char> mark(kTemporaryMark.begin(), kTemporaryMark.end());
  const std::size_t at = name.rfind(mark);
  if (at == std::basic_string<Char>::npos || at == 0) return {};
  const std::size_t digits = at + mark.size();
  if (digits == name.size()) return {};
  for (std::size_t i = digits; i < name.size(); ++i) {
    if (name[i] < Char('0') || name[i] > Char('9')) return {};
  }
  return name.substr(0, at);
}

}  // namespace tb
