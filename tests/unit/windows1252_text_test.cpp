/*
 * Checks the single-byte text helpers of core/windows1252.h. Case mapping must follow the code
 * page's letter pairs, Trim and TrimLeft must cut only bytes up to space, and IsLetterOrDigit must
 * accept the code page's letters.
 */
#include "core/windows1252.h"

#include <gtest/gtest.h>

namespace tb {
namespace {

// One lower-case byte and its upper-case partner, held unsigned so values above 0x7F can be
// written as numbers.
struct CasePair {
  unsigned char lower;
  unsigned char upper;
};

TEST(AnsiText, CaseMappingFollowsTheCodePage) {
  // Each pair is checked in both directions, with the ASCII ends beside high-byte pairs whose
  // partners are not always a fixed distance apart.
  const CasePair pairs[] = {{'a', 'A'},   {'z', 'Z'},   {0x9A, 0x8A}, {0x9C, 0x8C},
                            {0x9E, 0x8E}, {0xFF, 0x9F}, {0xE0, 0xC0}, {0xE4, 0xC4},
                            {0xF6, 0xD6}, {0xF8, 0xD8}, {0xFE, 0xDE}};
  for (const auto& [lower, upper] : pairs) {
    EXPECT_EQ(UpperChar(static_cast<char>(lower)), static_cast<char>(upper)) << int(lower);
    EXPECT_EQ(LowerChar(static_cast<char>(upper)), static_cast<char>(lower)) << int(upper);
  }
  // Division and multiplication signs sit between the letters; sharp s, micro
  // sign and florin have no single-byte partner; "@[`{" border the ASCII letters.
  for (int unchanged :
       {0xF7, 0xD7, 0xDF, 0xB5, 0x83, 0x80, int{'@'}, int{'['}, int{'`'}, int{'{'}}) {
    EXPECT_EQ(UpperChar(static_cast<char>(unchanged)), static_cast<char>(unchanged))
        << int(unchanged);
    EXPECT_EQ(LowerChar(static_cast<char>(unchanged)), static_cast<char>(unchanged))
        << int(unchanged);
  }
}

// Runs over all 256 byte values. Every byte that UpperChar changes must come back through
// LowerChar, and the reverse, so the mapping is a set of 60 two-way pairs.
TEST(AnsiText, ExactlySixtyLettersChangeCaseAndMapBack) {
  int raised = 0;
  int lowered = 0;
  for (int b = 0; b < 256; ++b) {
    const char c = static_cast<char>(b);
    if (UpperChar(c) != c) {
      ++raised;
      EXPECT_EQ(LowerChar(UpperChar(c)), c) << b;
    }
    if (LowerChar(c) != c) {
      ++lowered;
      EXPECT_EQ(UpperChar(LowerChar(c)), c) << b;
    }
  }
  EXPECT_EQ(raised, 60);
  EXPECT_EQ(lowered, 60);
}

TEST(AnsiText, TrimRemovesCodesUpToSpaceOnly) {
  // Built with an explicit length so the leading zero byte is kept; zero, tab, 0x1F and space are
  // all at or below space.
  const std::string controls = std::string("\0\t\x1F ", 4);
  EXPECT_EQ(Trim(controls + "a b" + controls), "a b");
  EXPECT_EQ(TrimLeft(controls + "a b "), "a b ");
  EXPECT_EQ(Trim("\xA0x\xA0"), "\xA0x\xA0");  // no-break space is no blank
  EXPECT_EQ(Trim(controls), "");
}

TEST(AnsiText, LettersOfTheCodePageCountAsLetters) {
  // The strings are built from literals with no zero byte, so each listed character is tested;
  // digits count too.
  for (char c : std::string("aZ09\xE9\xC9\xDF\xB5\x8A\xFF")) EXPECT_TRUE(IsLetterOrDigit(c)) << c;
  for (char c : std::string(" -_.'\xD7\xF7\xA0\xB2")) EXPECT_FALSE(IsLetterOrDigit(c)) << c;
}

}  // namespace
}  // namespace tb
