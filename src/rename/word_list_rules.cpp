#include "rename/word_list_rules.h"

#include "rename/ansi_text.h"
#include "rename/replace_all.h"

namespace tb {
namespace {

// The list text in lower case with a closing ",", so that every entry,
// the last one included, ends at a comma.
std::string ReadWalkableList(WordListSource& lists, const std::string& valueName) {
  return LowerCase(lists.ReadList(valueName)) + ",";
}

bool HasMoreEntries(const std::string& list) {
  return list.size() > 1;
}

// Cuts the text before the first `delimiter` and the delimiter itself off the
// front of list; with no delimiter the result is empty and list stays.
std::string TakeUntil(std::string& list, char delimiter) {
  const std::size_t end = list.find(delimiter);
  if (end == std::string::npos) return "";
  std::string taken = list.substr(0, end);
  list.erase(0, end + 1);
  return taken;
}

// The entry as found after a space once CapitalizeWords has run: first
// character raised (before trimming, so a leading blank keeps it lower).
std::string WordAsCapitalized(std::string entry) {
  if (!entry.empty()) entry[0] = UpperChar(entry[0]);
  return Trim(entry);
}

// The prefix test acts on a whole first word only: "dj" must not touch "Django".
bool StartsWithWord(const std::string& text, const std::string& word) {
  if (word.empty() || text.size() < word.size()) return false;
  if (!EqualsIgnoreCase(text.substr(0, word.size()), word)) return false;
  return text.size() == word.size() || !IsLetterOrDigit(text[word.size()]);
}

}  // namespace

std::string ApplyRemoveList(std::string text, WordListSource& lists) {
  std::string list = ReadWalkableList(lists, "removeWordlist");
  while (HasMoreEntries(list)) {
    text = ReplaceAll(std::move(text), Trim(TakeUntil(list, ',')), "");
  }
  return text;
}

// The old text runs to the next "=", commas included: in "abc,x=y" the only
// pair is "abc,x" to "y". Nothing is trimmed: ".= " turns dots into spaces.
std::string ApplyChangeList(std::string text, WordListSource& lists) {
  std::string list = ReadWalkableList(lists, "changeWordlist");
  while (HasMoreEntries(list)) {
    const std::string oldText = TakeUntil(list, '=');
    const std::string newText = TakeUntil(list, ',');
    text = ReplaceAll(std::move(text), oldText, newText);
  }
  return text;
}

std::string ApplyLowercaseList(std::string text, WordListSource& lists, bool upAfterSeparator) {
  std::string list = ReadWalkableList(lists, "lowercaseWordlist");
  while (HasMoreEntries(list)) {
    std::string word = WordAsCapitalized(TakeUntil(list, ','));
    const std::string lower = LowerCase(word);
    text = ReplaceAll(std::move(text), " " + word + " ", " " + lower + " ");
    if (upAfterSeparator && !word.empty()) {
      word[0] = UpperChar(word[0]);
      text = ReplaceAll(std::move(text), "- " + lower + " ", "- " + word + " ");
    }
    if (StartsWithWord(text, word)) text.replace(0, word.size(), lower);
  }
  return text;
}

std::string ApplyUppercaseList(std::string text, WordListSource& lists) {
  std::string list = ReadWalkableList(lists, "uppercaseWordlist");
  while (HasMoreEntries(list)) {
    const std::string word = WordAsCapitalized(TakeUntil(list, ','));
    const std::string upper = UpperCase(word);
    text = ReplaceAll(std::move(text), " " + word + " ", " " + upper + " ");
    if (StartsWithWord(text, word)) text.replace(0, word.size(), upper);
  }
  return text;
}

}  // namespace tb
