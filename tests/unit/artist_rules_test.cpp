#include "rename/artist_rules.h"

#include <gtest/gtest.h>

namespace tb {
namespace {

using Cases = std::vector<std::pair<std::string, std::string>>;

TEST(ArtistRules, UnbracketArtist) {
  const Cases cases = {
      {"(the cure) a forest (live)", "the cure- a forest (live)"},
      {"[artist]-title", "artist-title"},
      {"[a] - b", "a- b"},
      {"[artist title", "-artist title"},
      {"(artist title", "-artist title"},
      {"[a](b) c", "a-(b) c"},  // after the square pair the text starts with "a"
      {"[(a) b", "-(a) b"},
      {"([a] b", "-[a] b"},  // the square pair is looked for first only
      {"a--b", "a-b"},       // runs collapse anywhere
      {"a - - - b", "a - b"},
      {"[", "-"},
      {"", ""},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(UnbracketArtist(text), expected) << text;
}

TEST(ArtistRules, MoveArticleOnlyForTheWholeWord) {
  const Cases cases = {
      {"the cure - a forest", "cure, the- a forest"},
      {"The Cure-x", "Cure, the-x"},
      {"the - song", ", the- song"},
      {"the-song", ", the-song"},
      {"THE\tband-x", "band, the-x"},
      {"the.cure-a.forest", ".cure, the-a.forest"},  // any non-alphanumeric ends the word
      {"the'x-y", "'x, the-y"},
      {"the beatles yesterday", "the beatles yesterday"},  // no separator
      {"theatre of tragedy - venus", "theatre of tragedy - venus"},
      {"them - x", "them - x"},
      {"the2 - x", "the2 - x"},
      {"the\xE9 - x", "the\xE9 - x"},  // Windows-1252 letters count as letters
      {"a the - x", "a the - x"},
      {"the", "the"},
      {"", ""},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(MoveArticle(text), expected) << text;
}

TEST(ArtistRules, UppercaseArtistPart) {
  const Cases cases = {
      {"cure, the - a forest", "CURE, THE - a forest"},
      {"\xE5ke \xFF - \xE9t\xE9", "\xC5KE \x9F - \xE9t\xE9"},  // full code-page mapping
      {"no separator", "no separator"},
      {"-x", "-x"},
      {"", ""},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(UppercaseArtistPart(text), expected) << text;
}

}  // namespace
}  // namespace tb
