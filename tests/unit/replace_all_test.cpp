/*
 * Table-driven checks of ReplaceAll. On failure, each case prints its text, old text and new text.
 * The cases show that the scan restarts from the start after each replacement, and that an empty
 * old text changes nothing. They also show that a new text containing the old one is not replaced
 * again, and that runaway growth stops at a bound.
 */
#include "rename/replace_all.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace tb {
namespace {

struct ReplaceCase {
  std::string text;
  std::string oldText;
  std::string newText;
  std::string expected;
};

void ExpectReplacements(std::initializer_list<ReplaceCase> cases) {
  for (const auto& c : cases) {
    EXPECT_EQ(ReplaceAll(c.text, c.oldText, c.newText), c.expected)
        << c.text << " / " << c.oldText << " / " << c.newText;
  }
}

TEST(ReplaceAll, RescansFromTheStartAfterEachReplacement) {
  ExpectReplacements({
      {"a---b", "--", "-", "a-b"},
      {"aab", "ab", "b", "b"},  // the new occurrence reaches
                                // back before the insertion
      {"a - - - b", "- -", "-", "a - b"},
      {"aaa", "a", "", ""},
      {"abc", "", "x", "abc"},
      {" the ", " the ", " the ", " the "},
      {"xyz", "q", "r", "xyz"},
      {"aabb", "ab", "ba", "bbaa"},
      {"aaab", "ab", "bba", "bbbbbbbbaaa"},
  });
}

TEST(ReplaceAll, NewContainingOldReplacesEachOriginalOccurrenceOnce) {
  // Rescanning these would never end, so each occurrence in the input is replaced exactly once:
  // "aa" with "a" to "aa" gives "aaaa".
  ExpectReplacements({
      {"a", "a", "ab", "ab"},
      {"aa", "a", "aa", "aaaa"},
      {"xax", "a", "ba", "xbax"},
      {"a b", " ", "  ", "a  b"},
  });
}

TEST(ReplaceAll, GrowingPairsEndWithABoundedText) {
  // Each "a" in front of the "b" doubles the b's: 2^60 without a bound.
  const std::string result = ReplaceAll(std::string(60, 'a') + "b", "ab", "bba");
  // 4096 is the largest size accepted here. The start still shows the b's the rescans produced.
  EXPECT_LE(result.size(), 4096u);
  EXPECT_EQ(result.substr(0, 3), "bbb");
}

}  // namespace
}  // namespace tb
