/*
 * Tests how the shell verb is registered, offered and removed, using an in-memory registry tree
 * and desktop files held in memory. The fixture puts a TreeRegistryStore over a shared TreeBacking
 * and wraps that store in TRegistryEnhanced. Tests seed keys straight into backing_->tree with Key
 * and read the results back through store_ with DefaultOf. Register runs the registration and
 * returns its log lines in order. Before the code under test runs after such direct seeding,
 * backing_->Edited() is called.
 */
#include "config/shell_verb.h"

#include <gtest/gtest.h>

#include <memory>

#include "config/settings.h"
#include "fake_shell_integration.h"
#include "forms/application.h"
#include "memory_desktop_files.h"
#include "recording_renderer.h"
#include "registry/tree_registry_store.h"
#include "registry/value_codec.h"
#include "tree_backing.h"

namespace tb {
namespace {

using Lines = std::vector<std::string>;

using testing::TreeBacking;

class ShellVerbTest : public ::testing::Test {
 protected:
  // Rooting registry_ at the local machine makes the verb land in the hive that Key seeds and
  // DefaultOf reads. The desktop pointer gives the fake shell integration desktop_ as its file
  // store.
  void SetUp() override {
    registry_.SetRootKey(TRootKey::hkLocalMachine);
    shell_.desktop = &desktop_;
  }
  // Creates every missing key along the path and returns the last one, so a test can set values on
  // it directly.
  RegistryNode& Key(const std::vector<std::u16string>& path) {
    return backing_->tree.Create(RootHive::LocalMachine, path);
  }
  // The default value of a key under HKEY_LOCAL_MACHINE, or "(none)".
  std::string DefaultOf(const std::string& path) {
    // The key is opened with create set to false, so a missing key reads as "(none)" and the tree
    // is not changed by the check.
    const auto key = store_.OpenKey(RootHive::LocalMachine, path, false);
    if (!key || !key->ValueType("")) return "(none)";
    return key->ReadString("");
  }
  // Calls Edited before registering, so the seeding done since the last run comes before the
  // registration reads the tree. The lambda appends each line the registration emits to the
  // returned log.
  Lines Register() {
    backing_->Edited();
    Lines log;
    RegisterShellVerb(registry_, shell_, [&](const std::string& line) { log.push_back(line); });
    return log;
  }

  // Declaration order matters here: store_ takes backing_, and registry_ takes store_, so each
  // must be built before the member that uses it.
  std::shared_ptr<TreeBacking> backing_ = std::make_shared<TreeBacking>();
  TreeRegistryStore store_{backing_};
  TRegistryEnhanced registry_{store_};
  testing::FakeShellIntegration shell_;
  testing::MemoryDesktopFiles desktop_;
};

TEST_F(ShellVerbTest, RegistersTheQuotedCommandAndReportsThePlayer) {
  // A playerType of kNone writes no Open command at all. A set desktopPlayer writes a
  // default-application list and a desktop entry whose Exec line is that player.
  struct Case {
    const char* name;
    std::uint32_t playerType;  // reg::kNone: no Open command
    std::u16string player;
    std::optional<std::string> desktopPlayer;
    Lines log;
  };
  // The two log lines expected whenever the store yields no string player and the desktop is not
  // consulted.
  const Lines kNotFound = {"   Trying to find your mp3-player....",
                           "   Player = NOT FOUND, ERROR #01"};
  // Only a kSz Open command counts as a player, and an empty string still counts, which logs
  // "Player = ". Expandable or DWORD commands give NOT FOUND even when the desktop offers a
  // player. The desktop's player is used only when the store has no Open command.
  const std::vector<Case> cases = {
      {"string player",
       reg::kSz,
       u"C:\\Play\\play.exe \"%1\"",
       {},
       {"   Trying to find your mp3-player....", "   Player = C:\\Play\\play.exe \"%1\"",
        "   Registering tB-rename with mp3file"}},
      {"empty string player",
       reg::kSz,
       u"",
       {},
       {"   Trying to find your mp3-player....",
        "   Player = ", "   Registering tB-rename with mp3file"}},
      {"expandable string player", reg::kExpandSz, u"%ProgramFiles%\\play.exe", {}, kNotFound},
      {"number player", reg::kDword, u"", {}, kNotFound},
      // A player the store holds, if not as a string, is the store's answer.
      {"expandable string player before the desktop's", reg::kExpandSz, u"play", "vlc %U",
       kNotFound},
      {"number player before the desktop's", reg::kDword, u"", "vlc %U", kNotFound},
      {"no player", reg::kNone, u"", {}, kNotFound},
      {"desktop's player when the store has none",
       reg::kNone,
       u"",
       "vlc %U",
       {"   Trying to find your mp3-player....", "   Player = vlc %U",
        "   Registering tB-rename with mp3file"}},
      {"the store's player before the desktop's",
       reg::kSz,
       u"mine",
       "vlc %U",
       {"   Trying to find your mp3-player....", "   Player = mine",
        "   Registering tB-rename with mp3file"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case starts from an empty tree, then maps .mp3 to the mp3file type again.
    backing_->tree = {};
    Key({u"SOFTWARE", u"Classes", u".mp3"}).SetValue(u"", reg::kSz, RegistryTextData(u"mp3file"));
    if (c.playerType != reg::kNone) {
      // A DWORD player is stored as four zero bytes; every other type stores the player text as
      // registry text.
      const std::string data =
          c.playerType == reg::kDword ? std::string(4, '\0') : RegistryTextData(c.player);
      Key({u"SOFTWARE", u"Classes", u"mp3file", u"shell", u"Open", u"command"})
          .SetValue(u"", c.playerType, data);
    }
    // Clearing the desktop files keeps one case's desktop player from leaking into the next.
    desktop_.files.clear();
    if (c.desktopPlayer) {
      desktop_.files["/home/u/.config/mimeapps.list"] =
          "[Default Applications]\naudio/mpeg=player.desktop;\n";
      desktop_.files["/usr/share/applications/player.desktop"] =
          "[Desktop Entry]\nExec=" + *c.desktopPlayer + "\n";
    }

    EXPECT_EQ(Register(), c.log);
    // Whatever player was found, the verb's command is the fake integration's command, under the
    // type that .mp3 names.
    EXPECT_EQ(DefaultOf("SOFTWARE\\Classes\\mp3file\\shell\\tB-rename\\command"),
              testing::kFakeVerbCommand);
    // The tB-rename key itself gets no default value; only its command subkey holds one.
    EXPECT_TRUE(
        store_
            .OpenKey(RootHive::LocalMachine, "SOFTWARE\\Classes\\mp3file\\shell\\tB-rename", false)
            ->ValueType("") == std::nullopt);
  }
}

// With a Classes key but no .mp3 type and no fallback type, registration only logs. It leaves the
// whole tree unchanged and writes no desktop file.
TEST_F(ShellVerbTest, WithoutAFileTypeNothingIsWrittenUnlessTheShellOffersOne) {
  Key({u"SOFTWARE", u"Classes"});
  // A full copy of the tree, so the check compares every key and value rather than a few paths.
  const RegistryTree before = backing_->tree;
  EXPECT_EQ(Register(),
            (Lines{"   Trying to find your mp3-player....", "   Player = NOT FOUND, ERROR #01"}));
  EXPECT_TRUE(backing_->tree == before);
  EXPECT_TRUE(desktop_.files.empty());

  // A desktop without a registry of file types has its MIME type used,
  // never written: imported on Windows, the store would take the machine's
  // .mp3 type over. The first-run test finds the verb all the same.
  shell_.fallbackFileType = "audio/mpeg";
  // With a fallback type set, the MIME type name itself becomes the key under Classes that the
  // verb goes into.
  Register();
  EXPECT_EQ(DefaultOf("SOFTWARE\\Classes\\.mp3"), "(none)");
  EXPECT_EQ(DefaultOf("SOFTWARE\\Classes\\audio/mpeg\\shell\\tB-rename\\command"),
            testing::kFakeVerbCommand);
  // Registration through the fallback also writes a file-manager action into the user's data
  // folder.
  EXPECT_TRUE(desktop_.files.count("/home/u/.local/share/file-manager/actions/tb-rename.desktop"));
  testing::RecordingRenderer renderer;
  TApplication application(renderer);
  OfferDefaults(registry_, shell_, application);
  EXPECT_TRUE(renderer.messages.empty());
}

// In a store of the program's own, Uninstall leaves nothing under
// SOFTWARE\Classes that the program made, and keeps what it did not.
TEST_F(ShellVerbTest, UninstallInTheProgramsOwnStoreLeavesNoKeyItMade) {
  // The fallback type puts the verb under the audio/mpeg key. In the userPlayer round, an Open
  // command the user owns shares that type's key, so that key must survive.
  shell_.fallbackFileType = "audio/mpeg";
  testing::RecordingRenderer renderer;
  renderer.answerYes = true;
  TApplication application(renderer);
  // Each round clears the tree and compares the result against its own copy, so the two rounds do
  // not affect each other.
  for (const bool userPlayer : {false, true}) {
    SCOPED_TRACE(userPlayer);
    backing_->tree = {};
    Key({u"Software", u"tarnBrooklet", u"tB-rename"}).SetValue(u"addspace", reg::kDword, "1000");
    if (userPlayer) {
      Key({u"SOFTWARE", u"Classes", u"audio/mpeg", u"shell", u"Open", u"command"})
          .SetValue(u"", reg::kSz, RegistryTextData(u"mpv %1"));
    }
    const RegistryTree before = backing_->tree;
    Register();
    // The tree changed through Register, and Edited marks the backing again before
    // RemoveRegistration reads it.
    backing_->Edited();
    RemoveRegistration(registry_, shell_, nullptr, application, [] {});
    // The vendor's key goes with the settings, and "Software" where it held
    // nothing else.
    RegistryTree expected = before;
    expected.Delete(RootHive::LocalMachine, {u"Software", u"tarnBrooklet"});
    // "Software" and "SOFTWARE" name the same key in this tree. With the user's player it still
    // holds Classes and stays; without one, only the vendor key was in it, so it goes too.
    if (!userPlayer) expected.Delete(RootHive::LocalMachine, {u"Software"});
    EXPECT_TRUE(backing_->tree == expected);
  }
}

TEST_F(ShellVerbTest, UninstallRemovesSettingsAndVerbOfTheCurrentTypeOnly) {
  // Registers under mp3file through the .mp3 mapping; the oldtype verb below is made by hand and
  // belongs to no current type.
  Key({u"SOFTWARE", u"Classes", u".mp3"}).SetValue(u"", reg::kSz, RegistryTextData(u"mp3file"));
  Register();
  Key({u"SOFTWARE", u"Classes", u"oldtype", u"shell", u"tB-rename", u"command"});
  Key({u"Software", u"tarnBrooklet", u"tB-rename"}).SetValue(u"addspace", reg::kDword, "1000");
  Key({u"Software", u"tarnBrooklet", u"other"}).SetValue(u"on", reg::kDword, "1000");

  // The fallback is set only after registration, yet the mp3file verb is still removed, so the
  // .mp3 mapping decides the current type.
  shell_.fallbackFileType = "audio/mpeg";
  const std::string action = "/home/u/.local/share/nemo/actions/tb-rename.nemo_action";
  // This action file is seeded directly, not written by Register; removal deletes it all the same.
  desktop_.files[action] = "[Nemo Action]\n";
  testing::RecordingRenderer renderer;
  renderer.answerYes = true;
  TApplication application(renderer);
  bool ended = false;
  backing_->Edited();
  // The renderer answers yes to any question, so removal goes ahead. The lambda records that the
  // end callback ran.
  RemoveRegistration(registry_, shell_, nullptr, application, [&] { ended = true; });

  EXPECT_TRUE(ended);
  EXPECT_EQ(store_.OpenKey(RootHive::LocalMachine, kSettingsKey, false), nullptr);
  // The vendor's key stays for the other program's settings it holds.
  EXPECT_NE(store_.OpenKey(RootHive::LocalMachine, "Software\\tarnBrooklet\\other", false),
            nullptr);
  EXPECT_EQ(
      store_.OpenKey(RootHive::LocalMachine, "SOFTWARE\\Classes\\mp3file\\shell\\tB-rename", false),
      nullptr);
  EXPECT_NE(
      store_.OpenKey(RootHive::LocalMachine, "SOFTWARE\\Classes\\oldtype\\shell\\tB-rename", false),
      nullptr);
  EXPECT_FALSE(desktop_.files.count(action));
  // A single warning notice confirms the removal; no other message is shown.
  ASSERT_EQ(renderer.Notices().size(), 1u);
  EXPECT_EQ(renderer.Notices()[0].kind, MessageKind::Warning);
  EXPECT_EQ(renderer.Notices()[0].text, "Registry Entries Removed");
}

TEST_F(ShellVerbTest, UninstallWithNothingRegisteredStillSaysSoAndEnds) {
  testing::RecordingRenderer renderer;
  renderer.answerYes = true;
  TApplication application(renderer);
  bool ended = false;
  // Even with an empty tree, removal runs its end callback and gives the same single notice.
  RemoveRegistration(registry_, shell_, nullptr, application, [&] { ended = true; });
  EXPECT_TRUE(ended);
  ASSERT_EQ(renderer.Notices().size(), 1u);
  EXPECT_EQ(renderer.Notices()[0].text, "Registry Entries Removed");
}

// A menu file that stays is named, and the rest goes all the same.
TEST_F(ShellVerbTest, UninstallNamesTheMenuFilesThatStay) {
  shell_.fallbackFileType = "audio/mpeg";
  Register();
  const std::string stays = "/home/u/.local/share/kio/servicemenus/tb-rename.desktop";
  // The memory desktop refuses to delete this path, which stands for a menu file that cannot be
  // removed.
  desktop_.refused.insert(stays);
  testing::RecordingRenderer renderer;
  renderer.answerYes = true;
  TApplication application(renderer);
  bool ended = false;
  RemoveRegistration(registry_, shell_, nullptr, application, [&] { ended = true; });
  EXPECT_TRUE(ended);
  // Only the refused file is left, so every other file Register wrote was removed.
  EXPECT_EQ(desktop_.files.size(), 1u);
  ASSERT_EQ(renderer.Notices().size(), 2u);
  // The kept-files notice comes first: kFilesKept, then a CRLF, then one reason for each file that
  // stayed.
  EXPECT_EQ(renderer.Notices()[0].text,
            std::string(kFilesKept) + "\r\ncannot remove " + stays + ": Read-only");
  EXPECT_EQ(renderer.Notices()[1].text, "Registry Entries Removed");
}

}  // namespace
}  // namespace tb
