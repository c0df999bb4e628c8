#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>

#include "app/program.h"
#include "app/undo_batch.h"
#include "app/undo_command.h"
#include "config/settings.h"
#include "core/undo_journal.h"
#include "fake_shell_integration.h"
#include "folder_listing.h"
#include "memory_journal_store.h"
#include "mixed_folder.h"
#include "recording_renderer.h"
#include "registry/tree_registry_store.h"
#include "scratch_folder.h"

namespace tb {
namespace {

namespace fs = std::filesystem;
// Relative path ('/'-separated; folders end in '/') to bytes.
using Tree = std::map<std::string, std::string>;

TEST(UndoJournalTest, RecordsReadBackAsWrittenAndATornLastLineIsLeftOut) {
  const std::string awkward("a\tb\nc%d\r\x1A\x7F\xFF\0z", 13);
  const std::vector<JournalRecord> records = {
      RenameRecord("/m/" + awkward, "/m/x y.mp3"),
      FolderRecord("C:\\M\\Cure"),
      WriteRecord("/m/f", 100, 228, awkward, std::string(128, '\0')),
      WriteRecord("/m/f", 228, 228, "", "TAG"),
      CutRecord("/m/f", 100, 228, "TAGxyz"),
  };
  std::string text = JournalHeaderLine();
  for (const JournalRecord& record : records) text += JournalLine(record);

  const ParsedJournal parsed = ParseJournal(text + "rename\t/torn");
  EXPECT_EQ(parsed.records, records);
  EXPECT_FALSE(parsed.undone);
  EXPECT_EQ(records[3].SizeAfter(), 231);
  EXPECT_EQ(records[4].SizeAfter(), 100);

  const ParsedJournal failedAndUndone =
      ParseJournal(text + JournalFailedLine() + JournalUndoneLine());
  EXPECT_EQ(failedAndUndone.records,
            std::vector<JournalRecord>(records.begin(), records.end() - 1));
  EXPECT_TRUE(failedAndUndone.undone);

  EXPECT_THROW(ParseJournal(text + "write\t/m/f\tx\t1\t\t\n"), JournalFormatError);
  EXPECT_THROW(ParseJournal(text + "rename\t/m/%4\t/m/b\n"), JournalFormatError);
  EXPECT_THROW(ParseJournal("tb-rename undo journal 9\n"), JournalFormatError);
}

// Where a file of the tree is: the one whose bytes hold marker.
std::string PathHolding(const Tree& tree, const std::string& marker) {
  for (const auto& [path, bytes] : tree) {
    if (bytes.find(marker) != std::string::npos) return path;
  }
  return "";
}

const std::vector<const char*> kPasses[] = {
    {},
    {"BatchID3Tag", "BatchID3Comment"},
    {"I_HATE_ID3"},
    {"lessThan128"},
    {"addBitrateInfo"},
    {"moveToArtistDir"},
    {"BatchID3Tag", "BatchID3Comment", "I_HATE_ID3", "lessThan128", "addBitrateInfo",
     "moveToArtistDir"},
};

// Thrown by the journal to end a batch between journaling an operation and
// doing it; no std::exception, so nothing on the way catches it.
struct Killed {};

class UndoTest : public ::testing::Test {
 protected:
  // The mixed folder with a read-only file besides, and the journal on.
  void MakeFolder(const std::vector<const char*>& flags) {
    testing::WriteMixedFolder(folder_);
    const std::string locked =
        folder_.Write("locked - song.mp3", "ID3\x03seven" + std::string(300, 'g'));
    folder_.Files().SetAttributes(locked, attr::kReadOnly);
    testing::StoreMixedSettings(*registry_, flags);
    registry_->OpenKey(RootHive::LocalMachine, kSettingsKey, true)
        ->WriteDword(kUndoJournalValue, 1);
  }

  void Fresh(const std::vector<const char*>& flags) {
    fs::current_path(folder_.Native().parent_path());
    testing::RemoveTree(folder_.Native());
    fs::create_directories(folder_.Native());
    registry_ = MakeMemoryRegistryStore();
    journal_ = testing::MemoryJournalStore();
    MakeFolder(flags);
  }

  // A run on the folder, as the program does it, with the journal on.
  void RunBatch() {
    testing::RecordingRenderer renderer;
    testing::FakeShellIntegration shell;
    try {
      RunProgram(renderer, folder_.Files(), *registry_, shell, {folder_.Dir() + "SONG.MP3"},
                 LonePreviousInstance(), &journal_);
    } catch (const Killed&) {
    }
    fs::current_path(folder_.Native().parent_path());
  }

  UndoOutcome Undo() {
    if (!journal_.text) return {};
    return UndoBatch(folder_.Files(), ParseJournal(*journal_.text).records);
  }

  testing::ScratchFolder folder_;
  std::unique_ptr<RegistryStore> registry_ = MakeMemoryRegistryStore();
  testing::MemoryJournalStore journal_;
};

TEST_F(UndoTest, EveryPassIsTakenBackToTheFolderAsItWas) {
  for (const testing::NameRules& rules : testing::kMixedNameRules) {
    for (const auto& passes : kPasses) {
      std::vector<const char*> flags = rules.flags;
      flags.insert(flags.end(), passes.begin(), passes.end());
      std::string label = std::string(rules.label) + ": ";
      for (const char* flag : flags) label += std::string(flag) + " ";
      Fresh(flags);
      const Tree before = testing::FolderTree(folder_.Native());
      RunBatch();
      ASSERT_NE(testing::FolderTree(folder_.Native()), before) << label;

      const UndoOutcome outcome = Undo();
      EXPECT_EQ(outcome.notReverted, std::vector<std::string>()) << label;
      EXPECT_EQ(testing::FolderTree(folder_.Native()), before) << label;
      EXPECT_EQ(
          folder_.Files().GetAttributes(folder_.Dir() + "locked - song.mp3") & attr::kReadOnly,
          attr::kReadOnly)
          << label;
    }
  }
}

TEST_F(UndoTest, ABatchEndedBetweenAnyJournalLineAndItsOperationIsTakenBack) {
  const auto& every = kPasses[std::size(kPasses) - 1];
  std::vector<const char*> flags = testing::kMixedNameRules[1].flags;
  flags.insert(flags.end(), every.begin(), every.end());
  Fresh(flags);
  RunBatch();
  const std::size_t operations = ParseJournal(*journal_.text).records.size();
  ASSERT_GT(operations, 20u);

  for (std::size_t end = 1; end <= operations; ++end) {
    Fresh(flags);
    const Tree before = testing::FolderTree(folder_.Native());
    std::size_t appended = 0;
    journal_.afterAppend = [&](const std::string& lines) {
      if (lines != JournalFailedLine() && ++appended == end) throw Killed();
    };
    RunBatch();
    const UndoOutcome outcome = Undo();
    EXPECT_EQ(outcome.notReverted, std::vector<std::string>()) << "ended at " << end;
    EXPECT_EQ(testing::FolderTree(folder_.Native()), before) << "ended at " << end;
  }
}

TEST_F(UndoTest, AFileChangedSinceOrWhoseNameIsTakenIsLeftAloneAndReported) {
  const auto& every = kPasses[std::size(kPasses) - 1];
  Fresh(every);
  Tree expected = testing::FolderTree(folder_.Native());
  RunBatch();
  const Tree after = testing::FolderTree(folder_.Native());

  // The user retags one file and gives another's old name to a new one.
  const std::string changed = PathHolding(after, "three");
  const std::string changedBytes = after.at(changed) + "more";
  folder_.WriteNative(changed, changedBytes);
  const std::string moved = PathHolding(after, "four");
  ASSERT_NE(moved, "song~remix_v2.mp3");
  folder_.WriteNative("song~remix_v2.mp3", "a new file");

  const UndoOutcome outcome = Undo();
  const auto core = [&](const std::string& relative) {
    std::string path = folder_.Dir() + relative;
    for (char& c : path) c = c == '/' ? folder_.Files().Separator() : c;
    return path;
  };
  const auto reported = [&](const std::string& line) {
    return std::find(outcome.notReverted.begin(), outcome.notReverted.end(), line) !=
           outcome.notReverted.end();
  };
  EXPECT_TRUE(reported(core(changed) + ": changed since the batch"));
  EXPECT_TRUE(
      reported(core(moved) + ": its former name " + core("song~remix_v2.mp3") + " is taken"));

  expected.erase(PathHolding(expected, "three"));
  expected.erase(PathHolding(expected, "four"));
  expected[changed] = changedBytes;
  expected[moved] = after.at(moved);
  expected["song~remix_v2.mp3"] = "a new file";
  for (const std::string& kept : {changed, moved}) {
    for (fs::path folder = fs::path(kept).parent_path(); !folder.empty();
         folder = folder.parent_path()) {
      expected[folder.generic_string() + "/"] = "";
    }
  }
  EXPECT_EQ(testing::FolderTree(folder_.Native()), expected);
}

// As when copies start together, one per selected file: the first does the
// work, the others rewrite tags as they are.
TEST_F(UndoTest, ABatchThatChangesNothingKeepsTheJournalOfTheOneBefore) {
  Fresh(kPasses[1]);
  RunBatch();
  const Tree done = testing::FolderTree(folder_.Native());
  const std::string journal = *journal_.text;
  RunBatch();
  ASSERT_EQ(testing::FolderTree(folder_.Native()), done);
  EXPECT_EQ(*journal_.text, journal);
}

TEST_F(UndoTest, CommandsSetTheJournalAndUndoTheLastBatchOnce) {
  Fresh(kPasses[std::size(kPasses) - 1]);
  const auto run = [&](std::vector<std::string> arguments, std::string& out) {
    std::ostringstream output;
    std::ostringstream errors;
    const int code = RunUndoCommand(
        arguments, {folder_.Files(), *registry_, journal_, LoneInstanceServices()}, output, errors);
    out = output.str() + errors.str();
    return code;
  };
  const auto journalFlag = [&] {
    return registry_->OpenKey(RootHive::LocalMachine, kSettingsKey, false)
        ->ReadDword(kUndoJournalValue);
  };
  std::string out;
  EXPECT_EQ(run({"--undo-journal", "off"}, out), 0);
  EXPECT_EQ(out, "The undo journal is off: batches are no longer journaled.\n");
  EXPECT_EQ(journalFlag(), 0u);
  EXPECT_EQ(run({"--undo-journal", "on"}, out), 0);
  EXPECT_EQ(journalFlag(), 1u);
  EXPECT_EQ(run({"--undo-journal"}, out), 2);
  EXPECT_EQ(run({"--undo-journal", "yes"}, out), 2);
  EXPECT_EQ(run({"--undo", "now"}, out), 2);
  EXPECT_EQ(run({"--undo"}, out), 0);
  EXPECT_EQ(out, "There is no journaled batch to undo.\n");

  const Tree before = testing::FolderTree(folder_.Native());
  RunBatch();
  EXPECT_EQ(run({"--undo"}, out), 0) << out;
  EXPECT_TRUE(out.starts_with("Undoing the last batch (journal memory)\n  renamed back  ")) << out;
  EXPECT_TRUE(out.ends_with(" changes reverted.\n")) << out;
  EXPECT_EQ(testing::FolderTree(folder_.Native()), before);

  EXPECT_EQ(run({"--undo"}, out), 0);
  EXPECT_EQ(out, "The last batch has been undone already; nothing was changed.\n");
}

}  // namespace
}  // namespace tb
