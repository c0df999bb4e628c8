#include "rename/word_list_rules.h"

#include <string_view>

#include "core/windows1252.h"
#include "rename/replace_all.h"

namespace tb {
namespace {

// Built once: the value names are read for every file renamed.
const std::string kRemoveWordlist = "removeWordlist";
const std::string kChangeWordlist = "changeWordlist";
const std::string kLowercaseWordlist = "lowercaseWordlist";
const std::string kUppercaseWordlist = "uppercaseWordlist";

// A list as the rules walk it: in lower case, every entry ending at a comma,
// the last one at a comma taken to follow the list's end (adding it would
// copy the list).
class ListWalk {
 public:
  ListWalk(WordListSource& lists, const std::string& valueName)
      : list_(LowerCase(lists.ReadList(valueName))) {}

  bool HasMoreEntries() const { return next_ < list_.size(); }

  // The text up to the next `delimiter`, which is passed too; with no
  // delimiter ahead the result is empty and nothing is passed. A view into
  // the list, so valid while the walk lasts.
  std::string_view TakeUntil(char delimiter) {
    std::size_t end = list_.find(delimiter, next_);
    if (end == std::string::npos) {
      if (delimiter != ',' || next_ > list_.size()) return {};
      end = list_.size();
    }
    const std::string_view taken(list_.data() + next_, end - next_);
    next_ = end + 1;
    return taken;
  }

 private:
  std::string list_;
  std::size_t next_ = 0;
};

// Trim without a copy: entries are searched for, not kept.
std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// The entry as found after a space once CapitalizeWords has run: first
// character raised (before trimming, so a leading blank keeps it lower).
std::string WordAsCapitalized(std::string_view entry) {
  std::string word(entry);
  if (!word.empty()) word[0] = UpperChar(word[0]);
  return std::string(Trimmed(word));
}

// The prefix test acts on a whole first word only: "dj" must not touch "Django".
bool StartsWithWord(const std::string& text, const std::string& word) {
  if (word.empty() || text.size() < word.size()) return false;
  if (!EqualsIgnoreCase(text.substr(0, word.size()), word)) return false;
  return text.size() == word.size() || !IsLetterOrDigit(text[word.size()]);
}

}  // namespace

std::string ApplyRemoveList(std::string text, WordListSource& lists) {
  ListWalk list(lists, kRemoveWordlist);
  while (list.HasMoreEntries()) {
    text = ReplaceAll(std::move(text), Trimmed(list.TakeUntil(',')), "");
  }
  return text;
}

// The old text runs to the next "=", commas included: in "abc,x=y" the only
// pair is "abc,x" to "y". Nothing is trimmed: ".= " turns dots into spaces.
std::string ApplyChangeList(std::string text, WordListSource& lists) {
  ListWalk list(lists, kChangeWordlist);
  while (list.HasMoreEntries()) {
    const std::string_view oldText = list.TakeUntil('=');
    const std::string_view newText = list.TakeUntil(',');
    text = ReplaceAll(std::move(text), oldText, newText);
  }
  return text;
}

// The lowercase and uppercase rules change letter case only, so the text's
// lower-case form stays the same while they run, and an entry that does not
// occur in it cannot act at all. The list is in lower case already, so a
// trimmed entry is the lower-case form of its word: raising the first
// character and lowering it again gives it back.
bool CanAct(const std::string& loweredText, std::string_view loweredWord) {
  return !loweredWord.empty() && loweredText.find(loweredWord) != std::string::npos;
}

std::string ApplyLowercaseList(std::string text, WordListSource& lists, bool upAfterSeparator) {
  ListWalk list(lists, kLowercaseWordlist);
  const std::string lowered = LowerCase(text);
  while (list.HasMoreEntries()) {
    const std::string_view entry = list.TakeUntil(',');
    const std::string lower(Trimmed(entry));
    if (!CanAct(lowered, lower)) continue;
    std::string word = WordAsCapitalized(entry);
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
  ListWalk list(lists, kUppercaseWordlist);
  const std::string lowered = LowerCase(text);
  while (list.HasMoreEntries()) {
    const std::string_view entry = list.TakeUntil(',');
    if (!CanAct(lowered, Trimmed(entry))) continue;
    const std::string word = WordAsCapitalized(entry);
    const std::string upper = UpperCase(word);
    text = ReplaceAll(std::move(text), " " + word + " ", " " + upper + " ");
    if (StartsWithWord(text, word)) text.replace(0, word.size(), upper);
  }
  return text;
}

}  // namespace tb
