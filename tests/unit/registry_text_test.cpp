/*
 * Tests the .reg text format in both directions. ParseRegText reads both version 5 files (UTF-16LE
 * with a byte order mark) and REGEDIT4 files (Windows-1252) into a RegistryTree. FormatRegText
 * writes a tree out, and parsing that output must give an equal tree. On a bad line the parser
 * records that line's 1-based number and keeps reading the lines after it. The deletion forms
 * remove keys and values read earlier. Values are compared as raw registry data, with strings in
 * the form RegistryTextData makes.
 */
#include <gtest/gtest.h>

#include "core/windows1252.h"
#include "registry/reg_text.h"
#include "registry/value_codec.h"

namespace tb {
namespace {

// Builds version 5 file bytes: the FF FE byte order mark, then each code unit low byte first. For
// example, u"A" gives FF FE 41 00.
std::string Utf16LeWithBom(const std::u16string& text) {
  std::string bytes = "\xFF\xFE";
  for (char16_t c : text) {
    bytes.push_back(static_cast<char>(c & 0xFF));
    bytes.push_back(static_cast<char>(c >> 8));
  }
  return bytes;
}

// Looks a path up under HKEY_LOCAL_MACHINE. A failed lookup is recorded as a failure and returns
// an empty static node, so the caller's checks fail instead of crashing.
const RegistryNode& KeyAt(const RegistryTree& tree, const std::string& path) {
  const RegistryNode* node = tree.Find(RootHive::LocalMachine, *SplitKeyPath(path));
  EXPECT_NE(node, nullptr) << path;
  static const RegistryNode kMissing;
  return node != nullptr ? *node : kMissing;
}

// Checks the type and returns the raw data. A missing value gives a marker text, so the comparison
// fails with a readable message.
std::string ValueData(const RegistryNode& node, const std::u16string& name, std::uint32_t type) {
  const RegistryValue* value = node.Value(name);
  if (value == nullptr) return "<missing>";
  EXPECT_EQ(value->type, type);
  return value->data;
}

// Every form the editor writes, in both of its versions.
TEST(RegistryText, ReadsEveryValueFormOfBothVersions) {
  // The shared body contains a default value with escaped quotes and a backslash, a hex list
  // continued onto a second line, empty hex(0) data, hex(2) and hex(b) values, a comment line, and
  // a subkey with no values.
  const std::u16string body =
      u"\r\n[HKEY_LOCAL_MACHINE\\Software\\tarnBrooklet\\tB-rename]\r\n"
      u"@=\"default \\\"q\\\" \\\\ end\"\r\n"
      u"\"addspace\"=dword:00000002\r\n"
      u"\"changeWordlist\"=\"%E5=\u00C5,%E4=\u00C4,%F6=\u00D6\"\r\n"
      u"\"bin\"=hex:01,ff,\\\r\n  00,7f\r\n"
      u"\"none\"=hex(0):\r\n"
      u"\"exp\"=hex(2):41,00,00,00\r\n"
      u"\"q\"=hex(b):01,00,00,00,00,00,00,00\r\n"
      u"; a comment\r\n"
      u"[HKEY_LOCAL_MACHINE\\Software\\tarnBrooklet\\tB-rename\\empty]\r\n";
  const std::string version5 = Utf16LeWithBom(u"Windows Registry Editor Version 5.00\r\n" + body);
  // The REGEDIT4 copy is the same body narrowed to Windows-1252 bytes.
  std::string version4 = "REGEDIT4\r\n" + Windows1252FromUtf16(body);
  // REGEDIT4 keeps hex(2) text in the ANSI code page.
  version4.replace(version4.find("41,00,00,00"), 11, "41,00");

  for (const std::string& file : {version5, version4}) {
    const ParsedRegText parsed = ParseRegText(file);
    // The streamed message dereferences problem. gtest evaluates it only when the check fails,
    // which is when problem is set.
    EXPECT_FALSE(parsed.problem) << parsed.problem->line << ": " << parsed.problem->message;
    const RegistryNode& key = KeyAt(parsed.tree, "Software\\tarnBrooklet\\tB-rename");
    EXPECT_EQ(ValueData(key, u"", reg::kSz), RegistryTextData(u"default \"q\" \\ end"));
    // The name matches regardless of case, and dword:00000002 becomes four bytes with the lowest
    // first.
    EXPECT_EQ(ValueData(key, u"ADDSPACE", reg::kDword), std::string("\x02\0\0\0", 4));
    EXPECT_EQ(ValueData(key, u"changeWordlist", reg::kSz),
              RegistryTextData(u"%E5=\u00C5,%E4=\u00C4,%F6=\u00D6"));
    EXPECT_EQ(ValueData(key, u"bin", reg::kBinary), std::string("\x01\xff\x00\x7f", 4));
    EXPECT_EQ(ValueData(key, u"none", reg::kNone), "");
    // Both versions yield the same four bytes, so the two-byte REGEDIT4 form of hex(2) is widened
    // to UTF-16 on reading.
    EXPECT_EQ(ValueData(key, u"exp", reg::kExpandSz), std::string("A\0\0\0", 4));
    EXPECT_EQ(ValueData(key, u"q", reg::kQword), std::string("\x01\0\0\0\0\0\0\0", 8));
    EXPECT_NE(key.Child(u"EMPTY"), nullptr);
  }
}

// The tree contains names with a quote and a backslash, text outside Windows-1252, line breaks,
// data with embedded NULs, an odd byte count, 100 bytes of binary, a multi-string, an unrecognised
// type number, a key with no values and a second hive. Each must come back byte for byte after
// formatting and parsing.
TEST(RegistryText, WritesWhatItReadsBack) {
  RegistryTree tree;
  RegistryNode& key =
      tree.Create(RootHive::LocalMachine, *SplitKeyPath("Software\\tarnBrooklet\\tB-rename"));
  key.SetValue(u"", reg::kSz, RegistryTextData(u"x"));
  key.SetValue(u"Quote\"Back\\slash", reg::kSz,
               RegistryTextData(u"a\"b\\c \u00C5\u00C4\u00D6 \u20AC"));
  key.SetValue(u"lines", reg::kSz, RegistryTextData(u"one\r\ntwo"));
  key.SetValue(u"embedded", reg::kSz, std::string("a\0\0\0b\0\0\0", 8));
  key.SetValue(u"odd", reg::kSz, std::string("abc", 3));
  key.SetValue(u"flag", reg::kDword, std::string("\x01\0\0\0", 4));
  key.SetValue(u"long", reg::kBinary, std::string(100, '\xAB'));
  key.SetValue(u"multi", reg::kMultiSz, RegistryTextData(u"a") + RegistryTextData(u""));
  key.SetValue(u"type", 0x20000, "z");
  tree.Create(RootHive::LocalMachine, *SplitKeyPath("Software\\tarnBrooklet\\empty leaf"));
  tree.Create(RootHive::CurrentUser, *SplitKeyPath("Software\\x"))
      .SetValue(u"v", reg::kSz, RegistryTextData(u""));

  const std::string file = FormatRegText(tree);
  const ParsedRegText parsed = ParseRegText(file);
  EXPECT_FALSE(parsed.problem);
  EXPECT_EQ(parsed.tree, tree);
}

TEST(RegistryText, ReportsTheFirstBadLineAndKeepsTheRest) {
  const ParsedRegText parsed = ParseRegText(
      "REGEDIT4\r\n"
      "\r\n"
      "[HKEY_LOCAL_MACHINE\\Software\\A]\r\n"
      "\"good\"=dword:00000001\r\n"
      "\"bad\"=dword:xyz\r\n"
      "\"later\"=\"kept\"\r\n"
      "[HKEY_NOWHERE\\B]\r\n");
  ASSERT_TRUE(parsed.problem);
  EXPECT_EQ(parsed.problem->line, 5);
  const RegistryNode& key = KeyAt(parsed.tree, "Software\\A");
  EXPECT_NE(key.Value(u"good"), nullptr);
  EXPECT_EQ(key.Value(u"bad"), nullptr);
  EXPECT_NE(key.Value(u"later"), nullptr);

  const std::vector<std::pair<std::string, int>> broken = {
      {"not a registry file\r\n", 1},
      {"REGEDIT4\r\n\"orphan\"=\"x\"\r\n", 2},
      {"REGEDIT4\r\n[HKEY_LOCAL_MACHINE\\A]\r\n\"open=\"x\r\n", 3},
      {"REGEDIT4\r\n[HKEY_LOCAL_MACHINE\\A]\r\n\"v\"=hex:1,2,300\r\n", 3},
      {"REGEDIT4\r\n[HKEY_LOCAL_MACHINE\\A\\\\B]\r\n", 2},
  };
  for (const auto& [text, line] : broken) {
    const ParsedRegText result = ParseRegText(text);
    ASSERT_TRUE(result.problem) << text;
    EXPECT_EQ(result.problem->line, line) << text;
  }
}

// "[-...]" removes key B with the values written to it earlier. "x"=- removes value x, leaving key
// C present but empty.
TEST(RegistryText, DeletionFormsRemoveWhatCameBefore) {
  const ParsedRegText parsed = ParseRegText(
      "REGEDIT4\n[HKEY_LOCAL_MACHINE\\A\\B]\n\"v\"=\"1\"\n\"w\"=\"2\"\n"
      "[HKEY_LOCAL_MACHINE\\A]\n[-HKEY_LOCAL_MACHINE\\A\\B]\n[HKEY_LOCAL_MACHINE\\C]\n\"x\"="
      "\"1\"\n\"x\"=-\n");
  EXPECT_FALSE(parsed.problem);
  EXPECT_EQ(KeyAt(parsed.tree, "A").Child(u"B"), nullptr);
  EXPECT_TRUE(KeyAt(parsed.tree, "C").Values().empty());
}

}  // namespace
}  // namespace tb
