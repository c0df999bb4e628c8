/*
 * Reads and writes the registry editor's export text. Parse decodes the bytes to UTF-16, splits
 * them into lines and checks the header. It then hands each line to ParseLine. A [key] line sets
 * key_, and the value lines after it write into that key in result_.tree. The first problem is
 * recorded while reading continues. FormatRegText walks every hive depth-first, writes sections
 * and values in the forms the parser reads, and encodes the text as UTF-16LE after an FF FE mark.
 */
#include "registry/reg_text.h"

#include <vector>

#include "core/windows1252.h"
#include "registry/value_codec.h"

namespace tb {
namespace {

const std::u16string kVersion5 = u"Windows Registry Editor Version 5.00";
const std::u16string kVersion4 = u"REGEDIT4";

bool HasPrefix(const std::string& bytes, const std::string& prefix) {
  // When bytes are shorter than prefix, compare sees only the shorter part and reports a mismatch,
  // so short input needs no separate test.
  return bytes.compare(0, prefix.size(), prefix) == 0;
}

// Nothing when bytes are not valid UTF-8.
std::optional<std::u16string> Utf16FromUtf8(const std::string& bytes) {
  std::u16string text;
  // The loop does not advance pos itself; DecodeUtf8 must move it past each code point it reads.
  for (std::size_t pos = 0; pos < bytes.size();) {
    const auto code_point = DecodeUtf8(bytes, pos);
    if (!code_point) return std::nullopt;
    AppendUtf16(text, *code_point);
  }
  return text;
}

// Characters a quoted text spells as a backslash and a letter; any other
// backslash stands for itself.
struct Escape {
  char16_t character;
  char16_t letter;
};
// Escaped reads this table by character and ParseQuoted by letter, so an entry added here is
// written and read back alike; a NUL in a name is written as a backslash and "0".
constexpr Escape kEscapes[] = {
    {u'\\', u'\\'}, {u'"', u'"'}, {u'\n', u'n'}, {u'\r', u'r'}, {u'\0', u'0'}};

const Escape* EscapeOfCharacter(char16_t c) {
  for (const Escape& escape : kEscapes) {
    if (escape.character == c) return &escape;
  }
  return nullptr;
}

const Escape* EscapeOfLetter(char16_t letter) {
  for (const Escape& escape : kEscapes) {
    if (escape.letter == letter) return &escape;
  }
  return nullptr;
}

bool IsBlank(char16_t c) {
  return c == u' ' || c == u'\t';
}

std::u16string TrimLeft(const std::u16string& text) {
  std::size_t start = 0;
  while (start < text.size() && IsBlank(text[start])) ++start;
  return text.substr(start);
}

std::u16string TrimRight(const std::u16string& text) {
  std::size_t end = text.size();
  while (end > 0 && IsBlank(text[end - 1])) --end;
  return text.substr(0, end);
}

// CR, LF and CRLF each end one line. Empty lines stay in the list, so index plus one remains the
// file's line number for Problem. A break at the very end adds no empty last line.
std::vector<std::u16string> SplitLines(const std::u16string& text) {
  std::vector<std::u16string> lines;
  std::u16string line;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'\r' || text[i] == u'\n') {
      if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
      lines.push_back(std::move(line));
      line.clear();
    } else {
      line.push_back(text[i]);
    }
  }
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

int HexDigit(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

// Hex digits, at most max_digits of them, and nothing else.
std::optional<std::uint32_t> ParseHexNumber(const std::u16string& text, std::size_t max_digits) {
  // Eight digits fill 32 bits exactly, so the shift cannot overflow when max_digits is 8. "1f"
  // gives 0x1F; "" and "1 f" give nothing.
  if (text.empty() || text.size() > max_digits) return std::nullopt;
  std::uint32_t number = 0;
  for (char16_t c : text) {
    const int digit = HexDigit(c);
    if (digit < 0) return std::nullopt;
    number = number << 4 | static_cast<std::uint32_t>(digit);
  }
  return number;
}

bool StartsWithNoCase(const std::u16string& text, const std::u16string& prefix) {
  if (text.size() < prefix.size()) return false;
  return RegistryUpcase(text.substr(0, prefix.size())) == RegistryUpcase(prefix);
}

bool IsTextType(std::uint32_t type) {
  return type == reg::kSz || type == reg::kExpandSz || type == reg::kMultiSz;
}

// Meant for one Parse call: result_ is moved out at the end, and lines_, key_ and ansi_data_ are
// never reset.
class Parser {
 public:
  ParsedRegText Parse(const std::string& bytes) {
    lines_ = SplitLines(Decode(bytes));
    std::size_t index = 0;
    while (index < lines_.size() && TrimRight(TrimLeft(lines_[index])).empty()) ++index;
    // Leading blank lines are skipped, and the header must match exactly after trimming, case
    // included. Without a header, the problem is recorded at that line and parsing resumes from
    // the same line, so it is still read as a key or value line. Text of only blank lines gives an
    // empty tree and no problem.
    const std::u16string header =
        index < lines_.size() ? TrimRight(TrimLeft(lines_[index])) : std::u16string();
    if (header == kVersion5 || header == kVersion4) {
      ansi_data_ = header == kVersion4;
      ++index;
    } else if (index < lines_.size()) {
      Problem(index,
              "the first line is not \"Windows Registry Editor Version 5.00\" or \"REGEDIT4\"");
    }
    // ParseLine may advance index past continuation lines it has joined.
    for (; index < lines_.size(); ++index) ParseLine(index);
    return std::move(result_);
  }

 private:
  std::u16string Decode(const std::string& bytes) {
    // The order is: UTF-16LE after an FF FE mark; UTF-8 after an EF BB BF mark when valid; UTF-8
    // for all the bytes when "REGEDIT4" appears nowhere and they are valid; otherwise
    // Windows-1252, which takes any byte.
    if (HasPrefix(bytes, "\xFF\xFE")) return Utf16OfLeBytes(std::string_view(bytes).substr(2));
    if (HasPrefix(bytes, "\xEF\xBB\xBF")) {
      if (auto text = Utf16FromUtf8(bytes.substr(3))) return *text;
    }
    // A version 5 file saved by a text editor as UTF-8.
    if (bytes.find("REGEDIT4") == std::string::npos) {
      if (auto text = Utf16FromUtf8(bytes)) return *text;
    }
    return Utf16FromWindows1252(bytes);
  }

  void Problem(std::size_t index, const std::string& message) {
    // Only the first problem is kept, with a 1-based line number; later ones are dropped while
    // parsing goes on.
    if (!result_.problem) result_.problem = RegTextProblem{static_cast<int>(index) + 1, message};
  }

  void ParseLine(std::size_t& index) {
    const std::size_t first = index;
    const std::u16string line = TrimRight(TrimLeft(lines_[index]));
    if (line.empty() || line[0] == u';' || line[0] == u'#') return;
    if (line[0] == u'[') return ParseSection(first, line);
    if (line[0] != u'"' && line[0] != u'@') {
      return Problem(first, "a line that is neither a [key] nor a \"name\"=value");
    }
    std::u16string whole = line;
    // Hex data continue on the next line after a closing backslash.
    while (whole.back() == u'\\' && IsHexValue(whole) && index + 1 < lines_.size()) {
      whole.pop_back();
      whole += TrimRight(TrimLeft(lines_[++index]));
      if (whole.empty()) break;
    }
    ParseValue(first, whole);
  }

  static bool IsHexValue(const std::u16string& line) {
    // rfind takes the last "=", so a quoted name containing "=" still leads to the data, which for
    // hex holds none.
    const std::size_t equals = line.rfind(u'=');
    return equals != std::u16string::npos &&
           StartsWithNoCase(TrimLeft(line.substr(equals + 1)), u"hex");
  }

  void ParseSection(std::size_t index, const std::u16string& line) {
    // Cleared first so that values after a malformed or [-deleting] section are reported as
    // outside any key instead of landing in the previous key.
    key_ = nullptr;
    const std::size_t close = line.rfind(u']');
    if (close == std::u16string::npos) return Problem(index, "a [key] line without \"]\"");
    std::u16string path = line.substr(1, close - 1);
    const bool remove = !path.empty() && path[0] == u'-';
    if (remove) path.erase(0, 1);
    const std::size_t slash = path.find(u'\\');
    // With no backslash, slash is npos and the whole path is the hive name; HiveFromName takes
    // full and short names in any ASCII case.
    const auto hive = HiveFromName(Windows1252FromUtf16(path.substr(0, slash)));
    if (!hive) return Problem(index, "a key outside the known root keys");
    std::vector<std::u16string> names;
    // Each pass takes the name after the backslash at start. For "HKLM\a\b", slash is 4, the first
    // name "a" ends at 6, then "b" runs to the end. A trailing or doubled backslash yields an
    // empty name and a problem.
    for (std::size_t start = slash; start != std::u16string::npos;) {
      const std::size_t end = path.find(u'\\', start + 1);
      names.push_back(path.substr(start + 1, end == std::u16string::npos ? end : end - start - 1));
      if (names.back().empty()) return Problem(index, "a key path with an empty name");
      start = end;
    }
    if (remove) {
      // A deletion naming only a hive does nothing, since Delete refuses an empty path.
      result_.tree.Delete(*hive, names);
    } else {
      // key_ points into the tree's maps, whose nodes keep their address as others are inserted;
      // it is cleared before any later Delete.
      key_ = &result_.tree.Create(*hive, names);
    }
  }

  // A quoted text from position pos, which holds the opening quote.
  static std::optional<std::u16string> ParseQuoted(const std::u16string& line, std::size_t& pos) {
    // On success, pos ends just past the closing quote. A backslash before a known letter gives
    // that letter's character; before anything else, both are kept, so a\qb reads as a\qb. An
    // escaped quote does not end the text. A backslash as the last character, or no closing quote,
    // gives nothing.
    std::u16string text;
    for (++pos; pos < line.size(); ++pos) {
      char16_t c = line[pos];
      if (c == u'"') {
        ++pos;
        return text;
      }
      if (c == u'\\' && pos + 1 < line.size()) {
        const char16_t next = line[++pos];
        const Escape* escape = EscapeOfLetter(next);
        if (escape == nullptr) text.push_back(u'\\');
        c = escape != nullptr ? escape->character : next;
      }
      text.push_back(c);
    }
    return std::nullopt;
  }

  static bool OnlyCommentAfter(const std::u16string& rest) {
    const std::u16string trimmed = TrimLeft(rest);
    return trimmed.empty() || trimmed[0] == u';';
  }

  void ParseValue(std::size_t index, const std::u16string& line) {
    std::size_t pos = 0;
    std::u16string name;
    // "@" names the default value, held under the empty name.
    if (line[0] == u'@') {
      pos = 1;
    } else {
      auto quoted = ParseQuoted(line, pos);
      if (!quoted) return Problem(index, "a value name without its closing quote");
      name = *quoted;
    }
    while (pos < line.size() && IsBlank(line[pos])) ++pos;
    if (pos >= line.size() || line[pos] != u'=') return Problem(index, "a value without \"=\"");
    const std::u16string data = TrimLeft(line.substr(pos + 1));
    // The syntax is checked before whether a key is open, so a broken line outside any key reports
    // its syntax.
    if (key_ == nullptr) return Problem(index, "a value outside any [key]");
    // Removing a value that does not exist is not a problem.
    if (data == u"-") {
      key_->RemoveValue(name);
    } else if (!data.empty() && data[0] == u'"') {
      std::size_t end = 0;
      auto text = ParseQuoted(data, end);
      if (!text || !OnlyCommentAfter(data.substr(end))) {
        return Problem(index, "a text value without its closing quote");
      }
      key_->SetValue(name, reg::kSz, RegistryTextData(*text));
    } else if (StartsWithNoCase(data, u"dword:")) {
      // Only hex digits may follow the colon, with trailing blanks allowed; a blank after the
      // colon or a trailing comment fails.
      auto number = ParseHexNumber(TrimRight(data.substr(6)), 8);
      if (!number) return Problem(index, "a dword: value that is not 1 to 8 hex digits");
      key_->SetValue(name, reg::kDword, RegistryDwordData(*number));
    } else if (StartsWithNoCase(data, u"hex")) {
      // ParseHex writes through key_, which the caller has already checked is not null.
      ParseHex(index, name, data);
    } else {
      Problem(index, "a value of an unknown form");
    }
  }

  void ParseHex(std::size_t index, const std::u16string& name, const std::u16string& data) {
    // Plain "hex:" is binary. In "hex(n):", n is a hex type number, so "hex(7):" is type 7 and
    // "hex(1a):" is type 26.
    std::uint32_t type = reg::kBinary;
    std::size_t pos = 3;
    if (pos < data.size() && data[pos] == u'(') {
      const std::size_t close = data.find(u')', pos);
      auto number = close == std::u16string::npos
                        ? std::nullopt
                        : ParseHexNumber(data.substr(pos + 1, close - pos - 1), 8);
      if (!number) return Problem(index, "a hex(n): value with a bad type number");
      type = *number;
      pos = close + 1;
    }
    if (pos >= data.size() || data[pos] != u':') return Problem(index, "a hex value without \":\"");
    std::string bytes;
    std::u16string list = data.substr(pos + 1);
    // The byte list ends at a ";" comment. One trailing comma is dropped, so "01,02," holds two
    // bytes, and an empty list gives empty data.
    const std::size_t comment = list.find(u';');
    if (comment != std::u16string::npos) list.erase(comment);
    list = TrimRight(list);
    if (!list.empty() && list.back() == u',') list.pop_back();
    for (std::size_t start = 0; !list.empty() && start <= list.size();) {
      const std::size_t end = list.find(u',', start);
      // Each item may have blanks around it and holds one or two hex digits: "1" reads as 0x01,
      // and the empty item in "01,,02" is a problem.
      const auto byte = ParseHexNumber(
          TrimRight(TrimLeft(list.substr(start, end == std::u16string::npos ? end : end - start))),
          2);
      if (!byte) return Problem(index, "a hex value with a byte that is not two hex digits");
      bytes.push_back(static_cast<char>(*byte));
      if (end == std::u16string::npos) break;
      start = end + 1;
    }
    // REGEDIT4 keeps text data in the ANSI code page; the registry keeps UTF-16.
    if (ansi_data_ && IsTextType(type)) bytes = Utf16LeBytes(Utf16FromWindows1252(bytes));
    key_->SetValue(name, type, bytes);
  }

  std::vector<std::u16string> lines_;
  ParsedRegText result_;
  RegistryNode* key_ = nullptr;
  // True only after a REGEDIT4 header.
  bool ansi_data_ = false;
};

std::u16string Escaped(const std::u16string& text) {
  // The inverse of ParseQuoted: only characters in kEscapes get a backslash, so a backslash
  // doubles and a tab stays as it is.
  std::u16string out;
  for (char16_t c : text) {
    const Escape* escape = EscapeOfCharacter(c);
    if (escape == nullptr) {
      out.push_back(c);
    } else {
      out.push_back(u'\\');
      out.push_back(escape->letter);
    }
  }
  return out;
}

// Text data the editor writes as "text": UTF-16 ending in its one NUL,
// with no line breaks, which the "text" form cannot carry everywhere.
bool IsPlainText(const RegistryValue& value) {
  // Only kSz data of even length qualify, and RegistryTextData of the decoded text must give back
  // the same bytes. Data that differ, such as text without its NUL, fail here and are written in
  // the hex(n) form byte for byte.
  if (value.type != reg::kSz || value.data.size() % 2 != 0 || value.data.size() < 2) return false;
  const std::u16string text = TextOfRegistryData(value.data);
  if (RegistryTextData(text) != value.data) return false;
  return text.find_first_of(u"\r\n") == std::u16string::npos;
}

std::u16string HexByte(unsigned char byte) {
  static constexpr char16_t kDigits[] = u"0123456789abcdef";
  // High nibble first, lower-case: 0xA5 gives "a5".
  return {kDigits[byte >> 4], kDigits[byte & 0xF]};
}

void AppendValue(std::u16string& out, const RegistryValue& value) {
  std::u16string line = value.name.empty() ? u"@=" : u"\"" + Escaped(value.name) + u"\"=";
  if (IsPlainText(value)) {
    out += line + u"\"" + Escaped(TextOfRegistryData(value.data)) + u"\"\r\n";
    return;
  }
  // The dword form is used only when the type is dword and DwordOfRegistryData decodes the data;
  // anything else goes to hex(n). The four bytes are written high first, so 0x1234 gives
  // "dword:00001234".
  const auto number = value.type == reg::kDword ? DwordOfRegistryData(value.data) : std::nullopt;
  if (number) {
    line += u"dword:";
    for (int shift = 24; shift >= 0; shift -= 8) line += HexByte(*number >> shift & 0xFF);
    out += line + u"\r\n";
    return;
  }
  if (value.type == reg::kBinary) {
    line += u"hex:";
  } else {
    static constexpr char16_t kDigits[] = u"0123456789abcdef";
    std::u16string number;
    // The type is written in lower-case hex without leading zeros; the empty() test makes type 0
    // give "hex(0):".
    for (std::uint32_t n = value.type; number.empty() || n != 0; n >>= 4) {
      number.insert(number.begin(), kDigits[n & 0xF]);
    }
    line += u"hex(" + number + u"):";
  }
  for (std::size_t i = 0; i < value.data.size(); ++i) {
    // Before each byte after the first, a line that would pass 77 characters with two digits and a
    // comma is ended with a backslash. The comma after the previous byte stays before it, which is
    // the form ParseLine joins back.
    if (i > 0 && line.size() + 3 > 77) {
      out += line + u"\\\r\n";
      line = u"  ";
    }
    line += HexByte(static_cast<unsigned char>(value.data[i]));
    if (i + 1 < value.data.size()) line += u",";
  }
  out += line + u"\r\n";
}

// Keys with values, and leaves, get a section; the path of a section
// creates every key above it.
void AppendKey(std::u16string& out, const std::u16string& path, const RegistryNode& node,
               bool is_hive) {
  // A key gets a section when it has values, or when it is a leaf that is not a hive. A key with
  // only children is left to the sections below it, since reading a path creates every key on it.
  // An empty hive writes nothing.
  if (!node.Values().empty() || (node.Children().empty() && !is_hive)) {
    out += u"[" + path + u"]\r\n";
    for (const auto& [upper, value] : node.Values()) AppendValue(out, value);
    out += u"\r\n";
  }
  // Children come in upper-case name order, so equal trees give the same text.
  for (const auto& [upper, child] : node.Children()) {
    AppendKey(out, path + u"\\" + child.Name(), child, false);
  }
}

}  // namespace

ParsedRegText ParseRegText(const std::string& bytes) {
  return Parser().Parse(bytes);
}

std::string FormatRegText(const RegistryTree& tree) {
  std::u16string text = kVersion5 + u"\r\n\r\n";
  for (RootHive hive : kAllHives) {
    AppendKey(text, Utf16FromWindows1252(HiveName(hive)), tree.Hive(hive), true);
  }
  // The FF FE mark and UTF-16LE are the first form Decode checks for.
  return "\xFF\xFE" + Utf16LeBytes(text);
}

}  // namespace tb
