/*
 * Tests loading, reading and first-run storing of the settings, using an in-memory registry store
 * and a TRegistryEnhanced rooted at HKEY_LOCAL_MACHINE. kSchema lists each setting with its
 * first-run value, and FlagsOf pairs RunOptions flags with their names. Together they let a case
 * change one flag at a time or check the exact set of first-run writes. OfferDefaults runs against
 * a RecordingRenderer, whose answerYes answers the confirmation, and through WriteLimitStore to
 * check write order and a refused write. The last case builds the main form on a scratch folder to
 * show stored options reaching real renames.
 */
#include "config/settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "app/form1.h"
#include "fake_shell_integration.h"
#include "recording_renderer.h"
#include "registry/tree_registry_store.h"
#include "registry_write_limit_store.h"
#include "scratch_folder.h"

namespace tb {
namespace {

using testing::RecordingRenderer;

// Every settings value with its first-run value: a flag written as true, a
// text, or nothing.
struct Setting {
  const char* name;
  bool isFlag;
  // An empty firstRun means the first run writes nothing for this setting. For text settings it is
  // the exact string stored.
  std::optional<std::string> firstRun;  // "1" for a flag
};
// FirstRunYesStoresExactlyTheFirstRunValues walks this table to check each stored value's
// presence, type and data.
const std::vector<Setting> kSchema = {
    {"spaceToUnderscore", true, {}},
    {"addspace", true, "1"},
    {"moveThe", true, "1"},
    {"lowercaseUnimportantWords", true, "1"},
    {"lowercaseWordlist", false, "the,a,an,and,of,with,or,for,on,is"},
    {"uppercaseWords", true, "1"},
    {"uppercaseWordlist", false, "M.R,S.P.O.C.K,BBE,BT,DJ,TRN,P.M"},
    {"removeWords", true, "1"},
    {"removeWordlist", false, "!!S,!S"},
    {"changeWords", true, "1"},
    {"changeWordlist", false,
     "[=(,]=),.= ,&=AND,%20= ,%21=!,%27=+',%28=(,%29=),%E5=\xC5,%E4=\xC4,%F6=\xD6,+= ,%2D=-"},
    {"BitDisplay", false, {}},
    {"renameFromID3", true, "1"},
    {"renameFrom4DOS", true, {}},
    {"moveToArtistDir", true, {}},
    {"BatchID3Tag", true, {}},
    {"BatchID3Comment", true, "1"},
    {"BatchID3Genre", true, {}},
    {"BatchID3ADDDefaultGenre", true, {}},
    {"BatchID3DefaultGenre", false, {}},
    {"ID3TagComment", false, "[renamed with tb-rename]"},
    {"lowercaseEverything", true, {}},
    {"removeFirstBracket", true, "1"},
    {"UpAfterSeparator", true, "1"},
    {"UppercaseArtist", true, {}},
    {"recurseSub", true, {}},
    {"I_HATE_ID3", true, {}},
    {"lessThan128", true, {}},
    {"addBitrateInfo", true, {}},
    {"renameFromID3v2", true, {}},
};

// The flags of RunOptions by name, to check one at a time.
std::vector<std::pair<std::string, bool>> FlagsOf(const RunOptions& o) {
  return {{"spaceToUnderscore", o.spaceToUnderscore},
          {"addspace", o.addspace},
          {"moveThe", o.moveThe},
          {"lowercaseUnimportantWords", o.lowercaseUnimportantWords},
          {"uppercaseWords", o.uppercaseWords},
          {"removeWords", o.removeWords},
          {"changeWords", o.changeWords},
          {"renameFromID3", o.renameFromID3},
          {"renameFrom4DOS", o.renameFrom4DOS},
          {"moveToArtistDir", o.moveToArtistDir},
          {"BatchID3Tag", o.BatchID3Tag},
          {"BatchID3Comment", o.BatchID3Comment},
          {"lowercaseEverything", o.lowercaseEverything},
          {"removeFirstBracket", o.removeFirstBracket},
          {"UpAfterSeparator", o.UpAfterSeparator},
          {"UppercaseArtist", o.UppercaseArtist},
          {"recurseSub", o.recurseSub},
          {"I_HATE_ID3", o.I_HATE_ID3},
          {"lessThan128", o.lessThan128},
          {"addBitrateInfo", o.addBitrateInfo},
          {"renameFromID3v2", o.renameFromID3v2}};
}

class SettingsTest : public ::testing::Test {
 protected:
  // Settings live under HKEY_LOCAL_MACHINE, so every direct store access in this fixture uses
  // RootHive::LocalMachine to match.
  SettingsTest() { registry_.SetRootKey(TRootKey::hkLocalMachine); }

  // With create false, a null result means the settings key is absent.
  std::unique_ptr<RegistryKey> Settings(bool create = false) {
    return store_->OpenKey(RootHive::LocalMachine, kSettingsKey, create);
  }

  // Registers the verb as OfferDefaults looks for it: the .mp3 extension's default value names a
  // file type, and that type's verb command key gets a command line.
  void RegisterVerb(const std::string& fileType) {
    store_->OpenKey(RootHive::LocalMachine, "SOFTWARE\\Classes\\.mp3", true)
        ->WriteString("", fileType);
    store_
        ->OpenKey(RootHive::LocalMachine,
                  "SOFTWARE\\Classes\\" + fileType + "\\shell\\tB-rename\\command", true)
        ->WriteString("", "\"C:\\tB\\tB-rename.exe\" \"%1\"");
  }

  // Loads into a default-constructed RunOptions, so fields that nothing loads keep their defaults.
  RunOptions Load() {
    RunOptions options;
    LoadRunOptions(registry_, options);
    return options;
  }

  // Members are built in declaration order: store_ before registry_, which holds a reference to
  // it, and renderer_ before application_.
  std::unique_ptr<RegistryStore> store_ = MakeMemoryRegistryStore();
  TRegistryEnhanced registry_{*store_};
  testing::FakeShellIntegration shell_;
  RecordingRenderer renderer_;
  TApplication application_{renderer_};
};

TEST_F(SettingsTest, WithoutTheKeyEveryOptionIsOff) {
  const RunOptions options = Load();
  for (const auto& [name, value] : FlagsOf(options)) EXPECT_FALSE(value) << name;
  EXPECT_EQ(options.bitDisplay, "");
  EXPECT_FALSE(ReadRecurseSub(registry_));
}

// Each round clears the key and stores exactly one flag, as DWORD 2. A field that reads the wrong
// name, or counts only 1 as true, makes the check fail.
TEST_F(SettingsTest, EachFlagLoadsIntoItsOwnFieldAndAnyNonZeroDwordIsTrue) {
  for (const auto& [flag, ignored] : FlagsOf(RunOptions())) {
    store_->DeleteKeyTree(RootHive::LocalMachine, kSettingsKey);
    Settings(true)->WriteDword(flag, 2);
    for (const auto& [name, value] : FlagsOf(Load())) EXPECT_EQ(value, name == flag) << name;
    EXPECT_EQ(ReadRecurseSub(registry_), flag == "recurseSub");
  }
}

// Text "yes" reads as on and "0" as off. Four bytes of binary are not taken as a DWORD and read as
// off. A DWORD for a text setting comes back as decimal text, and "bitDisplay" reaches the same
// value as "BitDisplay".
TEST_F(SettingsTest, TextsAndFlagsReadAcrossTypesAndCase) {
  auto key = Settings(true);
  key->WriteString("BitDisplay", "[bitrate,stereo]");  // as the dialog writes it
  key->WriteString("addspace", "yes");
  key->WriteString("moveThe", "0");
  key->WriteBinary("recurseSub", std::string(4, '\x01'));
  const RunOptions options = Load();
  EXPECT_EQ(options.bitDisplay, "[bitrate,stereo]");
  EXPECT_TRUE(options.addspace);
  EXPECT_FALSE(options.moveThe);
  EXPECT_FALSE(options.recurseSub);

  key->WriteDword("bitDisplay", 128);
  EXPECT_EQ(Load().bitDisplay, "128");
}

// The undo journal is the one flag that reads as on while it is missing, so
// that only the user turns it off.
TEST_F(SettingsTest, TheUndoJournalIsOnUnlessStoredOff) {
  EXPECT_TRUE(ReadSettingsFlag(registry_, kUndoJournalValue));  // no settings key at all
  // Each round clears the key and writes addspace 0 so that the key exists. Then it stores the
  // undo value in one form and checks that addspace stays off beside it.
  struct Case {
    const char* what;
    void (*store)(RegistryKey&);
    bool on;
  };
  const Case cases[] = {
      {"missing", [](RegistryKey&) {}, true},
      {"DWORD 0", [](RegistryKey& key) { key.WriteDword(kUndoJournalValue, 0); }, false},
      {"DWORD 1", [](RegistryKey& key) { key.WriteDword(kUndoJournalValue, 1); }, true},
      {"text off", [](RegistryKey& key) { key.WriteString(kUndoJournalValue, "off"); }, false},
      {"binary, read as missing",
       [](RegistryKey& key) { key.WriteBinary(kUndoJournalValue, std::string(4, '\0')); }, true},
  };
  for (const Case& c : cases) {
    store_->DeleteKeyTree(RootHive::LocalMachine, kSettingsKey);
    auto key = Settings(true);
    key->WriteDword("addspace", 0);
    c.store(*key);
    EXPECT_EQ(ReadSettingsFlag(registry_, kUndoJournalValue), c.on) << c.what;
    EXPECT_FALSE(ReadSettingsFlag(registry_, "addspace")) << c.what;
  }
  EXPECT_FALSE(ReadSettingsFlag(registry_, "moveThe"));  // any other missing flag stays off
}

// Yes gives two messages, the question and then a closing message that is not a confirmation.
// Every schema entry without a first-run value must be absent. Flags must be DWORD 1, and texts
// REG_SZ with the exact text.
TEST_F(SettingsTest, FirstRunYesStoresExactlyTheFirstRunValues) {
  renderer_.answerYes = true;
  OfferDefaults(registry_, shell_, application_);

  ASSERT_EQ(renderer_.messages.size(), 2u);
  EXPECT_EQ(renderer_.messages[0].kind, MessageKind::Confirmation);
  // The question as it always read, then one line on what Yes reaches.
  EXPECT_EQ(renderer_.messages[0].text,
            "This is the first time you run this application,\r\n"
            "do you wish to add default values?\r\n"
            "Yes also writes an ID3v1 tag with the comment \"[renamed with tb-rename]\" into "
            "every file a batch finds; undo is on, so a batch can be taken back.");
  EXPECT_EQ(renderer_.messages[1].text, "Default Values has been added.");
  EXPECT_NE(renderer_.messages[1].kind, MessageKind::Confirmation);

  auto key = Settings();
  ASSERT_TRUE(key);
  for (const Setting& setting : kSchema) {
    if (!setting.firstRun) {
      EXPECT_EQ(key->ValueType(setting.name), std::nullopt) << setting.name;
    } else if (setting.isFlag) {
      ASSERT_EQ(key->ValueType(setting.name), reg::kDword) << setting.name;
      EXPECT_EQ(key->ReadDword(setting.name), 1u) << setting.name;
    } else {
      ASSERT_EQ(key->ValueType(setting.name), reg::kSz) << setting.name;
      EXPECT_EQ(key->ReadString(setting.name), *setting.firstRun) << setting.name;
    }
  }
}

TEST_F(SettingsTest, FirstRunWritesInOrderAndARefusedWriteStopsTheRest) {
  renderer_.answerYes = true;
  // A limit of 100 lets every write through. The recorded order is the ten flags first, then the
  // five texts, which are the fifteen kSchema entries with a first-run value.
  testing::WriteLimitStore all(*store_, 100);
  TRegistryEnhanced registry(all);
  registry.SetRootKey(TRootKey::hkLocalMachine);
  OfferDefaults(registry, shell_, application_);
  EXPECT_EQ(all.written,
            (std::vector<std::string>{"addspace", "moveThe", "lowercaseUnimportantWords",
                                      "uppercaseWords", "removeWords", "changeWords",
                                      "renameFromID3", "BatchID3Comment", "removeFirstBracket",
                                      "UpAfterSeparator", "lowercaseWordlist", "uppercaseWordlist",
                                      "removeWordlist", "changeWordlist", "ID3TagComment"}));

  store_->DeleteKeyTree(RootHive::LocalMachine, kSettingsKey);
  renderer_.messages.clear();
  // A limit of 2 lets addspace and moveThe through. The third write throws out of OfferDefaults,
  // so there is no closing message and lowercaseUnimportantWords is never stored.
  testing::WriteLimitStore refusing(*store_, 2);
  TRegistryEnhanced refused(refusing);
  refused.SetRootKey(TRootKey::hkLocalMachine);
  EXPECT_THROW(OfferDefaults(refused, shell_, application_), ERegistryException);
  EXPECT_EQ(renderer_.messages.size(), 1u);  // the question, not the closing message
  EXPECT_EQ(Settings()->ValueType("moveThe"), reg::kDword);
  EXPECT_EQ(Settings()->ValueType("lowercaseUnimportantWords"), std::nullopt);
}

// No stores nothing at all, not even the settings key.
TEST_F(SettingsTest, FirstRunNoStoresNothing) {
  renderer_.answerYes = false;
  OfferDefaults(registry_, shell_, application_);
  EXPECT_EQ(renderer_.messages.size(), 1u);
  EXPECT_FALSE(Settings());
}

// While the current file type's verb has a command, OfferDefaults asks nothing. Once the extension
// names another type it asks again, and Yes fills in only the missing values.
TEST_F(SettingsTest, AskedOnlyWhileTheVerbOfTheCurrentFileTypeHasNoCommand) {
  renderer_.answerYes = true;
  RegisterVerb("mp3file");
  OfferDefaults(registry_, shell_, application_);
  EXPECT_TRUE(renderer_.messages.empty());

  // The extension went to another player since the verb was registered.
  store_->OpenKey(RootHive::LocalMachine, "SOFTWARE\\Classes\\.mp3", true)
      ->WriteString("", "OtherPlayer.mp3");
  // Yes adds what is missing and keeps what the user set.
  Settings(true)->WriteDword("addspace", 0);
  // The user's own values, a flag stored as 0 and a list, must survive the second Yes.
  Settings()->WriteString("lowercaseWordlist", "mine,only");
  OfferDefaults(registry_, shell_, application_);
  ASSERT_EQ(renderer_.messages.size(), 2u);
  EXPECT_EQ(Settings()->ReadDword("addspace"), 0u);
  EXPECT_EQ(Settings()->ReadString("lowercaseWordlist"), "mine,only");
  EXPECT_EQ(Settings()->ReadDword("moveThe"), 1u);
  EXPECT_EQ(Settings()->ReadString("uppercaseWordlist"), "M.R,S.P.O.C.K,BBE,BT,DJ,TRN,P.M");
}

// With addspace, spaceToUnderscore and recurseSub stored and the verb registered, FormCreate
// renames the given file and one in a subfolder without asking anything. moveThe is off, so "The"
// stays at the front of the first name.
TEST_F(SettingsTest, StoredOptionsChangeTheRenamingAndRecurseSubTheSearch) {
  Settings(true)->WriteDword("addspace", 1);
  Settings()->WriteDword("spaceToUnderscore", 1);
  Settings()->WriteDword("recurseSub", 1);
  RegisterVerb("mp3file");
  testing::ScratchFolder folder;
  const std::string song = folder.Write("the cure - a forest.mp3", "x");
  folder.Write("sub/b - c.mp3", "y");

  testing::FakeShellIntegration shell;
  TForm1 form(application_, folder.Files(), *store_, shell, {song});
  form.FormCreate();
  EXPECT_TRUE(form.FileFind1.Recursive());
  EXPECT_TRUE(form.Batch().options.recurseSub);
  EXPECT_TRUE(form.Batch().options.addspace);
  EXPECT_TRUE(folder.Files().FileExists(folder.Dir() + "The_Cure_-_A_Forest.mp3"));
  EXPECT_TRUE(folder.Files().FileExists(folder.Dir("sub") + "B_-_C.mp3"));
  EXPECT_TRUE(renderer_.messages.empty());
}

}  // namespace
}  // namespace tb
