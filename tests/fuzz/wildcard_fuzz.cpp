// TMatch and the wildcard matcher against a plain recursive transcription of
// the matching rules: same result for every text and pattern, wrapped in "*"
// or not, with and without case.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <map>
#include <utility>

#include "components/match.h"
#include "core/wildcard.h"
#include "memory_file_system.h"

namespace {

char Fold(char c, bool caseSensitive) {
  return !caseSensitive && c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Text and pattern end at their first NUL, as the rules read them. The memo
// only spares repeated calls; it changes no result.
class Reference {
 public:
  Reference(const std::string& text, const std::string& pattern, bool caseSensitive)
      : text_(text.c_str()), pattern_(pattern.c_str()), case_sensitive_(caseSensitive) {}

  bool Matches() { return pattern_[0] == '\0' || Match(0, 0); }

 private:
  bool Match(std::size_t i, std::size_t j) {
    const auto known = memo_.find({i, j});
    if (known != memo_.end()) return known->second;
    return memo_[{i, j}] = Step(i, j);
  }

  bool Step(std::size_t i, std::size_t j) {
    while (true) {
      if (text_[i] == '\0' && pattern_[j] == '\0') return true;
      if (pattern_[j] == '\0') return false;
      if (pattern_[j] == '*') {
        if (pattern_[j + 1] == '\0') return true;
        for (std::size_t k = i;; ++k) {
          if (Match(k, j + 1)) return true;
          if (text_[k] == '\0') return false;
        }
      }
      const char p = Fold(pattern_[j], case_sensitive_);
      const char t = Fold(text_[i], case_sensitive_);
      if (!((p == '?' && t != '\0') || p == t)) return false;
      ++i;
      ++j;
    }
  }

  const char* text_;
  const char* pattern_;
  bool case_sensitive_;
  std::map<std::pair<std::size_t, std::size_t>, bool> memo_;
};

// Few letters, so that runs repeat and the backtracking is exercised.
std::string ConsumeText(FuzzedDataProvider& data, std::size_t maxLength) {
  static constexpr char kAlphabet[] = {'a', 'b', 'A', 'B', '?', '*', '\0', '\xE5', '\xC5'};
  std::string text(data.ConsumeIntegralInRange<std::size_t>(0, maxLength), ' ');
  for (char& c : text) c = kAlphabet[data.ConsumeIntegralInRange<std::size_t>(0, 8)];
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  FuzzedDataProvider data(bytes, size);
  const bool caseSensitive = data.ConsumeBool();
  const std::string pattern = ConsumeText(data, 16);
  const std::string text = ConsumeText(data, 64);

  tb::testing::MemoryFileSystem files("", "", false, false);
  tb::TMatch match(files);
  match.SetCaseSensitive(caseSensitive);
  match.SetPattern(pattern);
  match.SetSource(text);
  if (match.Matches() != Reference(text, "*" + pattern + "*", caseSensitive).Matches()) {
    std::abort();
  }

  // The bare matcher, as directory masks use it: texts without a NUL.
  const std::string bareText = text.substr(0, text.find('\0'));
  const std::string barePattern = pattern.substr(0, pattern.find('\0'));
  const bool bare = tb::WildcardMatches(
      std::string_view(barePattern), std::string_view(bareText),
      [caseSensitive](char p, char t) { return Fold(p, caseSensitive) == Fold(t, caseSensitive); });
  if (bare != (barePattern.empty() ? bareText.empty()
                                   : Reference(bareText, barePattern, caseSensitive).Matches())) {
    std::abort();
  }
  return 0;
}
