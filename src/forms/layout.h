#pragma once

#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Window layouts are kept as text in the form-description format:
//
//   object Form1: TForm1
//     Caption = 'Main'#233
//     ClientWidth = 330
//     BorderIcons = []
//     object Panel1: TPanel
//       Align = alClient
//     end
//   end
//
// Strings are Windows-1252 bytes: quoted parts ('' is a quote) and #nnn
// character codes, joined by juxtaposition or "+". Lists of strings are
// written in parentheses, sets in brackets.
namespace tb {

class LayoutError : public std::runtime_error {
 public:
  LayoutError(int line, const std::string& message);
  int Line() const { return line_; }

 private:
  int line_;
};

struct LayoutValue {
  enum class Kind { Number, Identifier, String, Set, StringList };
  Kind kind = Kind::Number;
  std::int64_t number = 0;
  std::string text;                // identifier or string
  std::vector<std::string> items;  // set members or list strings
  int line = 0;

  // Each accessor raises LayoutError naming the line when the kind does not fit.
  int AsInt() const;
  bool AsBool() const;
  const std::string& AsString() const;
  const std::string& AsIdentifier() const;
  const std::vector<std::string>& AsSet() const;
  const std::vector<std::string>& AsStringList() const;

  // The value an identifier stands for among names; LayoutError
  // "unknown <what> <identifier>" for any other identifier.
  template <typename T>
  T AsOneOf(std::initializer_list<std::pair<std::string_view, T>> names,
            const std::string& what) const {
    const std::string& name = AsIdentifier();
    for (const auto& [text, meaning] : names) {
      if (name == text) return meaning;
    }
    throw LayoutError(line, "unknown " + what + " " + name);
  }
};

struct LayoutObject {
  std::string name;
  std::string className;
  std::vector<std::pair<std::string, LayoutValue>> properties;  // in file order
  std::vector<LayoutObject> children;
  int line = 0;
};

LayoutObject ParseLayout(std::string_view text);

}  // namespace tb
