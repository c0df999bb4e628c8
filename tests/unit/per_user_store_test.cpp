/*
 * Tests the registry stores that give a standard user their own copy of machine-wide settings and
 * file classes, all over one in-memory registry. PerUserKeyStore redirects the settings key from
 * LocalMachine to CurrentUser. It reads the user's key whole once that key exists, and on the
 * first write it copies the machine's values across. PerUserClassesStore reads classes with the
 * user's entries over the machine's, and writes them for the user. The last tests chain both
 * stores through the first-run offer, shell-verb registration and removal.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "config/settings.h"
#include "config/shell_verb.h"
#include "core/windows1252.h"
#include "fake_shell_integration.h"
#include "forms/application.h"
#include "recording_renderer.h"
#include "registry/per_user_classes_store.h"
#include "registry/per_user_key_store.h"
#include "registry/tree_registry_store.h"
#include "registry/value_codec.h"
#include "registry_write_limit_store.h"
#include "standard_user_store.h"

namespace tb {
namespace {

using Lines = std::vector<std::string>;

// The machine's and the user's registry, seen directly and through the
// stores a Windows program uses.
class PerUserStoreTest : public ::testing::Test {
 protected:
  void Put(RootHive hive, const std::string& path, const RegistryData& value) {
    // Creates the key when it is missing, then writes the value into it.
    memory_->OpenKey(hive, path, true)->WriteData(value);
  }
  // The value as kept, or nothing when the key or the value is missing.
  std::optional<RegistryData> Get(RootHive hive, const std::string& path, const std::string& name) {
    // Scans the key's values linearly, and the empty name finds the key's default value.
    const auto key = memory_->OpenKey(hive, path, false);
    if (!key) return std::nullopt;
    for (RegistryData& value : key->AllValues()) {
      if (value.name == name) return value;
    }
    return std::nullopt;
  }
  std::string DefaultText(RootHive hive, const std::string& path) {
    const auto value = Get(hive, path, "");
    // Converts the default value to Windows-1252, or returns "(none)" when it is missing, so that
    // failures print readable text.
    return value ? Windows1252OfRegistryData(value->bytes) : "(none)";
  }
  // In the order of their names, as given.
  std::vector<RegistryData> ValuesOf(RootHive hive, const std::string& path) {
    const auto key = memory_->OpenKey(hive, path, false);
    // A missing key gives an empty list. Sorting by name lets value lists compare regardless of
    // the store's order.
    return Sorted(key ? key->AllValues() : std::vector<RegistryData>{});
  }
  static std::vector<RegistryData> Sorted(std::vector<RegistryData> values) {
    std::sort(values.begin(), values.end(),
              [](const RegistryData& a, const RegistryData& b) { return a.name < b.name; });
    return values;
  }

  std::unique_ptr<RegistryStore> memory_ = MakeMemoryRegistryStore();
};

RegistryData Text(const std::string& name, const std::string& text) {
  // The Windows-1252 text is stored as a UTF-16 string value.
  return {name, reg::kSz, RegistryTextData(Utf16FromWindows1252(text))};
}
RegistryData Dword(const std::string& name, std::uint32_t number) {
  return {name, reg::kDword, RegistryDwordData(number)};
}

TEST_F(PerUserStoreTest, ReadsTheUsersKeyOnceItExistsAndTheMachinesBefore) {
  struct Case {
    const char* name;
    bool machineKey;
    bool userKey;
    std::string addspace;     // as read through the store; "-" for missing
    std::string machineOnly;  // a value only the machine's key holds
  };
  // The user's key, once it exists, replaces the machine's entirely, so a value held only by the
  // machine is no longer seen.
  const std::vector<Case> cases = {
      {"neither", false, false, "-", "-"},
      {"the machine's alone", true, false, "machine", "kept"},
      {"the user's alone", false, true, "user", "-"},
      {"both: the user's, whole", true, true, "user", "-"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from an empty registry.
    memory_ = MakeMemoryRegistryStore();
    if (c.machineKey) {
      Put(RootHive::LocalMachine, kSettingsKey, Text("addspace", "machine"));
      Put(RootHive::LocalMachine, kSettingsKey, Text("machineOnly", "kept"));
    }
    if (c.userKey) Put(RootHive::CurrentUser, kSettingsKey, Text("addspace", "user"));
    PerUserKeyStore store(*memory_, kSettingsKey);
    const auto read = [&](const std::string& name) {
      const auto reading = store.ReadValue(RootHive::LocalMachine, kSettingsKey, name);
      // A reading whose type is zero counts as missing, as does no reading at all.
      return reading && reading->type ? reading->text : "-";
    };
    EXPECT_EQ(read("addspace"), c.addspace);
    EXPECT_EQ(read("machineOnly"), c.machineOnly);
    // The key opens if either hive has it. The key's string read agrees with ReadValue.
    const auto key = store.OpenKey(RootHive::LocalMachine, kSettingsKey, false);
    EXPECT_EQ(key != nullptr, c.machineKey || c.userKey);
    if (key) {
      EXPECT_EQ(key->ReadString("addspace"), c.addspace);
    }
  }
}

TEST_F(PerUserStoreTest, TheFirstWriteCopiesEveryValueOfTheMachinesKeyFirst) {
  // One value of each registry type, including binary data with a zero byte, a non-ASCII name and
  // the default value. All must be copied byte for byte.
  const std::vector<RegistryData> machine = {
      Dword("addspace", 1),
      Dword("recurseSub", 2),
      Text("lowercaseWordlist", "the,a,an"),
      Text("", "the key's own value"),
      {"Binary", reg::kBinary, std::string("\x00\x01\xFF", 3)},
      {"Expandable", reg::kExpandSz, RegistryTextData(u"%TEMP%\\x")},
      {"Caf\xE9", reg::kMultiSz, RegistryTextData(u"a") + RegistryTextData(u"b")},
  };
  for (const RegistryData& value : machine) Put(RootHive::LocalMachine, kSettingsKey, value);
  PerUserKeyStore store(*memory_, kSettingsKey);

  TRegistryEnhanced registry(store);
  registry.SetRootKey(TRootKey::hkLocalMachine);
  registry.SetKey(kSettingsKey);
  // The first write triggers the copy. The second write then changes the user's copy only.
  ASSERT_TRUE(registry.WriteValue(kUndoJournalValue, Variant::Boolean(true)));
  ASSERT_TRUE(registry.WriteValue("addspace", Variant::Boolean(false)));

  // The machine's key is left exactly as it was.
  EXPECT_EQ(ValuesOf(RootHive::LocalMachine, kSettingsKey), Sorted(machine));
  for (const RegistryData& value : machine) {
    SCOPED_TRACE(value.name);
    if (value.name == "addspace") continue;
    EXPECT_EQ(Get(RootHive::CurrentUser, kSettingsKey, value.name), value);
  }
  // Boolean writes store a dword of 0 or 1.
  EXPECT_EQ(Get(RootHive::CurrentUser, kSettingsKey, "addspace"), Dword("addspace", 0));
  EXPECT_EQ(Get(RootHive::CurrentUser, kSettingsKey, kUndoJournalValue),
            Dword(kUndoJournalValue, 1));
  // recurseSub was copied as 2 and still reads as true.
  EXPECT_TRUE(ReadSettingsFlag(registry, "recurseSub"));
  EXPECT_FALSE(ReadSettingsFlag(registry, "addspace"));
}

TEST_F(PerUserStoreTest, ACopyTheRegistryRefusesLeavesNoHalfKeyBehind) {
  for (const char* name : {"a", "b", "c", "d"}) {
    Put(RootHive::LocalMachine, kSettingsKey, Dword(name, 1));
  }
  // The limit of two writes is below the four values to copy, so the copy fails partway.
  testing::WriteLimitStore limited(*memory_, 2);
  PerUserKeyStore store(limited, kSettingsKey);
  EXPECT_THROW(store.OpenKey(RootHive::LocalMachine, kSettingsKey, true), ERegistryException);
  // The failed copy removes the partial user key, so reads fall back to the machine's key.
  EXPECT_EQ(memory_->OpenKey(RootHive::CurrentUser, kSettingsKey, false), nullptr);
  const auto reading = store.ReadValue(RootHive::LocalMachine, kSettingsKey, "d");
  ASSERT_TRUE(reading);
  EXPECT_EQ(reading->number, 1u);
}

TEST_F(PerUserStoreTest, OtherKeysPassThrough) {
  PerUserKeyStore store(*memory_, kSettingsKey);
  // Keys other than the settings key are written to the machine's hive, including names that only
  // share a prefix with it.
  ASSERT_TRUE(store.OpenKey(RootHive::LocalMachine, "Software\\tarnBrooklet\\other", true));
  ASSERT_TRUE(store.OpenKey(RootHive::LocalMachine, "Software\\tarnBrooklet\\tB-renamed", true));
  EXPECT_TRUE(memory_->OpenKey(RootHive::LocalMachine, "Software\\tarnBrooklet\\other", false));
  EXPECT_TRUE(
      memory_->OpenKey(RootHive::LocalMachine, "Software\\tarnBrooklet\\tB-renamed", false));
  EXPECT_FALSE(memory_->OpenKey(RootHive::CurrentUser, "Software\\tarnBrooklet", false));
  // Names compare as the registry compares them.
  ASSERT_TRUE(store.OpenKey(RootHive::LocalMachine, "\\SOFTWARE\\TARNBROOKLET\\TB-RENAME\\", true));
  EXPECT_TRUE(memory_->OpenKey(RootHive::CurrentUser, kSettingsKey, false));
}

TEST_F(PerUserStoreTest, ClassesReadMergedAndAreWrittenForTheUser) {
  Put(RootHive::LocalMachine, "SOFTWARE\\Classes\\.mp3", Text("", "mp3file"));
  Put(RootHive::LocalMachine, "SOFTWARE\\Classes\\.wav", Text("", "wavfile"));
  Put(RootHive::CurrentUser, "Software\\Classes\\.mp3", Text("", "MyPlayer.mp3"));
  PerUserClassesStore store(*memory_);
  const auto read = [&](const std::string& path) {
    const auto reading = store.ReadValue(RootHive::LocalMachine, path, "");
    return reading && reading->type ? reading->text : "(none)";
  };
  // The user's class entry hides the machine's. A class held only by the machine is read from
  // there.
  EXPECT_EQ(read("SOFTWARE\\Classes\\.mp3"), "MyPlayer.mp3");
  EXPECT_EQ(read("SOFTWARE\\Classes\\.wav"), "wavfile");
  EXPECT_EQ(read("SOFTWARE\\Classes\\.ogg"), "(none)");

  // The write goes to the user's Software\\Classes key. The machine's value stays unchanged.
  store.OpenKey(RootHive::LocalMachine, "SOFTWARE\\Classes\\.wav", true)->WriteString("", "mine");
  EXPECT_EQ(DefaultText(RootHive::CurrentUser, "Software\\Classes\\.wav"), "mine");
  EXPECT_EQ(DefaultText(RootHive::LocalMachine, "SOFTWARE\\Classes\\.wav"), "wavfile");
  EXPECT_EQ(read("SOFTWARE\\Classes\\.wav"), "mine");

  // After the deletion the merged read finds nothing for .wav, and no failure is recorded.
  EXPECT_TRUE(store.DeleteKeyTree(RootHive::LocalMachine, "SOFTWARE\\Classes\\.wav"));
  EXPECT_EQ(read("SOFTWARE\\Classes\\.wav"), "(none)");
  EXPECT_EQ(store.DeleteFailure(), "");
}

// A standard user whose machine holds an administrator's settings and the
// player's file type: every start configures itself through the user's keys.
TEST_F(PerUserStoreTest, AStandardUserConfiguresThroughTheirOwnKeys) {
  Put(RootHive::LocalMachine, kSettingsKey, Dword("recurseSub", 1));
  Put(RootHive::LocalMachine, "SOFTWARE\\Classes\\.mp3", Text("", "mp3file"));
  Put(RootHive::LocalMachine, "SOFTWARE\\Classes\\mp3file\\shell\\Open\\command",
      Text("", "play.exe \"%1\""));
  // Settings go through PerUserKeyStore, which is layered over the classes store, which in turn is
  // layered over the standard-user store.
  testing::StandardUserStore standardUser(*memory_);
  PerUserKeyStore store(std::make_unique<PerUserClassesStore>(standardUser), kSettingsKey);
  TRegistryEnhanced registry(store);
  registry.SetRootKey(TRootKey::hkLocalMachine);
  testing::FakeShellIntegration shell;
  shell.allMp3FilesKey = "SystemFileAssociations\\.mp3";
  testing::RecordingRenderer renderer;
  renderer.answerYes = true;
  TApplication application(renderer);

  // Before any write, the machine's recurseSub is read.
  EXPECT_TRUE(ReadRecurseSub(registry));
  // With answerYes set, the offer shows two messages, and the second confirms that defaults were
  // added.
  OfferDefaults(registry, shell, application);
  ASSERT_EQ(renderer.messages.size(), 2u);
  EXPECT_EQ(renderer.messages[1].text, kDefaultsAdded);
  RunOptions options;
  // The loaded options combine the machine's copied recurseSub with the added defaults.
  LoadRunOptions(registry, options);
  EXPECT_TRUE(options.addspace);
  EXPECT_TRUE(options.recurseSub);

  Lines log;
  // The player is found through .mp3 to mp3file to its Open command. The verb is written for that
  // class and for every .mp3 file, both under the user's classes.
  RegisterShellVerb(registry, shell, [&](const std::string& line) { log.push_back(line); });
  EXPECT_EQ(log, (Lines{"   Trying to find your mp3-player....", "   Player = play.exe \"%1\"",
                        "   Registering tB-rename with mp3file"}));
  EXPECT_EQ(
      DefaultText(RootHive::CurrentUser, "Software\\Classes\\mp3file\\shell\\tB-rename\\command"),
      testing::kFakeVerbCommand);
  EXPECT_EQ(
      DefaultText(RootHive::CurrentUser,
                  "Software\\Classes\\SystemFileAssociations\\.mp3\\shell\\tB-rename\\command"),
      testing::kFakeVerbCommand);
  renderer.messages.clear();
  // With the user's settings in place, the defaults are not offered again.
  OfferDefaults(registry, shell, application);
  EXPECT_TRUE(renderer.messages.empty());

  bool ended = false;
  // No file system is passed for removal. The callback must still run.
  RemoveRegistration(registry, shell, nullptr, application, [&] { ended = true; });
  EXPECT_TRUE(ended);
  EXPECT_FALSE(memory_->OpenKey(RootHive::CurrentUser, kSettingsKey, false));
  EXPECT_FALSE(memory_->OpenKey(RootHive::CurrentUser,
                                "Software\\Classes\\mp3file\\shell\\tB-rename", false));
  EXPECT_FALSE(memory_->OpenKey(RootHive::CurrentUser,
                                "Software\\Classes\\SystemFileAssociations\\.mp3\\shell\\tB-rename",
                                false));
  const auto notices = renderer.Notices();
  ASSERT_EQ(notices.size(), 2u);
  // Removal deletes the user's keys, but the machine's settings key cannot be deleted. The first
  // notice reports that entries were kept, together with the error.
  EXPECT_EQ(notices[0].text,
            std::string(kRegistryEntriesKept) +
                "\r\ncannot delete HKEY_LOCAL_MACHINE\\Software\\tarnBrooklet\\tB-rename: Access "
                "denied.");
  EXPECT_EQ(notices[1].kind, MessageKind::Warning);
  EXPECT_EQ(notices[1].text, kRegistryEntriesRemoved);
  // What the machine still holds counts again.
  EXPECT_TRUE(ReadRecurseSub(registry));
}

TEST_F(PerUserStoreTest, WithoutAFileTypeOnlyTheVerbForEveryMp3FileIsWritten) {
  PerUserClassesStore store(*memory_);
  TRegistryEnhanced registry(store);
  registry.SetRootKey(TRootKey::hkLocalMachine);
  testing::FakeShellIntegration shell;
  shell.allMp3FilesKey = "SystemFileAssociations\\.mp3";
  Lines log;
  RegisterShellVerb(registry, shell, [&](const std::string& line) { log.push_back(line); });
  // Without an .mp3 class the player is not found, but the verb for every .mp3 file is still
  // written.
  EXPECT_EQ(log,
            (Lines{"   Trying to find your mp3-player....", "   Player = NOT FOUND, ERROR #01"}));
  EXPECT_EQ(
      DefaultText(RootHive::CurrentUser,
                  "Software\\Classes\\SystemFileAssociations\\.mp3\\shell\\tB-rename\\command"),
      testing::kFakeVerbCommand);
  // No value is written under the user's .mp3 key, and no machine Classes key is created.
  EXPECT_EQ(ValuesOf(RootHive::CurrentUser, "Software\\Classes\\.mp3").size(), 0u);
  EXPECT_FALSE(memory_->OpenKey(RootHive::LocalMachine, "SOFTWARE\\Classes", false));
}

}  // namespace
}  // namespace tb
