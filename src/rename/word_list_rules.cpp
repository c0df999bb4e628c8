#include "rename/word_list_rules.h"

#include <string_view>
#include <vector>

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
  explicit ListWalk(const std::string& list) : list_(LowerCase(list)) {}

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

std::string Spaced(std::string_view before, const std::string& word) {
  std::string spaced(before);
  spaced += word;
  spaced += ' ';
  return spaced;
}

// The prefix test acts on a whole first word only: "dj" must not touch "Django".
bool StartsWithWord(const std::string& text, const std::string& word) {
  if (word.empty() || text.size() < word.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    if (UpperChar(text[i]) != UpperChar(word[i])) return false;
  }
  return text.size() == word.size() || !IsLetterOrDigit(text[word.size()]);
}

// The lowercase and uppercase rules change letter case only, so the text's
// lower-case form stays the same while they run, and an entry that does not
// occur in it cannot act at all. The list is in lower case already, so a
// trimmed entry is the lower-case form of its word: raising the first
// character and lowering it again gives it back.
bool CanAct(const std::string& loweredText, const std::string& loweredWord) {
  return !loweredWord.empty() && loweredText.find(loweredWord) != std::string::npos;
}

// What a rule does with its list, worked out from the list's text. An entry
// that can never act (an empty text to remove or change, a pair whose old
// and new texts are equal) is left out.
struct RemoveEntries {
  std::vector<std::string> texts;

  explicit RemoveEntries(const std::string& listText) {
    ListWalk list(listText);
    while (list.HasMoreEntries()) {
      const std::string_view entry = Trimmed(list.TakeUntil(','));
      if (!entry.empty()) texts.emplace_back(entry);
    }
  }
};

// The old text runs to the next "=", commas included: in "abc,x=y" the only
// pair is "abc,x" to "y". Nothing is trimmed: ".= " turns dots into spaces.
struct ChangeEntries {
  struct Pair {
    std::string oldText;
    std::string newText;
  };
  std::vector<Pair> pairs;

  explicit ChangeEntries(const std::string& listText) {
    ListWalk list(listText);
    while (list.HasMoreEntries()) {
      const std::string_view oldText = list.TakeUntil('=');
      const std::string_view newText = list.TakeUntil(',');
      if (!oldText.empty() && oldText != newText)
        pairs.push_back({std::string(oldText), std::string(newText)});
    }
  }
};

// One word of the lowercase or uppercase list with the texts its steps look
// for and put in.
struct CaseWord {
  std::string lower;         // the trimmed entry, the word's lower-case form
  std::string word;          // as CapitalizeWords leaves it after a space
  std::string wanted;        // the word in the case the rule puts it in
  std::string spacedWord;    // " " + word + " "
  std::string spacedWanted;  // " " + wanted + " "
};

CaseWord MakeCaseWord(std::string_view entry, bool toUpper) {
  CaseWord w;
  w.lower = std::string(Trimmed(entry));
  w.word = WordAsCapitalized(entry);
  w.wanted = toUpper ? UpperCase(w.word) : w.lower;
  w.spacedWord = Spaced(" ", w.word);
  w.spacedWanted = Spaced(" ", w.wanted);
  return w;
}

struct LowercaseWord {
  CaseWord base;
  // A word right after a spaced separator gets its capital back.
  std::string afterSeparatorLower;   // "- " + lower + " "
  std::string afterSeparatorRaised;  // "- " + word, first character raised, + " "
};

struct LowercaseEntries {
  std::vector<LowercaseWord> words;

  explicit LowercaseEntries(const std::string& listText) {
    ListWalk list(listText);
    while (list.HasMoreEntries()) {
      const std::string_view entry = list.TakeUntil(',');
      if (Trimmed(entry).empty()) continue;
      LowercaseWord w{MakeCaseWord(entry, false), {}, {}};
      std::string raised = w.base.word;
      if (!raised.empty()) raised[0] = UpperChar(raised[0]);
      w.afterSeparatorLower = Spaced("- ", w.base.lower);
      w.afterSeparatorRaised = Spaced("- ", raised);
      words.push_back(std::move(w));
    }
  }
};

struct UppercaseEntries {
  std::vector<CaseWord> words;

  explicit UppercaseEntries(const std::string& listText) {
    ListWalk list(listText);
    while (list.HasMoreEntries()) {
      const std::string_view entry = list.TakeUntil(',');
      if (!Trimmed(entry).empty()) words.push_back(MakeCaseWord(entry, true));
    }
  }
};

// A batch reads the same list for every file, and working out its entries
// costs more than applying them: the entries of the last text read are kept
// and worked out again only when the text differs.
template <class Entries>
const Entries& EntriesOf(WordListSource& lists, const std::string& valueName) {
  struct Last {
    std::string listText;
    Entries entries{std::string()};
  };
  thread_local Last last;
  std::string listText = lists.ReadList(valueName);
  if (listText != last.listText) {
    last.entries = Entries(listText);
    last.listText = std::move(listText);
  }
  return last.entries;
}

}  // namespace

std::string ApplyRemoveList(std::string text, WordListSource& lists) {
  for (const std::string& entry : EntriesOf<RemoveEntries>(lists, kRemoveWordlist).texts) {
    text = ReplaceAll(std::move(text), entry, "");
  }
  return text;
}

std::string ApplyChangeList(std::string text, WordListSource& lists) {
  for (const auto& [oldText, newText] : EntriesOf<ChangeEntries>(lists, kChangeWordlist).pairs) {
    text = ReplaceAll(std::move(text), oldText, newText);
  }
  return text;
}

std::string ApplyLowercaseList(std::string text, WordListSource& lists, bool upAfterSeparator) {
  const auto& words = EntriesOf<LowercaseEntries>(lists, kLowercaseWordlist).words;
  const std::string lowered = LowerCase(text);
  for (const LowercaseWord& w : words) {
    if (!CanAct(lowered, w.base.lower)) continue;
    text = ReplaceAll(std::move(text), w.base.spacedWord, w.base.spacedWanted);
    if (upAfterSeparator) {
      text = ReplaceAll(std::move(text), w.afterSeparatorLower, w.afterSeparatorRaised);
    }
    if (StartsWithWord(text, w.base.word)) text.replace(0, w.base.word.size(), w.base.wanted);
  }
  return text;
}

std::string ApplyUppercaseList(std::string text, WordListSource& lists) {
  const auto& words = EntriesOf<UppercaseEntries>(lists, kUppercaseWordlist).words;
  const std::string lowered = LowerCase(text);
  for (const CaseWord& w : words) {
    if (!CanAct(lowered, w.lower)) continue;
    text = ReplaceAll(std::move(text), w.spacedWord, w.spacedWanted);
    if (StartsWithWord(text, w.word)) text.replace(0, w.word.size(), w.wanted);
  }
  return text;
}

}  // namespace tb
