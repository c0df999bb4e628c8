/*
 * Tests TRegistryEnhanced against the platform's real registry store. Each case works under its
 * own key below Base(), which SetUp and TearDown both delete. On non-Windows builds the fixture
 * points XDG_CONFIG_HOME at a fresh temporary folder for the duration of the case. Cases check
 * what WriteValue put down by opening keys straight through the store, and check the way back
 * through ReadValue. They cover the type mapping, splitting of value names into key and name,
 * missing keys and values, deletion, and a refused write that must surface as ERegistryException.
 */
#include "components/registry_enhanced.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <random>

#include "platform/platform.h"
#include "registry_write_limit_store.h"

namespace tb {
namespace {

// The platform's own store: the real registry under Wine, the store file in
// a temporary XDG_CONFIG_HOME on Linux. Tests work below Base(), which is
// removed before and after.
// Each test case has a key of its own, so cases may run side by side.
std::string Base() {
  // The test name makes the key unique per case; for example, EmptyKeyDoesNothing works below
  // Software\tb-rename-tests\EmptyKeyDoesNothing.
  return std::string("Software\\tb-rename-tests\\") +
         ::testing::UnitTest::GetInstance()->current_test_info()->name();
}

class RegistryEnhancedTest : public ::testing::Test {
 protected:
  void SetUp() override {
#ifndef _WIN32
    // The old value is kept so that TearDown can put it back, or unset it if it was unset, and
    // later tests in the same process see the caller's environment.
    const char* saved = std::getenv("XDG_CONFIG_HOME");
    saved_config_ = saved ? std::optional<std::string>(saved) : std::nullopt;
    // The random suffix keeps test processes running side by side out of each other's folders.
    config_dir_ = std::filesystem::temp_directory_path() /
                  ("tb-reg-unit-" + std::to_string(std::random_device()()));
    // Set before the store is made, so the store is created with the temporary folder in place.
    setenv("XDG_CONFIG_HOME", config_dir_.c_str(), 1);
#endif
    store_ = MakePlatformRegistryStore();
    // Clears anything an interrupted earlier run left under this key, so every case starts from an
    // empty tree.
    store_->DeleteKeyTree(RootHive::CurrentUser, Base());
    // registry_ keeps a reference to *store_. It is declared after store_, so it is destroyed
    // first.
    registry_ = std::make_unique<TRegistryEnhanced>(*store_);
    // Cases write here before they rely on the key existing.
    registry_->SetKey(Base() + "\\A\\B");
  }

  void TearDown() override {
    store_->DeleteKeyTree(RootHive::CurrentUser, Base());
#ifndef _WIN32
    if (saved_config_) {
      setenv("XDG_CONFIG_HOME", saved_config_->c_str(), 1);
    } else {
      unsetenv("XDG_CONFIG_HOME");
    }
    std::filesystem::remove_all(config_dir_);
#endif
  }

  // Opens without creating, so a null result means the key does not exist. The path is relative to
  // Base() and starts with a backslash.
  std::unique_ptr<RegistryKey> Open(const std::string& path) {
    return store_->OpenKey(RootHive::CurrentUser, Base() + path, false);
  }

  // ReadValue fills its argument in place. Passing a distinctive start value lets a case tell
  // "left as it was" (start comes back) from "cleared" (an empty Variant comes back).
  Variant Read(const std::string& name, Variant start = {}) {
    registry_->ReadValue(name, start);
    return start;
  }

  std::unique_ptr<RegistryStore> store_;
  std::unique_ptr<TRegistryEnhanced> registry_;
#ifndef _WIN32
  std::filesystem::path config_dir_;
  std::optional<std::string> saved_config_;
#endif
};

// A Boolean goes down as DWORD 1 and reads back as Integer 1, not as Boolean. Value names match
// regardless of case ("NUMBER" finds "number"). Negative integers, text with bytes above 0x7F, and
// the empty string all come back unchanged.
TEST_F(RegistryEnhancedTest, WritingCreatesTheWholeKeyPathAndReadsBackByType) {
  EXPECT_EQ(registry_->RootKey(), TRootKey::hkCurrentUser);
  registry_->WriteValue("addspace", Variant::Boolean(true));
  auto key = Open("\\A\\B");
  ASSERT_TRUE(key);
  EXPECT_EQ(key->ValueType("addspace"), reg::kDword);
  EXPECT_EQ(key->ReadDword("addspace"), 1u);
  EXPECT_EQ(Read("addspace"), Variant::Integer(1));

  registry_->WriteValue("number", Variant::Integer(-7));
  EXPECT_EQ(Read("NUMBER"), Variant::Integer(-7));
  registry_->WriteValue("text", Variant::String("Bj\xF6rk \xC5\xC4\xD6"));
  EXPECT_EQ(Read("text"), Variant::String("Bj\xF6rk \xC5\xC4\xD6"));
  registry_->WriteValue("empty", Variant::String(""));
  EXPECT_EQ(Read("empty"), Variant::String(""));
}

// Currency and Date both go down as REG_BINARY. ReadValue never turns binary data back into a
// value; it clears whatever the start value held.
TEST_F(RegistryEnhancedTest, MoneyAndDatesAreStoredAsEightBytesAndReadAsUnassigned) {
  registry_->WriteValue("money", Variant::Currency(-12345));  // -1.2345
  registry_->WriteValue("day", Variant::Date(1.5));
  auto key = Open("\\A\\B");
  ASSERT_TRUE(key);
  EXPECT_EQ(key->ValueType("money"), reg::kBinary);
  EXPECT_EQ(key->ValueType("day"), reg::kBinary);
  EXPECT_EQ(Read("money", Variant::String("old")), Variant());
  EXPECT_EQ(Read("day", Variant::Integer(3)), Variant());
}

// Empty, Null, floating-point and narrow integer Variants are dropped silently: no exception and
// no value. The seed write creates the key so the check below can open it.
TEST_F(RegistryEnhancedTest, OtherKindsWriteNothingAndRaiseNothing) {
  registry_->WriteValue("seed", Variant::Integer(1));
  for (const Variant& value : {Variant(), Variant::Null(), Variant::Double(2.5), Variant::Single(1),
                               Variant::Smallint(3), Variant::Byte(4)}) {
    registry_->WriteValue("other", value);
  }
  EXPECT_EQ(Open("\\A\\B")->ValueType("other"), std::nullopt);
}

TEST_F(RegistryEnhancedTest, MissingValuesAndKeysAndForeignTypes) {
  // The seed makes the key exist, so the next read tests a missing value rather than a missing
  // key.
  registry_->WriteValue("seed", Variant::Integer(1));
  // A missing value in an existing key clears the result.
  EXPECT_EQ(Read("missing", Variant::String("before")), Variant());
  // A missing key leaves it as it was.
  EXPECT_EQ(Read("nokey\\value", Variant::String("before")), Variant::String("before"));
  // The same holds when the current key itself is missing.
  registry_->SetKey(Base() + "\\Nowhere");
  EXPECT_EQ(Read("value", Variant::Integer(5)), Variant::Integer(5));

  // Writes raw binary through the store, bypassing TRegistryEnhanced, to give it a type that it
  // reads as unassigned.
  auto key = store_->OpenKey(RootHive::CurrentUser, Base() + "\\A\\B", true);
  key->WriteBinary("binary", "\x01\x02");
  registry_->SetKey(Base() + "\\A\\B");
  EXPECT_EQ(Read("binary", Variant::String("x")), Variant());
}

// The last backslash piece of a name is the value name, and anything before it extends the current
// key. Leading and trailing backslashes on the key are dropped, and an empty name addresses the
// default value. In "a\\\\b" the empty piece between the two backslashes is skipped, giving key a
// and value b.
TEST_F(RegistryEnhancedTest, AddressesKeysAndValuesByPath) {
  struct Case {
    std::string key;
    std::string name;
    std::string key_path;  // below Base()
    std::string value_name;
  };
  const std::string base = Base();
  const std::vector<Case> cases = {
      {base + "\\A\\B\\", "trailing", "\\A\\B", "trailing"},
      {"\\" + base + "\\A\\B", "leading", "\\A\\B", "leading"},
      {base + "\\A\\B", "", "\\A\\B", ""},
      {base + "\\A\\B", "sub\\val", "\\A\\B\\sub", "val"},
      {base + "\\A\\B", "a\\\\b", "\\A\\B\\a", "b"},
      {base + "\\A\\B", "x\\y\\z", "\\A\\B\\x\\y", "z"},
  };
  // Counts up so that each case writes a distinct number, and a read that hit an earlier case's
  // value would fail.
  int number = 0;
  for (const Case& c : cases) {
    registry_->SetKey(c.key);
    registry_->WriteValue(c.name, Variant::Integer(++number));
    auto key = Open(c.key_path);
    ASSERT_TRUE(key) << c.key << " " << c.name;
    EXPECT_EQ(key->ValueType(c.value_name), reg::kDword) << c.key << " " << c.name;
    EXPECT_EQ(Read(c.name), Variant::Integer(number)) << c.key << " " << c.name;
  }
  // A single piece is the value name as it stands.
  EXPECT_EQ(registry_->ValueNameOf("\\val"), "\\val");
  EXPECT_EQ(registry_->KeyPartOf("\\val"), "");
  // One backslash trims to nothing but two trim to one, so trimming is not repeated until none are
  // left.
  EXPECT_EQ(registry_->TrimKey("\\"), "");
  EXPECT_EQ(registry_->TrimKey("\\\\"), "\\");
}

// With an empty key, writes and reads do nothing. Open("") checks that Base() itself was never
// created.
TEST_F(RegistryEnhancedTest, EmptyKeyDoesNothing) {
  registry_->SetKey("");
  registry_->WriteValue("v", Variant::Integer(1));
  EXPECT_EQ(Read("v", Variant::String("kept")), Variant::String("kept"));
  registry_->DeleteKey("Software");
  EXPECT_FALSE(Open(""));
}

// DeleteKey names are relative to the current key and match regardless of case: "b" removes B
// together with its subkey "deeper". The parent A and its value survive.
TEST_F(RegistryEnhancedTest, DeleteKeyRemovesTheWholeTreeAndIgnoresMissingKeys) {
  registry_->WriteValue("v", Variant::Integer(1));
  registry_->WriteValue("deeper\\w", Variant::Integer(2));
  registry_->SetKey(Base() + "\\A");
  registry_->WriteValue("kept", Variant::Integer(3));

  registry_->DeleteKey("b");
  EXPECT_FALSE(Open("\\A\\B"));
  EXPECT_TRUE(Open("\\A"));
  EXPECT_EQ(Read("kept"), Variant::Integer(3));

  // A second delete of the same key throws nothing. Deleting "A" while the current key is missing
  // removes nothing, so A stays.
  registry_->DeleteKey("b");
  registry_->SetKey(Base() + "\\Nowhere");
  registry_->DeleteKey("A");
  EXPECT_TRUE(Open("\\A"));
}

// With a limit of 0 the first write is refused. The exception passes out of WriteValue unchanged,
// and its message names only the value part of "sub\\addspace".
TEST_F(RegistryEnhancedTest, ARefusedWritePassesOut) {
  testing::WriteLimitStore refusing(*store_, 0);
  TRegistryEnhanced registry(refusing);
  registry.SetKey(Base() + "\\A\\B");
  try {
    registry.WriteValue("sub\\addspace", Variant::Boolean(true));
    FAIL() << "the refused write raised nothing";
  } catch (const ERegistryException& error) {
    EXPECT_STREQ(error.what(), "Failed to set data for 'addspace'");
  }
  // The subkey "sub" is opened and dereferenced, so the case relies on it existing. It must still
  // hold no "addspace".
  EXPECT_EQ(Open("\\A\\B\\sub")->ValueType("addspace"), std::nullopt);
}

}  // namespace
}  // namespace tb
