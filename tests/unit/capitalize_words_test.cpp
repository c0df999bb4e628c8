#include "rename/capitalize_words.h"

#include <gtest/gtest.h>

namespace tb {
namespace {

TEST(CapitalizeWords, RaisesTableLettersAfterSeparatorsAndSetsPlaceholders) {
  const std::pair<std::string, std::string> cases[] = {
      {"the cure - a forest (live)", "the_Cure_~_A_Forest_|Live)"},
      {"\xE5ke-\xF6l (\xE9te)", "\xE5ke~\xD6l_|\xE9te)"},  // åke-öl (éte): é is not in the table
      {"abc-", "abc~"},
      {" \xE4 \xFC \xE6 \xF8", "_\xC4_\xFC_\xE6_\xF8"},  // ä raised; ü, æ, ø stay
      {"m.r rock'n'roll [x] 1a _b &c", "m.r_Rock'n'roll_[x]_1a__b_&c"},
      {"a -(b", "a_~|B"},
      {"", ""},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(CapitalizeWords(text), expected) << text;
}

}  // namespace
}  // namespace tb
