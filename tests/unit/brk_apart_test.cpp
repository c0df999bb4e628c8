/*
 * Checks TBrkApart, which is configured through setters (base string, break string, allow-empty
 * flag) and then either splits the base string into StringList or joins StringList back into the
 * base string. The tests cover each direction alone and a split followed by a join on the same
 * object.
 */
#include "components/brk_apart.h"

#include <gtest/gtest.h>

namespace tb {
namespace {

using Pieces = std::vector<std::string>;

// An empty separator leaves the text whole, a multi-character separator such as ", " is matched as
// a unit, and blanks around pieces are kept. With empty pieces allowed, "" gives one empty piece
// rather than none, and "xx" split at "x" gives three.
TEST(TBrkApartTest, SplitKeepsEmptyPiecesOnlyWhenAllowed) {
  const struct {
    const char* text;
    const char* separator;
    bool allow_empty;
    Pieces pieces;
  } cases[] = {
      {"a;b", ";", false, {"a", "b"}},
      {"a;;b", ";", false, {"a", "b"}},
      {"a;;b", ";", true, {"a", "", "b"}},
      {"a;", ";", false, {"a"}},
      {"a;", ";", true, {"a", ""}},
      {";a", ";", true, {"", "a"}},
      {"", ";", false, {}},
      {"", ";", true, {""}},
      {"abc", ";", false, {"abc"}},
      {"a, b, c", ", ", false, {"a", "b", "c"}},
      {" a ; b ", ";", false, {" a ", " b "}},
      {"a;b", "", false, {"a;b"}},
      {"C:\\A\\B", "\\", false, {"C:", "A", "B"}},
      {"xx", "x", true, {"", "", ""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " split at '" + c.separator + "'");
    TBrkApart splitter;
    splitter.SetBaseString(c.text);
    splitter.SetBreakString(c.separator);
    splitter.SetAllowEmptyString(c.allow_empty);
    splitter.Split();
    EXPECT_EQ(splitter.StringList(), c.pieces);
  }
}

// A leading empty entry is always joined ({"", "a"} gives ";a" either way), while a later empty
// entry, a trailing one included, appears only when allowed.
TEST(TBrkApartTest, JoinAlwaysTakesTheFirstEntryAndLaterEmptyOnesOnlyWhenAllowed) {
  const struct {
    Pieces pieces;
    bool allow_empty;
    const char* text;
  } cases[] = {
      {{"a", "", "b"}, false, "a;b"},
      {{"a", "", "b"}, true, "a;;b"},
      {{"", "a"}, false, ";a"},
      {{"", "a"}, true, ";a"},
      {{}, true, ""},
      {{"a", ""}, false, "a"},
      {{"a", ""}, true, "a;"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    TBrkApart joiner;
    // Starting from "stale" shows that Join replaces the base string rather than appending to it.
    joiner.SetBaseString("stale");
    joiner.SetBreakString(";");
    joiner.SetAllowEmptyString(c.allow_empty);
    joiner.SetStringList(c.pieces);
    joiner.Join();
    EXPECT_EQ(joiner.BaseString(), c.text);
  }
}

// The allow-empty flag is never set here, and the expected "a;b" shows that the default drops the
// empty pieces of ";a;;b;".
TEST(TBrkApartTest, SplitThenJoinDropsOnlyTheEmptyPieces) {
  TBrkApart splitter;
  splitter.SetBreakString(";");
  splitter.SetBaseString(";a;;b;");
  splitter.Split();
  splitter.Join();
  EXPECT_EQ(splitter.BaseString(), "a;b");
}

}  // namespace
}  // namespace tb
