// The first-run question as a Windows user meets it: asked while the verb is
// registered nowhere the shell shows it, whatever owns .mp3, and asked once.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "config/settings.h"
#include "config/shell_verb.h"
#include "fake_shell_integration.h"
#include "forms/application.h"
#include "recording_renderer.h"
#include "registry/per_user_classes_store.h"
#include "registry/per_user_key_store.h"
#include "registry/tree_registry_store.h"

namespace tb {
namespace {

// Where a verb registered before this start is found.
enum class Verb { Absent, TypePerUser, TypeMachineWide, AllMp3PerUser, AllMp3MachineWide };

// Describes one start of the program. It records whether .mp3 has a machine-wide type, where an
// earlier verb sits, whether settings already exist, and the answer given. The last field is
// whether the question is expected.
struct FirstRunCase {
  bool mp3Typed;
  Verb verb;
  bool settingsPresent;
  bool answerYes;
  bool asked;
};

std::string Describe(const FirstRunCase& c) {
  // The labels are indexed by the Verb value, so they must stay in the enum's order.
  constexpr const char* kVerbs[] = {"no verb", "verb on the type per user",
                                    "verb on the type machine-wide", "verb on every .mp3 per user",
                                    "verb on every .mp3 machine-wide"};
  return std::string(c.mp3Typed ? ".mp3 typed, " : ".mp3 untyped, ") +
         kVerbs[static_cast<int>(c.verb)] + (c.settingsPresent ? ", settings, " : ", none, ") +
         (c.answerYes ? "Yes" : "No");
}

TEST(FirstRunTest, AskedOnlyWhileTheVerbIsRegisteredNowhereAndThenOnce) {
  // Asked exactly where no verb is found; the answer changes nothing about it.
  std::vector<FirstRunCase> cases;
  // Count traced: untyped allows Absent and the two every-.mp3 places, so 3 verbs × 2 settings × 2
  // answers = 12 cases. Typed allows all 5 verbs, so 5 × 4 = 20 cases. That gives the 32 checked
  // below.
  for (const bool typed : {false, true}) {
    for (const Verb verb : {Verb::Absent, Verb::TypePerUser, Verb::TypeMachineWide,
                            Verb::AllMp3PerUser, Verb::AllMp3MachineWide}) {
      const bool onType = verb == Verb::TypePerUser || verb == Verb::TypeMachineWide;
      if (onType && !typed) continue;  // no type to hold it
      for (const bool settings : {false, true}) {
        for (const bool yes : {false, true}) {
          // The question is expected only when no verb exists anywhere, whatever the type or
          // settings.
          cases.push_back({typed, verb, settings, yes, verb == Verb::Absent});
        }
      }
    }
  }
  ASSERT_EQ(cases.size(), 32u);

  for (const FirstRunCase& c : cases) {
    SCOPED_TRACE(Describe(c));
    // Each case starts from an empty in-memory registry, so no case sees another's keys.
    std::unique_ptr<RegistryStore> memory = MakeMemoryRegistryStore();
    const auto put = [&](RootHive hive, const std::string& path, const std::string& text) {
      memory->OpenKey(hive, path, true)->WriteString("", text);
    };
    // The type is named mp3file in the machine hive. The type-held verbs below are written under
    // that name in either hive.
    if (c.mp3Typed) put(RootHive::LocalMachine, "SOFTWARE\\Classes\\.mp3", "mp3file");
    const std::string command = "\"C:\\old\\tb-rename.exe\" \"%1\"";
    const std::string verbKey = "\\shell\\tB-rename\\command";
    switch (c.verb) {
      case Verb::Absent:
        break;
      case Verb::TypePerUser:
        put(RootHive::CurrentUser, "Software\\Classes\\mp3file" + verbKey, command);
        break;
      case Verb::TypeMachineWide:
        put(RootHive::LocalMachine, "SOFTWARE\\Classes\\mp3file" + verbKey, command);
        break;
      case Verb::AllMp3PerUser:
        put(RootHive::CurrentUser, "Software\\Classes\\SystemFileAssociations\\.mp3" + verbKey,
            command);
        break;
      case Verb::AllMp3MachineWide:
        put(RootHive::LocalMachine, "SOFTWARE\\Classes\\SystemFileAssociations\\.mp3" + verbKey,
            command);
        break;
    }
    if (c.settingsPresent) {
      // Existing settings hold one value, moveThe = 0. This lets the test see that they are
      // neither replaced nor given defaults unasked.
      memory->OpenKey(RootHive::CurrentUser, kSettingsKey, true)->WriteDword("moveThe", 0);
    }

    PerUserKeyStore store(std::make_unique<PerUserClassesStore>(*memory), kSettingsKey);
    TRegistryEnhanced registry(store);
    // The root is LocalMachine, yet the checks read settings under CurrentUser. The stores built
    // above are what carry them there.
    registry.SetRootKey(TRootKey::hkLocalMachine);
    testing::FakeShellIntegration shell;
    shell.allMp3FilesKey = "SystemFileAssociations\\.mp3";
    shell.allFoldersKey = "Directory";
    testing::RecordingRenderer renderer;
    renderer.answerYes = c.answerYes;
    TApplication application(renderer);

    // A start without a file: the question, then the registration.
    OfferDefaults(registry, shell, application);
    // Only a Confirmation message carrying the offer's exact text, shown first, counts as asking.
    const bool asked = !renderer.messages.empty() &&
                       renderer.messages[0].kind == MessageKind::Confirmation &&
                       renderer.messages[0].text == FirstRunOffer();
    EXPECT_EQ(asked, c.asked);
    const auto settings = memory->OpenKey(RootHive::CurrentUser, kSettingsKey, false);
    // Yes writes the defaults, addspace = 1 and the first-run tag comment. No leaves existing
    // settings as they were, with no addspace, and creates no settings key at all.
    if (c.asked && c.answerYes) {
      ASSERT_TRUE(settings);
      EXPECT_EQ(settings->ReadDword("addspace"), 1u);
      EXPECT_EQ(settings->ReadString("ID3TagComment"), kFirstRunID3TagComment);
    } else if (c.settingsPresent) {
      ASSERT_TRUE(settings);
      EXPECT_EQ(settings->ReadDword("moveThe"), 0u);
      EXPECT_EQ(settings->ValueType("addspace"), std::nullopt);
    } else {
      EXPECT_FALSE(settings);
    }
    // The verb is registered after the first start, with a callback that ignores its text. The
    // next start therefore always finds a verb.
    RegisterShellVerb(registry, shell, [](const std::string&) {});

    // The next start, whatever the answer was.
    renderer.messages.clear();
    OfferDefaults(registry, shell, application);
    // Whatever was answered, a second start shows nothing, so the question comes at most once.
    EXPECT_TRUE(renderer.messages.empty());
  }
}

}  // namespace
}  // namespace tb
