#include "rename/replace_all.h"

#include <algorithm>

namespace tb {
namespace {

// Texts here are file names; a user's word list may not blow one up beyond
// this (a pair like "a=aa" listed many times doubles the text each time). It
// is also the least number of rescans allowed.
constexpr std::size_t kGrowthLimit = 4096;

bool FitsAfterReplacing(const std::string& text, std::string_view oldText, std::string_view newText,
                        std::size_t limit) {
  return text.size() - oldText.size() + newText.size() <= limit;
}

// One pass that resumes after each inserted text, so an inserted text is
// never searched again.
std::string ReplaceLeftToRight(std::string text, std::size_t from, std::string_view oldText,
                               std::string_view newText, std::size_t limit) {
  std::size_t p = text.find(oldText, from);
  while (p != std::string::npos && FitsAfterReplacing(text, oldText, newText, limit)) {
    text.replace(p, oldText.size(), newText);
    p = text.find(oldText, p + newText.size());
  }
  return text;
}

}  // namespace

// Rescanning from the start never ends when newText contains oldText, so
// such a pair gets the single left-to-right pass. Every other pair is
// rescanned: a shrinking pair ends within text.size() replacements, so the
// budget below never cuts it short; only contrived equal-length or growing
// pairs (old "ab", new "bba" doubles on "aaab") can reach it, and then the
// rest is one left-to-right pass.
std::string ReplaceAll(std::string text, std::string_view oldText, std::string_view newText) {
  if (oldText.empty() || oldText == newText) return text;
  // Most calls find nothing: the word-list rules try every entry on every name.
  std::size_t p = text.find(oldText);
  if (p == std::string::npos) return text;
  const std::size_t limit = std::max(text.size(), kGrowthLimit);
  if (newText.find(oldText) != std::string::npos) {
    return ReplaceLeftToRight(std::move(text), p, oldText, newText, limit);
  }
  std::size_t budget = limit;
  while (p != std::string::npos && FitsAfterReplacing(text, oldText, newText, limit)) {
    if (budget-- == 0) return ReplaceLeftToRight(std::move(text), p, oldText, newText, limit);
    text.replace(p, oldText.size(), newText);
    // The text before p held no occurrence, so a new one must overlap the
    // inserted text: searching from there equals searching from the start.
    p = text.find(oldText, p >= oldText.size() ? p - oldText.size() + 1 : 0);
  }
  return text;
}

}  // namespace tb
