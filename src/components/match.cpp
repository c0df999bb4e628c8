/*
 * Tests text or files against a pattern stored wrapped in "*". Matches reads the source in the
 * current mode, and WildcardMatch compares up to the first NUL, folding only ASCII letters when
 * case-insensitive.
 */
#include "components/match.h"

#include "core/wildcard.h"

namespace tb {
namespace {

constexpr std::size_t kLineCharactersTested = 255;

// The characters before the first NUL: the texts compared end there.
std::string UpToNul(const std::string& text) {
  return text.substr(0, text.find('\0'));
}

char FoldAscii(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace

TMatch::TMatch(FileSystem& file_system) : file_system_(file_system) {
  splitter_.SetBreakString(";");
}

std::string TMatch::Pattern() const {
  // Strips the two added "*"; a stored pattern shorter than two characters gives empty text.
  return pattern_.size() < 2 ? std::string() : pattern_.substr(1, pattern_.size() - 2);
}

void TMatch::SetPattern(const std::string& pattern) {
  pattern_ = "*" + pattern + "*";
}

std::string TMatch::Source() {
  if (!source_is_file_) return text_;
  splitter_.SetStringList(files_);
  splitter_.Join();
  return splitter_.BaseString();
}

void TMatch::SetSource(const std::string& source) {
  if (!source_is_file_) {
    text_ = source;
    return;
  }
  splitter_.SetBaseString(source);
  splitter_.Split();
  files_ = splitter_.StringList();
}

bool TMatch::Matches() {
  if (!source_is_file_) return WildcardMatch(text_);
  bool found = false;
  for (const std::string& path : files_) {
    auto file = file_system_.OpenText(path);
    // Reading continues after a match, so every file is read to its end.
    while (!file->Eof()) {
      const std::string line = file->ReadLine().substr(0, kLineCharactersTested);
      if (!found) found = WildcardMatch(line);
    }
    file->Close();
  }
  return found;
}

bool TMatch::WildcardMatch(const std::string& whole_text) const {
  const std::string text = UpToNul(whole_text);
  const std::string pattern = UpToNul(pattern_);
  // A pattern that was never set is empty and matches anything.
  if (pattern.empty()) return true;
  return WildcardMatches(std::string_view(pattern), std::string_view(text), [this](char p, char t) {
    // Folding covers only a to z, so letters outside ASCII compare as they are.
    return case_sensitive_ ? p == t : FoldAscii(p) == FoldAscii(t);
  });
}

}  // namespace tb
