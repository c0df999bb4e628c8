/*
 * Reads values out of key-file text and writes strings in the quoting each desktop file form
 * needs. KeyFileValue scans line by line and tracks whether the last section header matched. The
 * writers walk the text one byte at a time, so multibyte UTF-8 sequences pass through unchanged.
 * DesktopExecArgument first applies Exec quoting and then key-file escaping, so each backslash
 * added for a quote is doubled again.
 */
#include "config/desktop_entry_text.h"

#include <sstream>

namespace tb {
namespace {

// Strips spaces, tabs and carriage returns at both ends, so CRLF files read like LF ones; a blank
// line becomes empty.
std::string Trimmed(const std::string& text) {
  const auto begin = text.find_first_not_of(" \t\r");
  if (begin == std::string::npos) return "";
  return text.substr(begin, text.find_last_not_of(" \t\r") - begin + 1);
}

}  // namespace

std::optional<std::string> KeyFileValue(const std::string& text, const std::string& group,
                                        const std::string& key) {
  std::istringstream in(text);
  std::string line;
  bool inGroup = false;
  while (std::getline(in, line)) {
    line = Trimmed(line);
    if (line.empty() || line.front() == '#') continue;
    if (line.front() == '[') {
      // A header decides membership for every line up to the next header; the first matching key
      // wins, so a later duplicate is never seen.
      inGroup = line == "[" + group + "]";
      continue;
    }
    if (!inGroup) continue;
    const auto equals = line.find('=');
    if (equals == std::string::npos || Trimmed(line.substr(0, equals)) != key) continue;
    return Trimmed(line.substr(equals + 1));
  }
  return std::nullopt;
}

std::vector<std::string> KeyFileList(const std::string& value) {
  std::vector<std::string> items;
  std::string item;
  std::istringstream in(value);
  // Example: "a.desktop;;b.desktop;" gives two items, because empty pieces are dropped and the
  // trailing ";" yields nothing.
  while (std::getline(in, item, ';')) {
    if (!item.empty()) items.push_back(item);
  }
  return items;
}

std::string KeyFileString(const std::string& text) {
  std::string value;
  for (char c : text) {
    switch (c) {
      case '\\':
        value += "\\\\";
        break;
      case '\n':
        value += "\\n";
        break;
      case '\t':
        value += "\\t";
        break;
      case '\r':
        value += "\\r";
        break;
      default:
        value += c;
    }
  }
  return value;
}

std::string DesktopExecArgument(const std::string& argument) {
  std::string quoted = "\"";
  for (char c : argument) {
    // Example: a$b%c becomes "a\$b%%c" here, and KeyFileString then doubles the backslash, giving
    // "a\\$b%%c".
    if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
    quoted += c == '%' ? std::string("%%") : std::string(1, c);
  }
  quoted += '"';
  return KeyFileString(quoted);
}

std::string ShellWord(const std::string& text) {
  std::string word = "'";
  // Each single quote closes the quoted run, adds an escaped quote and reopens it: it's becomes
  // 'it'\''s'.
  for (char c : text) word += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return word + "'";
}

std::string XmlEscaped(const std::string& text) {
  std::string escaped;
  for (char c : text) {
    switch (c) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      case '"':
        escaped += "&quot;";
        break;
      case '\'':
        escaped += "&apos;";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

}  // namespace tb
