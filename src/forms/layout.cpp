/*
 * Parses form-description text into a tree of LayoutObject and gives LayoutValue its typed
 * accessors. Parser moves one cursor, pos_, through the text, and SkipBlanks counts each newline
 * into line_, so every Fail raises LayoutError at the current line. ParseObject reads the header,
 * then properties and nested objects until 'end'; ParseValue chooses the value kind from its first
 * character. Each accessor checks the kind and raises LayoutError naming the value's line.
 */
#include "forms/layout.h"

#include <cctype>

namespace tb {

LayoutError::LayoutError(int line, const std::string& message)
    : std::runtime_error("layout line " + std::to_string(line) + ": " + message), line_(line) {}

namespace {

const char* KindName(LayoutValue::Kind kind) {
  switch (kind) {
    case LayoutValue::Kind::Number:
      return "a number";
    case LayoutValue::Kind::Identifier:
      return "an identifier";
    case LayoutValue::Kind::String:
      return "a string";
    case LayoutValue::Kind::Set:
      return "a set";
    case LayoutValue::Kind::StringList:
      return "a list of strings";
  }
  return "a value";
}

void Expect(const LayoutValue& value, LayoutValue::Kind kind) {
  if (value.kind != kind) {
    throw LayoutError(
        value.line, std::string("expected ") + KindName(kind) + ", found " + KindName(value.kind));
  }
}

bool IsIdentifierStart(char c) {
  return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}

bool IsIdentifierPart(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.';
}

bool IsDigit(char c) {
  return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

class Parser {
 public:
  explicit Parser(std::string_view text) : text_(text) {}

  LayoutObject ParseDocument() {
    LayoutObject root = ParseObject();
    SkipBlanks();
    if (pos_ < text_.size()) Fail("unexpected text after the last 'end'");
    return root;
  }

 private:
  [[noreturn]] void Fail(const std::string& message) const { throw LayoutError(line_, message); }

  void SkipBlanks() {
    // Any byte up to space counts as blank, control characters included; the unsigned cast keeps
    // Windows-1252 bytes above 127 from counting as blanks.
    while (pos_ < text_.size() && static_cast<unsigned char>(text_[pos_]) <= ' ') {
      if (text_[pos_] == '\n') ++line_;
      ++pos_;
    }
  }

  bool AtEnd() {
    SkipBlanks();
    return pos_ >= text_.size();
  }

  // Peek skips blanks first, so every token check starts at the next non-blank character; '\0'
  // marks the end of the text.
  char Peek() { return AtEnd() ? '\0' : text_[pos_]; }

  void ExpectChar(char c) {
    if (Peek() != c) Fail(std::string("expected '") + c + "'");
    ++pos_;
  }

  std::string Identifier() {
    if (!IsIdentifierStart(Peek())) Fail("expected a name");
    std::size_t start = pos_;
    while (pos_ < text_.size() && IsIdentifierPart(text_[pos_])) ++pos_;
    return std::string(text_.substr(start, pos_ - start));
  }

  // Looks ahead without moving pos_ and compares the whole identifier case-insensitively, so 'END'
  // is a keyword but 'endpoint' is not.
  bool NextWordIs(std::string_view word) {
    if (!IsIdentifierStart(Peek())) return false;
    std::size_t end = pos_;
    while (end < text_.size() && IsIdentifierPart(text_[end])) ++end;
    return EqualsIgnoringCase(text_.substr(pos_, end - pos_), word);
  }

  LayoutObject ParseObject() {
    if (!NextWordIs("object")) Fail("expected 'object'");
    LayoutObject object;
    object.line = line_;
    // Consumes the 'object' keyword that NextWordIs matched.
    Identifier();
    object.name = Identifier();
    ExpectChar(':');
    object.className = Identifier();
    while (true) {
      if (AtEnd()) Fail("missing 'end' of object " + object.name);
      if (NextWordIs("end")) {
        Identifier();
        return object;
      }
      if (NextWordIs("object")) {
        object.children.push_back(ParseObject());
        continue;
      }
      std::string property = Identifier();
      ExpectChar('=');
      object.properties.emplace_back(std::move(property), ParseValue());
    }
  }

  LayoutValue ParseValue() {
    LayoutValue value;
    char c = Peek();
    value.line = line_;
    if (c == '\'' || c == '#') {
      value.kind = LayoutValue::Kind::String;
      value.text = ParseString();
    } else if (c == '-' || IsDigit(c)) {
      value.kind = LayoutValue::Kind::Number;
      value.number = ParseNumber();
    } else if (c == '[') {
      value.kind = LayoutValue::Kind::Set;
      ++pos_;
      while (Peek() != ']') {
        if (!value.items.empty()) ExpectChar(',');
        value.items.push_back(Identifier());
      }
      ++pos_;
    } else if (c == '(') {
      value.kind = LayoutValue::Kind::StringList;
      ++pos_;
      while (Peek() != ')') {
        if (AtEnd()) Fail("missing ')'");
        value.items.push_back(ParseString());
      }
      ++pos_;
    } else if (IsIdentifierStart(c) && !NextWordIs("end") && !NextWordIs("object")) {
      value.kind = LayoutValue::Kind::Identifier;
      value.text = Identifier();
    } else {
      Fail("expected a value");
    }
    return value;
  }

  std::int64_t ParseNumber() {
    bool negative = text_[pos_] == '-';
    if (negative) ++pos_;
    if (pos_ >= text_.size() || !IsDigit(text_[pos_])) Fail("expected digits");
    std::int64_t number = 0;
    while (pos_ < text_.size() && IsDigit(text_[pos_])) {
      number = number * 10 + (text_[pos_++] - '0');
      // Checked after every digit, so a number never passes 2147483647 and AsInt's cast to int
      // keeps every parsed value; with a minus sign the lowest is -2147483647.
      if (number > 0x7fffffff) Fail("number out of range");
    }
    return negative ? -number : number;
  }

  // Quoted parts and #nnn codes; "+" joins pieces across lines.
  std::string ParseString() {
    std::string result;
    if (Peek() != '\'' && Peek() != '#') Fail("expected a string");
    while (true) {
      if (pos_ < text_.size() && text_[pos_] == '\'') {
        ++pos_;
        while (true) {
          // A quoted part cannot cross a line, so a long string is split into pieces joined by
          // '+'.
          if (pos_ >= text_.size() || text_[pos_] == '\n') Fail("unterminated string");
          char ch = text_[pos_++];
          if (ch != '\'') {
            result += ch;
          } else if (pos_ < text_.size() && text_[pos_] == '\'') {
            result += '\'';
            ++pos_;
          } else {
            break;
          }
        }
      } else if (pos_ < text_.size() && text_[pos_] == '#') {
        ++pos_;
        if (pos_ >= text_.size() || !IsDigit(text_[pos_])) Fail("expected a character code");
        std::int64_t code = ParseNumber();
        // The code becomes a single byte, so #233 adds the one byte 233.
        if (code > 255) Fail("character code above 255");
        result += static_cast<char>(code);
      } else if (Peek() == '+') {
        ++pos_;
        if (Peek() != '\'' && Peek() != '#') Fail("expected a string after '+'");
      } else {
        return result;
      }
    }
  }

  std::string_view text_;
  std::size_t pos_ = 0;
  int line_ = 1;
};

}  // namespace

int LayoutValue::AsInt() const {
  Expect(*this, Kind::Number);
  // ParseNumber keeps parsed numbers within int range, so this cast loses nothing for them.
  return static_cast<int>(number);
}

bool LayoutValue::AsBool() const {
  Expect(*this, Kind::Identifier);
  // True and False match in any case, as the keywords do.
  if (EqualsIgnoringCase(text, "True")) return true;
  if (EqualsIgnoringCase(text, "False")) return false;
  throw LayoutError(line, "expected True or False, found " + text);
}

const std::string& LayoutValue::AsString() const {
  Expect(*this, Kind::String);
  return text;
}

const std::string& LayoutValue::AsIdentifier() const {
  Expect(*this, Kind::Identifier);
  return text;
}

const std::vector<std::string>& LayoutValue::AsSet() const {
  Expect(*this, Kind::Set);
  return items;
}

const std::vector<std::string>& LayoutValue::AsStringList() const {
  Expect(*this, Kind::StringList);
  return items;
}

LayoutObject ParseLayout(std::string_view text) {
  return Parser(text).ParseDocument();
}

}  // namespace tb
