#include "rename/replace_all.h"

#include <algorithm>

namespace tb {
namespace {

// Texts here are file names; a user's word list may not blow one up beyond
// this (pairs like "a=aa" listed many times would double it each time).
constexpr std::size_t kGrowthLimit = 4096;

bool FitsAfterReplacing(const std::string& text, const std::string& old_text,
                        const std::string& new_text, std::size_t limit) {
  return text.size() - old_text.size() + new_text.size() <= limit;
}

// One pass that resumes after each inserted text, so an inserted text is
// never searched again.
std::string ReplaceLeftToRight(std::string text, std::size_t from, const std::string& old_text,
                               const std::string& new_text, std::size_t limit) {
  std::size_t p = text.find(old_text, from);
  while (p != std::string::npos && FitsAfterReplacing(text, old_text, new_text, limit)) {
    text.replace(p, old_text.size(), new_text);
    p = text.find(old_text, p + new_text.size());
  }
  return text;
}

}  // namespace

// Rescanning from the start never ends when new_text contains old_text, so
// such a pair gets the single left-to-right pass. Every other pair is
// rescanned: a shrinking pair ends within text.size() replacements, so the
// budget below never cuts it short; only contrived equal-length or growing
// pairs (old "ab", new "bba" doubles on "aaab") can reach it, and then the
// rest is one left-to-right pass.
std::string ReplaceAll(std::string text, const std::string& old_text, const std::string& new_text) {
  if (old_text.empty() || old_text == new_text) return text;
  const std::size_t limit = std::max(text.size(), kGrowthLimit);
  if (new_text.find(old_text) != std::string::npos) {
    return ReplaceLeftToRight(std::move(text), 0, old_text, new_text, limit);
  }
  std::size_t budget = limit;
  std::size_t p = text.find(old_text);
  while (p != std::string::npos && FitsAfterReplacing(text, old_text, new_text, limit)) {
    if (budget-- == 0) return ReplaceLeftToRight(std::move(text), p, old_text, new_text, limit);
    text.replace(p, old_text.size(), new_text);
    // The text before p held no occurrence, so a new one must overlap the
    // inserted text: searching from there equals searching from the start.
    p = text.find(old_text, p >= old_text.size() ? p - old_text.size() + 1 : 0);
  }
  return text;
}

}  // namespace tb
