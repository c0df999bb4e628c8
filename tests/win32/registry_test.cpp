/*
 * Runs the platform registry store against the real HKEY_CURRENT_USER and checks its effects with
 * direct Win32 calls. The cases cover texts converted to and from Windows-1252, a refused write to
 * a deleted key, a malformed DWORD, and paths that have empty names or name the hive. Each case
 * works under its own key, deleted before and after.
 */
#include <gtest/gtest.h>
#include "platform/win32/windows_api.h"

#include "components/registry_enhanced.h"
#include "platform/platform.h"

namespace tb {
namespace {

// Each test case has a key of its own, so cases may run side by side.
std::string Base() {
  return std::string("Software\\tb-rename-tests\\") +
         ::testing::UnitTest::GetInstance()->current_test_info()->name();
}

std::wstring WideBase() {
  const std::string base = Base();
  return std::wstring(base.begin(), base.end());
}

class Win32RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override { store_->DeleteKeyTree(RootHive::CurrentUser, Base()); }
  void TearDown() override { store_->DeleteKeyTree(RootHive::CurrentUser, Base()); }

  // Reads past the store with the wide API, to see exactly what the store wrote; size is in bytes,
  // so the buffer takes 63 characters plus the terminator.
  std::wstring RawText(const wchar_t* name) {
    wchar_t buffer[64] = {};
    DWORD size = sizeof buffer;
    DWORD type = 0;
    EXPECT_EQ(
        RegGetValueW(HKEY_CURRENT_USER, WideBase().c_str(), name, RRF_RT_ANY, &type, buffer, &size),
        ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    return buffer;
  }

  std::unique_ptr<RegistryStore> store_ = MakePlatformRegistryStore();
};

TEST_F(Win32RegistryTest, TextsCrossAsWindows1252) {
  auto key = store_->OpenKey(RootHive::CurrentUser, Base(), true);
  ASSERT_TRUE(key);
  key->WriteString("\xC5sa", "%E5=\xC5,%E4=\xC4,%F6=\xD6 \x80");
  // Registry names compare without regard to case, so the name written in lower case is found by
  // its upper-case form.
  EXPECT_EQ(RawText(L"\u00C5SA"), L"%E5=\u00C5,%E4=\u00C4,%F6=\u00D6 \u20AC");

  const std::wstring wide = L"Bj\u00F6rk \u20AC \u0416";  // the last has no code-page byte
  RegSetKeyValueW(HKEY_CURRENT_USER, WideBase().c_str(), L"raw", REG_SZ, wide.c_str(),
                  static_cast<DWORD>((wide.size() + 1) * sizeof(wchar_t)));
  // The character that has no byte in the code page comes back as '?'.
  EXPECT_EQ(key->ReadString("RAW"), "Bj\xF6rk \x80 ?");
}

TEST_F(Win32RegistryTest, WriteToAKeyDeletedSinceItWasOpenedIsRefused) {
  auto key = store_->OpenKey(RootHive::CurrentUser, Base() + "\\gone", true);
  ASSERT_TRUE(key);
  // The store's handle stays open, but Windows refuses to set values through a handle whose key
  // was deleted.
  ASSERT_TRUE(store_->DeleteKeyTree(RootHive::CurrentUser, Base() + "\\gone"));
  try {
    key->WriteDword("addspace", 1);
    FAIL() << "the write went through";
  } catch (const ERegistryException& error) {
    EXPECT_STREQ(error.what(), "Failed to set data for 'addspace'");
  }
}

// Only a hand-edited registry holds a DWORD of other than four bytes.
TEST_F(Win32RegistryTest, AMalformedDwordReadsAsAMissingValue) {
  const WORD shortNumber = 1;
  ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, WideBase().c_str(), L"addspace", REG_DWORD,
                            &shortNumber, sizeof shortNumber),
            ERROR_SUCCESS);
  TRegistryEnhanced registry(*store_);
  registry.SetKey(Base());
  // A value set beforehand shows that the read clears the variant rather than leaving the old
  // value.
  Variant value = Variant::String("earlier");
  registry.ReadValue("addspace", value);
  EXPECT_EQ(value.Kind(), VariantKind::Unassigned);
}

TEST_F(Win32RegistryTest, PathsWithAnEmptyNameOpenNothingAndTheHiveIsNeverDeleted) {
  // The doubled backslash leaves an empty name between separators; leading and trailing separators
  // alone are accepted.
  EXPECT_FALSE(store_->OpenKey(RootHive::CurrentUser, "Software\\\\tb-rename-tests", true));
  EXPECT_TRUE(store_->OpenKey(RootHive::CurrentUser, "\\Software\\", false));
  // An empty path, or one of separators only, would name the hive itself.
  EXPECT_FALSE(store_->DeleteKeyTree(RootHive::CurrentUser, ""));
  EXPECT_FALSE(store_->DeleteKeyTree(RootHive::CurrentUser, "\\"));
  EXPECT_TRUE(store_->OpenKey(RootHive::CurrentUser, "Software", false));
}

}  // namespace
}  // namespace tb
