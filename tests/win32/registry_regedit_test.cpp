/*
 * Stores sample values under a per-test key in HKEY_CURRENT_USER and passes them through
 * regedit.exe both ways. One case sets them with the Win32 API, has the editor export the branch,
 * and checks what ParseRegText finds. Another builds a RegistryTree, writes it with FormatRegText,
 * has the editor import it, and reads each value back with RegGetValueW. A third writes a REGEDIT4
 * file and compares the parser's reading with what the editor stored. The fixture removes the key
 * tree before and after each case and deletes the case's file.
 */
#include <gtest/gtest.h>
#include "platform/win32/windows_api.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/windows1252.h"
#include "registry/reg_text.h"
#include "registry/value_codec.h"

// The store file's format against the system's registry editor, both ways:
// what the editor exports is read with every key, value and type, and what
// the store writes is imported by the editor without loss.
namespace tb {
namespace {

// Each test case has a key and a file of its own, so cases may run side by side.
std::string TestName() {
  return ::testing::UnitTest::GetInstance()->current_test_info()->name();
}
std::string KeyPath() {
  return "Software\\tb-rename-tests\\" + TestName();
}
std::wstring WideKey() {
  const std::string path = KeyPath();
  // Widening char by char is enough because the prefix and gtest case names are ASCII.
  return std::wstring(path.begin(), path.end());
}

// One registry value: its place below the test key, its name, its type, and its data as the raw
// bytes the registry holds, so both directions compare byte for byte.
struct Sample {
  std::u16string key;  // below KeyPath()
  std::u16string name;
  DWORD type;
  std::string data;
};

// Turns small integers into a byte string, so numbers read in storage order: {1, 0, 0, 0} is the
// DWORD 1 stored little-endian.
std::string Bytes(std::initializer_list<int> bytes) {
  std::string data;
  for (int b : bytes) data.push_back(static_cast<char>(b));
  return data;
}

// Built once and shared by the export and import cases; all but one sample sit at the test key
// itself (empty key), one two levels below it.
const std::vector<Sample>& Samples() {
  static const std::vector<Sample> samples = {
      {u"", u"", REG_SZ, RegistryTextData(u"default")},
      {u"", u"changeWordlist", REG_SZ,
       RegistryTextData(
           Utf16FromWindows1252("[=(,]=),.= ,&=AND,%20= "
                                ",%21=!,%27=+',%28=(,%29=),%E5=\xC5,%E4=\xC4,%F6=\xD6,+= ,%2D=-"))},
      {u"", u"quote\"and\\slash", REG_SZ, RegistryTextData(u"a \"b\" \\c\\ \u20AC")},
      {u"", u"empty", REG_SZ, RegistryTextData(u"")},
      {u"", u"addspace", REG_DWORD, Bytes({1, 0, 0, 0})},
      {u"", u"big", REG_DWORD, Bytes({0xff, 0xff, 0xff, 0xff})},
      {u"", u"when", REG_BINARY, Bytes({0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF8, 0x3F})},
      {u"", u"long", REG_BINARY, std::string(100, '\x5A')},
      {u"", u"path", REG_EXPAND_SZ, RegistryTextData(u"%TEMP%\\x")},
      {u"", u"multi", REG_MULTI_SZ,
       RegistryTextData(u"a") + RegistryTextData(u"b\u00C5") + RegistryTextData(u"")},
      {u"", u"quad", REG_QWORD, Bytes({1, 2, 3, 4, 5, 6, 7, 8})},
      {u"sub\\deeper", u"v", REG_DWORD, Bytes({2, 0, 0, 0})},
  };
  return samples;
}

// Copies each UTF-16 unit into a wchar_t, which on Windows is the same 16-bit unit.
std::wstring Wide(const std::u16string& text) {
  return std::wstring(text.begin(), text.end());
}

std::wstring KeyOf(const Sample& sample) {
  return sample.key.empty() ? WideKey() : WideKey() + L"\\" + Wide(sample.key);
}

// CreateProcessW may write into its command line, hence the mutable string's buffer; waiting for
// the editor to exit means its export is complete, or its import done, before the test reads on.
void RunEditor(const std::wstring& arguments) {
  std::wstring command = L"regedit.exe " + arguments;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                             &startup, &process));
  WaitForSingleObject(process.hProcess, INFINITE);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
}

// GetTempPathW's result ends in a backslash, so the name is appended directly.
std::wstring TempFile() {
  wchar_t folder[MAX_PATH];
  GetTempPathW(MAX_PATH, folder);
  const std::string name = "tb-" + TestName() + ".reg";
  return std::wstring(folder) + std::wstring(name.begin(), name.end());
}

class RegeditTest : public ::testing::Test {
 protected:
  // Clears whatever an aborted earlier run left behind, so the export holds only this run's
  // samples.
  void SetUp() override { RegDeleteTreeW(HKEY_CURRENT_USER, WideKey().c_str()); }
  void TearDown() override {
    RegDeleteTreeW(HKEY_CURRENT_USER, WideKey().c_str());
    DeleteFileW(file_.c_str());
  }
  std::wstring file_ = TempFile();
};

TEST_F(RegeditTest, ReadsWhatTheEditorExports) {
  for (const Sample& s : Samples()) {
    ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, KeyOf(s).c_str(), Wide(s.name).c_str(), s.type,
                              s.data.data(), static_cast<DWORD>(s.data.size())),
              ERROR_SUCCESS);
  }
  // /E exports the named branch with its subkeys to the file.
  RunEditor(L"/E \"" + file_ + L"\" \"HKEY_CURRENT_USER\\" + WideKey() + L"\"");
  std::ifstream in(std::filesystem::path(file_), std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  ASSERT_FALSE(bytes.str().empty()) << "the editor exported nothing";

  const ParsedRegText parsed = ParseRegText(bytes.str());
  // gtest streams the message only when the expectation fails, that is when problem holds a value,
  // so the dereference happens only then.
  EXPECT_FALSE(parsed.problem) << parsed.problem->line << ": " << parsed.problem->message;
  for (const Sample& s : Samples()) {
    const auto path = SplitKeyPath(KeyPath() + "\\" + Windows1252FromUtf16(s.key));
    const RegistryNode* node = parsed.tree.Find(RootHive::CurrentUser, *path);
    ASSERT_NE(node, nullptr) << Windows1252FromUtf16(s.key);
    const RegistryValue* value = node->Value(s.name);
    ASSERT_NE(value, nullptr) << Windows1252FromUtf16(s.name);
    EXPECT_EQ(value->type, s.type) << Windows1252FromUtf16(s.name);
    EXPECT_EQ(value->data, s.data) << Windows1252FromUtf16(s.name);
  }
}

TEST_F(RegeditTest, TheEditorImportsWhatTheStoreWrites) {
  RegistryTree tree;
  for (const Sample& s : Samples()) {
    const auto path = SplitKeyPath(KeyPath() + "\\" + Windows1252FromUtf16(s.key));
    tree.Create(RootHive::CurrentUser, *path).SetValue(s.name, s.type, s.data);
  }
  // A key holding no values, to check that such a key survives the import.
  tree.Create(RootHive::CurrentUser, *SplitKeyPath(KeyPath() + "\\empty leaf"));
  {
    std::ofstream out(std::filesystem::path(file_), std::ios::binary);
    out << FormatRegText(tree);
  }
  // /S imports without asking for confirmation.
  RunEditor(L"/S \"" + file_ + L"\"");

  for (const Sample& s : Samples()) {
    DWORD type = 0;
    DWORD size = 0;
    // This first call has no buffer and only reports the size in bytes; RRF_NOEXPAND keeps the
    // expandable sample's %TEMP% reference as stored.
    ASSERT_EQ(RegGetValueW(HKEY_CURRENT_USER, KeyOf(s).c_str(), Wide(s.name).c_str(),
                           RRF_RT_ANY | RRF_NOEXPAND, &type, nullptr, &size),
              ERROR_SUCCESS)
        << Windows1252FromUtf16(s.name);
    std::string data(size, '\0');
    RegGetValueW(HKEY_CURRENT_USER, KeyOf(s).c_str(), Wide(s.name).c_str(),
                 RRF_RT_ANY | RRF_NOEXPAND, &type, data.data(), &size);
    // The second call sets size to the bytes it actually wrote.
    data.resize(size);
    EXPECT_EQ(type, s.type) << Windows1252FromUtf16(s.name);
    EXPECT_EQ(data, s.data) << Windows1252FromUtf16(s.name);
  }
  HKEY leaf = nullptr;
  EXPECT_EQ(
      RegOpenKeyExW(HKEY_CURRENT_USER, (WideKey() + L"\\empty leaf").c_str(), 0, KEY_READ, &leaf),
      ERROR_SUCCESS);
  if (leaf) RegCloseKey(leaf);
}

// The older format keeps texts in the ANSI code page: read the way the
// editor imports it.
TEST_F(RegeditTest, ReadsTheOlderFormatAsTheEditorImportsIt) {
  const std::string file = "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\" + KeyPath() +
                           "]\r\n"
                           "\"changeWordlist\"=\"%E5=\xC5,%E4=\xC4,%F6=\xD6 \x80\"\r\n"
                           "@=\"default\"\r\n"
                           "\"exp\"=hex(2):41,c5,00\r\n"
                           "\"flag\"=dword:00000002\r\n\r\n";
  std::ofstream(std::filesystem::path(file_), std::ios::binary) << file;
  RunEditor(L"/S \"" + file_ + L"\"");

  // The same text the editor imported is parsed, so each value the parser yields can be checked
  // against the registry's copy.
  const ParsedRegText parsed = ParseRegText(file);
  ASSERT_FALSE(parsed.problem);
  const RegistryNode* node = parsed.tree.Find(RootHive::CurrentUser, *SplitKeyPath(KeyPath()));
  ASSERT_NE(node, nullptr);
  ASSERT_EQ(node->Values().size(), 4u);
  for (const auto& [upper, value] : node->Values()) {
    DWORD type = 0;
    // 256 bytes are room enough for these short values; a larger one would make RegGetValueW fail
    // and stop the test.
    BYTE data[256];
    DWORD size = sizeof data;
    ASSERT_EQ(RegGetValueW(HKEY_CURRENT_USER, WideKey().c_str(), Wide(value.name).c_str(),
                           RRF_RT_ANY | RRF_NOEXPAND, &type, data, &size),
              ERROR_SUCCESS)
        << Windows1252FromUtf16(value.name);
    EXPECT_EQ(type, value.type) << Windows1252FromUtf16(value.name);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(data), size), value.data)
        << Windows1252FromUtf16(value.name);
  }
}

}  // namespace
}  // namespace tb
