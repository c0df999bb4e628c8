/*
 * Checks the genre name table and the lookup from a name to its genre number.
 */
#include "mp3/genres.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace tb {
namespace {

TEST(Genres, EightyDistinctNamesInByteOrder) {
  // is_sorted on string_view compares bytes, so uppercase letters sort before lowercase ones.
  EXPECT_TRUE(std::is_sorted(GenreNames.begin(), GenreNames.end()));
  EXPECT_EQ(std::set<std::string_view>(GenreNames.begin(), GenreNames.end()).size(), kGenreCount);
  EXPECT_EQ(GenreNames.front(), "Acid");
  EXPECT_EQ(GenreNames.back(), "Vocal");
}

TEST(Genres, GenreNumberIsThePositionComparedExactly) {
  // Matching is exact: AlternRock comes before Alternative because R sorts before a, and a name
  // differing in case or spacing, or an empty one, gives 0, the same number as Acid.
  const std::pair<std::string, int> cases[] = {
      {"Acid", 0},   {"AlternRock", 3}, {"Alternative", 4}, {"Blues", 7},
      {"Rock", 63},  {"Vocal", 79},     {"blues", 0},       {"", 0},
      {"Blues ", 0}, {"Pop/Funk", 54},  {"Pop-Folk", 53},
  };
  for (const auto& [name, number] : cases) EXPECT_EQ(GenreNumber(name), number) << name;
}

}  // namespace
}  // namespace tb
