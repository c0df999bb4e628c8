#include "rename/word_list_rules.h"

#include <gtest/gtest.h>

#include "rename/memory_word_lists.h"

namespace tb {
namespace {

struct ListCase {
  std::string list;
  std::string text;
  std::string expected;
};

const char* const kFirstRunChangeList =
    "[=(,]=),.= ,&=AND,%20= ,%21=!,%27=+',%28=(,%29=),%E5=\xC5,%E4=\xC4,%F6=\xD6,+= ,%2D=-";

TEST(WordListRules, RemoveListDeletesTextsNotWords) {
  const ListCase cases[] = {
      {"live", "olive live", "o "}, {"!!S,!S", "club!!s", "club"},
      {" x ,y", "axbyc", "abc"},  // entries are trimmed
      {"", "abc", "abc"},           {",", "abc", "abc"},
      {"a,,b,", "cab", "c"},
  };
  for (const auto& c : cases) {
    MemoryWordLists lists({{"removeWordlist", c.list}});
    EXPECT_EQ(ApplyRemoveList(c.text, lists), c.expected) << c.list << " on " << c.text;
  }
}

TEST(WordListRules, ChangeListParsing) {
  const ListCase cases[] = {
      {"abc,x=y", "abc,x b", "y b"},  // old runs to the next "="
      {"a=b=c", "a", "b=c"},          // new may hold "="
      {"A=B", "a", "b"},              // the whole list is taken in lower case
      {".= ", "a.b", "a b"},          // nothing is trimmed
      {"x", "x", "x"},                // no "=": empty old text, no change
      {"=y", "x", "x"},
      {",", "x", "x"},
      {"ab=b,b=c", "aab", "c"},  // pairs act in order on earlier results
  };
  for (const auto& c : cases) {
    MemoryWordLists lists({{"changeWordlist", c.list}});
    EXPECT_EQ(ApplyChangeList(c.text, lists), c.expected) << c.list << " on " << c.text;
  }
}

TEST(WordListRules, FirstRunChangeList) {
  const std::pair<std::string, std::string> cases[] = {
      {"a&b", "aandb"},
      {"live at%20the club", "live at the club"},
      {"rock%27n%27roll", "rock 'n 'roll"},
      {"[x] %28y%29", "(x) (y)"},
      {"%e5ke %f6l %e4", "\xE5ke \xF6l \xE4"},  // Å, Ä, Ö inserted, then lowered with the list
      {"a%2db%21", "a-b!"},
  };
  MemoryWordLists lists({{"changeWordlist", kFirstRunChangeList}});
  for (const auto& [text, expected] : cases) EXPECT_EQ(ApplyChangeList(text, lists), expected);
}

TEST(WordListRules, LowercaseList) {
  struct Case {
    std::string list;
    bool upAfterSeparator;
    std::string text;
    std::string expected;
  };
  const Case cases[] = {
      {"the,a,of", false, " The A Of ", " the a of "},
      {"the,a,of", true, "x - The A Of y", "x - The a of y"},
      {"a", false, "x Anna y", "x Anna y"},
      {"THE", false, "The End", "the End"},  // prefix test on a whole first word
      {"the", false, "Theatre", "Theatre"},
      {" the", false, "X The y", "X The y"},  // a leading blank keeps "the" lower: no match
      {"de la", false, "De La Soul", "de la Soul"},
      {"", false, "X Of Y", "X Of Y"},
  };
  for (const auto& c : cases) {
    MemoryWordLists lists({{"lowercaseWordlist", c.list}});
    EXPECT_EQ(ApplyLowercaseList(c.text, lists, c.upAfterSeparator), c.expected)
        << c.list << " on " << c.text;
  }
}

TEST(WordListRules, UppercaseList) {
  const ListCase cases[] = {
      {"dj", "Django - Dj Set", "Django - DJ Set"},  // whole first words only
      {"dj", "Dj Set - x", "DJ Set - x"},
      {"dj", "Dj\xE9 - x", "Dj\xE9 - x"},  // é is a letter
      {"dj", "Dj-x", "DJ-x"},
      {"M.R", "X M.r Y", "X M.R Y"},
      {"M.R,S.P.O.C.K,BBE,BT,DJ,TRN,P.M", "Bt Bbe Dj X", "BT BBE DJ X"},
      {"1,2", "1 2 3", "1 2 3"},
      {"", "Dj X", "Dj X"},
  };
  for (const auto& c : cases) {
    MemoryWordLists lists({{"uppercaseWordlist", c.list}});
    EXPECT_EQ(ApplyUppercaseList(c.text, lists), c.expected) << c.list << " on " << c.text;
  }
}

// The rules read their list on every call, so a changed setting counts at
// once, though each keeps what it worked out from the text it read last.
TEST(WordListRules, ListIsReadAfreshOnEveryCall) {
  struct Case {
    std::string valueName;
    std::string (*apply)(const std::string&, WordListSource&);
    std::string text;
    std::string firstList, firstResult;
    std::string secondList, secondResult;
  };
  const Case cases[] = {
      {"removeWordlist",
       [](const std::string& t, WordListSource& l) { return ApplyRemoveList(t, l); }, "abc", "a",
       "bc", "b", "ac"},
      {"changeWordlist",
       [](const std::string& t, WordListSource& l) { return ApplyChangeList(t, l); }, "abc", "a=x",
       "xbc", "b=y", "ayc"},
      {"lowercaseWordlist",
       [](const std::string& t, WordListSource& l) { return ApplyLowercaseList(t, l, false); },
       "X Of The Y", "of", "X of The Y", "the", "X Of the Y"},
      {"uppercaseWordlist",
       [](const std::string& t, WordListSource& l) { return ApplyUppercaseList(t, l); },
       "X Dj Bt Y", "dj", "X DJ Bt Y", "bt", "X Dj BT Y"},
  };
  for (const auto& c : cases) {
    MemoryWordLists lists({{c.valueName, c.firstList}});
    EXPECT_EQ(c.apply(c.text, lists), c.firstResult) << c.valueName;
    lists.Set(c.valueName, c.secondList);
    EXPECT_EQ(c.apply(c.text, lists), c.secondResult) << c.valueName;
    lists.Set(c.valueName, c.firstList);
    EXPECT_EQ(c.apply(c.text, lists), c.firstResult) << c.valueName;
  }
}

}  // namespace
}  // namespace tb
