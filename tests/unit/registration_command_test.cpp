/*
 * Tests the register and unregister commands against an in-memory registry tree seeded like a
 * machine that already has an mp3 player installed. Each test drives a command through Run, which
 * clears both output streams and hands the arguments to the register or unregister entry point
 * with the shared store, fake shell and journal. The results are then read back through a
 * TreeRegistryStore over the same backing. Registering must write only under the current user and
 * seed the settings once. Unregistering must restore the tree snapshot exactly and empty the
 * journal, and any extra argument must fail with exit code 2.
 */
#include "app/registration_command.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "config/settings.h"
#include "config/shell_verb.h"
#include "fake_shell_integration.h"
#include "memory_journal_store.h"
#include "registry/per_user_classes_store.h"
#include "registry/per_user_key_store.h"
#include "registry/value_codec.h"
#include "tree_backing.h"

namespace tb {
namespace {

using testing::TreeBacking;

// The machine and the user as a Windows installer meets them, seen through
// the stores the program uses there.
class RegistrationCommandTest : public ::testing::Test {
 protected:
  // Seeds the machine hive with the .mp3 association, its player command and perceived type, and
  // gives the user hive an unrelated Software\Microsoft key; the fake shell is told which class
  // keys stand for all mp3 files and all folders.
  RegistrationCommandTest() {
    shell_.allMp3FilesKey = "SystemFileAssociations\\.mp3";
    shell_.allFoldersKey = "Directory";
    Key(RootHive::LocalMachine, {u"SOFTWARE", u"Classes", u".mp3"})
        .SetValue(u"", reg::kSz, RegistryTextData(u"mp3file"));
    Key(RootHive::LocalMachine,
        {u"SOFTWARE", u"Classes", u"mp3file", u"shell", u"Open", u"command"})
        .SetValue(u"", reg::kSz, RegistryTextData(u"play.exe \"%1\""));
    Key(RootHive::LocalMachine, {u"SOFTWARE", u"Classes", u"SystemFileAssociations", u".mp3"})
        .SetValue(u"PerceivedType", reg::kSz, RegistryTextData(u"audio"));
    Key(RootHive::CurrentUser, {u"Software", u"Microsoft"});
  }

  // Creates every missing key along the path under the hive and returns the last one, so a test
  // can set values on it directly.
  RegistryNode& Key(RootHive hive, const std::vector<std::u16string>& path) {
    return backing_->tree.Create(hive, path);
  }
  // Yields "(none)" when the key is absent or has no default value, so a missing verb shows up as
  // a readable mismatch.
  std::string DefaultOf(RootHive hive, const std::string& path) {
    const auto key = tree_.OpenKey(hive, path, false);
    return key && key->ValueType("") ? key->ReadString("") : "(none)";
  }
  // The option picks the command: kRegisterOption runs register, anything else runs unregister;
  // both streams are emptied first so each check sees only this run's output.
  int Run(const std::string& option, std::vector<std::string> more = {}) {
    backing_->Edited();
    out_.str("");
    errors_.str("");
    std::vector<std::string> arguments{option};
    arguments.insert(arguments.end(), more.begin(), more.end());
    const RegistrationServices services{store_, shell_, journal_};
    return option == kRegisterOption ? RunRegisterCommand(arguments, services, out_, errors_)
                                     : RunUnregisterCommand(arguments, services, out_, errors_);
  }

  std::shared_ptr<TreeBacking> backing_ = std::make_shared<TreeBacking>();
  // Declared after backing_ and before store_, since members initialize in declaration order and
  // each one here wraps the one before it.
  TreeRegistryStore tree_{backing_};
  PerUserKeyStore store_{std::make_unique<PerUserClassesStore>(tree_), kSettingsKey};
  testing::FakeShellIntegration shell_;
  testing::MemoryJournalStore journal_;
  std::ostringstream out_;
  std::ostringstream errors_;
};

TEST_F(RegistrationCommandTest, RegisterWritesEveryVerbForTheUserAndTheFirstRunValuesOnce) {
  ASSERT_EQ(Run(kRegisterOption), 0) << errors_.str();
  const std::string program = "\"C:\\Program Files\\tB rename\\tb-rename.exe\" ";
  for (const auto& [key, command] : std::vector<std::pair<std::string, std::string>>{
           {"mp3file", program + "\"%1\""},
           {"SystemFileAssociations\\.mp3", program + "\"%1\""},
           {"Directory", program + "\"%1\""},
           {"Directory\\Background", program + "\"%V\""}}) {
    EXPECT_EQ(DefaultOf(RootHive::CurrentUser,
                        "Software\\Classes\\" + key + "\\shell\\tB-rename\\command"),
              command)
        << key;
  }
  // Nothing is written for the machine: no Directory class exists under LocalMachine after
  // registering.
  EXPECT_FALSE(tree_.OpenKey(RootHive::LocalMachine, "SOFTWARE\\Classes\\Directory", false));
  EXPECT_EQ(out_.str(),
            "   Trying to find your mp3-player....\n   Player = play.exe \"%1\"\n"
            "   Registering tB-rename with mp3file\n");
  const auto settings = tree_.OpenKey(RootHive::CurrentUser, kSettingsKey, false);
  ASSERT_TRUE(settings);
  EXPECT_EQ(settings->ReadDword("moveThe"), 1u);
  EXPECT_EQ(settings->ReadString("lowercaseWordlist"), kFirstRunLowercaseWordlist);

  // A second install keeps what the user set since.
  settings->WriteDword("moveThe", 0);
  settings->WriteString("lowercaseWordlist", "mine");
  ASSERT_EQ(Run(kRegisterOption), 0);
  EXPECT_EQ(settings->ReadDword("moveThe"), 0u);
  EXPECT_EQ(settings->ReadString("lowercaseWordlist"), "mine");
}

TEST_F(RegistrationCommandTest, UnregisterLeavesTheRegistryAsItWasBeforeWithoutAsking) {
  // Keys of the user's that were there before, and stay with what they hold.
  Key(RootHive::CurrentUser, {u"Software", u"Classes", u"Directory", u"shell", u"other"})
      .SetValue(u"", reg::kSz, RegistryTextData(u"other.exe"));
  for (const bool usersOwnKeys : {true, false}) {
    SCOPED_TRACE(usersOwnKeys);
    // The second round starts with no Software\Classes key at all, so unregister must also remove
    // keys that register itself created.
    if (!usersOwnKeys) backing_->tree.Delete(RootHive::CurrentUser, {u"Software", u"Classes"});
    const RegistryTree before = backing_->tree;
    ASSERT_EQ(Run(kRegisterOption), 0);
    // Filled after registering so the check below shows that unregister empties the journal.
    journal_.text = "a journal naming the user's files";

    EXPECT_EQ(Run(kUnregisterOption), 0) << errors_.str();
    EXPECT_EQ(out_.str(), std::string(kRegistryEntriesRemoved) + "\n");
    EXPECT_EQ(errors_.str(), "");
    EXPECT_TRUE(backing_->tree == before);
    EXPECT_FALSE(journal_.text);

    // Nothing left to remove is no failure.
    EXPECT_EQ(Run(kUnregisterOption), 0);
    EXPECT_TRUE(backing_->tree == before);
  }
}

TEST_F(RegistrationCommandTest, AnArgumentIsAWrongCommandLine) {
  // Each rejected command line must leave the tree equal to this snapshot, whether the surplus
  // word looks like a path or an option.
  const RegistryTree before = backing_->tree;
  for (const char* option : {kRegisterOption, kUnregisterOption}) {
    SCOPED_TRACE(option);
    EXPECT_EQ(Run(option, {"C:\\music"}), 2);
    EXPECT_EQ(errors_.str(), "usage: tb-rename --register | --unregister\n");
    EXPECT_TRUE(backing_->tree == before);
    EXPECT_EQ(Run(option, {"-v"}), 2);
    EXPECT_EQ(errors_.str(),
              "tb-rename: unknown option -v\nusage: tb-rename --register | --unregister\n");
    EXPECT_TRUE(backing_->tree == before);
  }
}

}  // namespace
}  // namespace tb
