#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace tb {

inline constexpr std::size_t kGenreCount = 80;

// The genre names the configuration offers, in the order of its list.
extern const std::array<std::string_view, kGenreCount> GenreNames;

// The position of name in GenreNames, compared exactly; 0 when absent.
int GenreNumber(const std::string& name);

}  // namespace tb
