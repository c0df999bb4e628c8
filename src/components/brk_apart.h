#pragma once

#include <string>
#include <vector>

namespace tb {

// Turns a text with separators into a list of pieces and back. Set the
// properties, call Split or Join, then read the other side.
class TBrkApart {
 public:
  const std::string& BaseString() const { return base_string_; }
  void SetBaseString(const std::string& text) { base_string_ = text; }
  // Any text, also of several characters; nothing around it is trimmed.
  const std::string& BreakString() const { return break_string_; }
  void SetBreakString(const std::string& separator) { break_string_ = separator; }
  bool AllowEmptyString() const { return allow_empty_string_; }
  void SetAllowEmptyString(bool allow) { allow_empty_string_ = allow; }
  std::vector<std::string>& StringList() { return string_list_; }
  void SetStringList(const std::vector<std::string>& list) { string_list_ = list; }

  // Fills StringList from BaseString; empty pieces only when allowed.
  void Split();
  // Sets BaseString from StringList. The first entry is always taken, later
  // empty entries only when allowed.
  void Join();

 private:
  std::string base_string_;
  std::string break_string_;
  bool allow_empty_string_ = false;
  std::vector<std::string> string_list_;
};

}  // namespace tb
