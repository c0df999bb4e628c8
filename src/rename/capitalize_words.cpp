#include "rename/capitalize_words.h"

namespace tb {
namespace {

constexpr unsigned char kSmallAUmlaut = 0xE4;
constexpr unsigned char kSmallARing = 0xE5;
constexpr unsigned char kSmallOUmlaut = 0xF6;

// The 29 pairs: other accented letters deliberately stay in lower case.
bool InWordInitialTable(char c) {
  const auto b = static_cast<unsigned char>(c);
  return (b >= 'a' && b <= 'z') || b == kSmallAUmlaut || b == kSmallARing || b == kSmallOUmlaut;
}

bool IsWordSeparator(char c) {
  return c == ' ' || c == '(' || c == '-';
}

char Placeholder(char separator) {
  switch (separator) {
    case ' ':
      return '_';
    case '(':
      return '|';
    default:
      return '~';
  }
}

}  // namespace

// One pass has the effect of the three passes over spaces, "(" and "-": a
// raised letter is never a separator, so no pass changes what another sees.
std::string CapitalizeWords(std::string text) {
  for (std::size_t i = 1; i < text.size(); ++i) {
    if (IsWordSeparator(text[i - 1]) && InWordInitialTable(text[i])) {
      // Every pair of the table lies 0x20 apart.
      text[i] = static_cast<char>(static_cast<unsigned char>(text[i]) - 0x20);
    }
  }
  for (char& c : text) {
    if (IsWordSeparator(c)) c = Placeholder(c);
  }
  return text;
}

}  // namespace tb
