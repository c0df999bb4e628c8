#include "rename/artist_rules.h"

#include "core/windows1252.h"
#include "rename/replace_all.h"

namespace tb {
namespace {

// A leading bracket pair gives way to a separator where it closes; without
// a closing bracket the separator goes in front.
void UnbracketLeading(std::string& text, char opening, char closing) {
  if (text.empty() || text.front() != opening) return;
  text.erase(0, 1);
  const std::size_t close = text.find(closing);
  if (close == std::string::npos) {
    text.insert(0, "-");
  } else {
    text[close] = '-';
  }
}

// "the" counts only as a word of its own, so "theatre - x" keeps its name;
// any other character ends the word, as the dot of "the.cure-x" does.
bool StartsWithArticle(const std::string& text) {
  if (text.size() < 3 || !EqualsIgnoreCase(text.substr(0, 3), "the")) return false;
  return text.size() == 3 || !IsLetterOrDigit(text[3]);
}

}  // namespace

std::string UnbracketArtist(std::string text) {
  if (text.empty()) return text;
  UnbracketLeading(text, '[', ']');
  UnbracketLeading(text, '(', ')');
  text = ReplaceAll(std::move(text), "- -", "-");
  return ReplaceAll(std::move(text), "--", "-");
}

std::string MoveArticle(std::string text) {
  const std::size_t dash = text.find('-');
  if (!StartsWithArticle(text) || dash == std::string::npos) return text;
  const std::string artist = Trim(Trim(text.substr(3, dash - 3)) + ", the");
  return artist + text.substr(dash);
}

std::string UppercaseArtistPart(std::string text) {
  const std::size_t dash = text.find('-');
  if (dash == std::string::npos) return text;
  return UpperCase(text.substr(0, dash)) + text.substr(dash);
}

}  // namespace tb
