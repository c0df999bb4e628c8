/*
 * Tests the undo journal from its line format up to the undo command. ParseJournal must read back
 * what JournalHeaderLines, JournalLine and the failed, undoing and undone lines write, and refuse
 * malformed text. The UndoTest fixture builds a scratch folder of mixed songs, settings in a
 * memory registry with the journal on, and a memory journal store. It runs RunProgram as a batch,
 * then UndoBatch or RunUndoCommand on the journal text, and compares whole folder trees before and
 * after. Crashes are imitated through the journal store's afterAppend hook, which throws Killed
 * after a chosen appended line, so a batch or an undo stops between journaling a step and doing
 * it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>

#include "app/program.h"
#include "app/undo_batch.h"
#include "app/undo_command.h"
#include "config/settings.h"
#include "core/paths.h"
#include "core/undo_journal.h"
#include "fake_shell_integration.h"
#include "faulty_file_system.h"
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

// The awkward bytes (tab, newline, '%', CR, control bytes, a high byte and a zero) go in paths and
// data, so the line format must escape every one and still read the records back equal.
TEST(UndoJournalTest, RecordsReadBackAsWrittenAndATornLastLineIsLeftOut) {
  // The explicit length 13 keeps the embedded zero and the 'z' after it.
  const std::string awkward("a\tb\nc%d\r\x1A\x7F\xFF\0z", 13);
  const std::vector<JournalRecord> records = {
      RenameRecord("/m/" + awkward, "/m/x y.mp3"),
      FolderRecord("C:\\M\\Cure"),
      WriteRecord("/m/f", 100, 228, awkward, std::string(128, '\0')),
      WriteRecord("/m/f", 228, 228, "", "TAG"),
      CutRecord("/m/f", 100, 228, "TAGxyz"),
  };
  std::string text = JournalHeaderLines("/m/" + awkward + "/");
  for (const JournalRecord& record : records) text += JournalLine(record);

  // The final "rename\t/torn" has no newline, so it counts as a torn line and is dropped rather
  // than rejected.
  const ParsedJournal parsed = ParseJournal(text + "rename\t/torn");
  EXPECT_EQ(parsed.startFolder, "/m/" + awkward + "/");
  EXPECT_EQ(parsed.records, records);
  EXPECT_FALSE(parsed.undoingRecord);
  EXPECT_FALSE(parsed.undone);
  // The write at 228 that puts down "TAG" ends at 228 + 3 = 231; the cut at 100 leaves a 100-byte
  // file.
  EXPECT_EQ(records[3].SizeAfter(), 231);
  EXPECT_EQ(records[4].SizeAfter(), 100);

  // A failed rename changed nothing; a failed cut or write may have changed
  // part of the file.
  const ParsedJournal failedAndUndone =
      ParseJournal(text + JournalFailedLine() + JournalLine(records[0]) + JournalFailedLine() +
                   JournalUndoneLine());
  // The first failed line follows the cut and marks it failed. The repeated rename followed by a
  // failed line is dropped, since a failed rename changed nothing. So the parse matches the
  // records with only the last one flagged.
  std::vector<JournalRecord> kept = records;
  kept.back().failed = true;
  EXPECT_EQ(failedAndUndone.records, kept);
  EXPECT_TRUE(failedAndUndone.undone);

  // Undoing lines count down through the records; the last one has no newline and is torn, so the
  // undo stands at 2 and the records are unchanged.
  const ParsedJournal halfUndone =
      ParseJournal(text + JournalUndoingLine(4) + JournalUndoingLine(2) + "undoing\t1");
  EXPECT_EQ(halfUndone.undoingRecord, 2u);
  EXPECT_EQ(halfUndone.records, records);

  // A non-numeric offset is rejected. So is an undoing index of 5 with five records, where 4 above
  // was accepted, and any operation line after an undoing line.
  EXPECT_THROW(ParseJournal(text + "write\t/m/f\tx\t1\t\t\n"), JournalFormatError);
  EXPECT_THROW(ParseJournal(text + JournalUndoingLine(5)), JournalFormatError);
  EXPECT_THROW(ParseJournal(text + JournalUndoingLine(1) + JournalLine(records[0])),
               JournalFormatError);
  // Only the first header line is kept, so the start-folder line is missing and the journal is
  // refused.
  const std::string withoutFolder = JournalHeaderLines("/m/");
  EXPECT_THROW(
      ParseJournal(withoutFolder.substr(0, withoutFolder.find('\n') + 1) + JournalLine(records[0])),
      JournalFormatError);
  // A '%' in a path must be written as the format escapes it; the bare "%4" is rejected.
  EXPECT_THROW(ParseJournal(text + "rename\t/m/%4\t/m/b\n"), JournalFormatError);
  // Offsets and sizes past 2^62, where an end reckoned from them could
  // overflow, are unreadable lines like any other.
  for (const char* line : {"write\t/m/a.mp3\t9223372036854775807\t0\t\tAB\n",
                           "write\t/m/a.mp3\t0\t9223372036854775807\t\tAB\n",
                           "write\t/m/a.mp3\t4611686018427387905\t0\t\tAB\n",
                           "cut\t/m/a.mp3\t99999999999999999999\t0\t\n", "cut\t/m/a.mp3\t-1\t0\t\n",
                           "cut\t/m/a.mp3\t+1\t0\t\n"}) {
    EXPECT_THROW(ParseJournal(text + line), JournalFormatError) << line;
  }
  const ParsedJournal largest =
      ParseJournal(text + "write\t/m/a.mp3\t4611686018427387904\t0\t\tAB\n");
  // At exactly 2^62, writing "AB" gives a size of 2^62 + 2, far inside the int64 range.
  EXPECT_EQ(largest.records.back().SizeAfter(), 4611686018427387906);
  // A header with any other format number is refused, not read as this one.
  EXPECT_THROW(ParseJournal("tb-rename undo journal 9\n"), JournalFormatError);
}

// Where a file of the tree is: the one whose bytes hold marker.
std::string PathHolding(const Tree& tree, const std::string& marker) {
  // Tree is a std::map, so the first match in path order wins; "" means no file holds the marker.
  for (const auto& [path, bytes] : tree) {
    if (bytes.find(marker) != std::string::npos) return path;
  }
  return "";
}

// The first set adds no passes and so tests only the naming rules; the last set joins every pass,
// and several tests use it as the heaviest batch.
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

// The fixture keeps the scratch folder, registry and journal store across helpers; Fresh must run
// before each batch so no journal or file from a batch before leaks in.
class UndoTest : public ::testing::Test {
 protected:
  // The mixed folder with a read-only file besides, and the journal on.
  void MakeFolder(const std::vector<const char*>& flags) {
    testing::WriteMixedFolder(folder_);
    // The read-only file lets the tests check that a batch and its undo leave the attribute set.
    const std::string locked =
        folder_.Write("locked - song.mp3", "ID3\x03seven" + std::string(300, 'g'));
    folder_.Files().SetAttributes(locked, attr::kReadOnly);
    testing::StoreMixedSettings(*registry_, flags);
    registry_->OpenKey(RootHive::LocalMachine, kSettingsKey, true)
        ->WriteDword(kUndoJournalValue, 1);
  }

  // Moves the working directory out of the folder before removing it, as RunBatch also does after
  // a run. It then replaces the registry and the journal store, so each batch starts with no
  // journal text.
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
    // Killed is caught here, so a batch ended on purpose still lets the test go on to undo; other
    // exceptions fail the test.
    try {
      RunProgram(renderer, folder_.Files(), *registry_, shell, {folder_.Dir() + "SONG.MP3"},
                 LonePreviousInstance(), &journal_);
    } catch (const Killed&) {
    }
    fs::current_path(folder_.Native().parent_path());
  }

  UndoOutcome Undo() {
    // With no journal written there is nothing to undo, and the empty outcome reports nothing
    // reverted and nothing refused.
    if (!journal_.text) return {};
    return UndoBatch(folder_.Files(), ParseJournal(*journal_.text));
  }

  testing::ScratchFolder folder_;
  std::unique_ptr<RegistryStore> registry_ = MakeMemoryRegistryStore();
  testing::MemoryJournalStore journal_;
};

TEST_F(UndoTest, EveryPassIsTakenBackToTheFolderAsItWas) {
  // Every naming rule is combined with every pass set, and each combination gets a fresh folder
  // and journal.
  for (const testing::NameRules& rules : testing::kMixedNameRules) {
    for (const auto& passes : kPasses) {
      std::vector<const char*> flags = rules.flags;
      flags.insert(flags.end(), passes.begin(), passes.end());
      std::string label = std::string(rules.label) + ": ";
      for (const char* flag : flags) label += std::string(flag) + " ";
      Fresh(flags);
      const Tree before = testing::FolderTree(folder_.Native());
      RunBatch();
      // Undo must change the folder back, so a batch that changed nothing would prove nothing and
      // stops this case.
      ASSERT_NE(testing::FolderTree(folder_.Native()), before) << label;

      const UndoOutcome outcome = Undo();
      EXPECT_EQ(outcome.notReverted, std::vector<std::string>()) << label;
      EXPECT_EQ(testing::FolderTree(folder_.Native()), before) << label;
      // The read-only bit must survive the batch and its undo.
      EXPECT_EQ(
          folder_.Files().GetAttributes(folder_.Dir() + "locked - song.mp3") & attr::kReadOnly,
          attr::kReadOnly)
          << label;
    }
  }
}

TEST_F(UndoTest, ABatchEndedBetweenAnyJournalLineAndItsOperationIsTakenBack) {
  // A full run first counts the journaled operations, giving the range of points to end at.
  const auto& every = kPasses[std::size(kPasses) - 1];
  std::vector<const char*> flags = testing::kMixedNameRules[1].flags;
  flags.insert(flags.end(), every.begin(), every.end());
  Fresh(flags);
  RunBatch();
  const std::size_t operations = ParseJournal(*journal_.text).records.size();
  // More than 20 operations keep the loop below a meaningful sweep of stopping points.
  ASSERT_GT(operations, 20u);

  for (std::size_t end = 1; end <= operations; ++end) {
    Fresh(flags);
    const Tree before = testing::FolderTree(folder_.Native());
    std::size_t appended = 0;
    // Failed lines are not counted, so each end value lands on an operation line, and the throw
    // stops the batch before it carries that operation out.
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
  // Builds the full path in the file system's own separator, the form the undo report uses.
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

  // Both untouched files drop their original entries and keep their after-batch ones. The new file
  // stays, and every folder above each kept file stays as a Tree folder entry ending in '/'.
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

// A tag write that stopped part way (a full disk, and taking it back failed
// too) is taken back with the rest of the batch.
TEST_F(UndoTest, ATagWriteThatStoppedPartWayIsTakenBack) {
  // Only the tag passes run, on a file system that stops a write part way. The journal must end
  // with a failed line for the write it could not complete.
  Fresh(kPasses[1]);
  const Tree before = testing::FolderTree(folder_.Native());
  testing::FaultyFileSystem faulty(folder_.Files());
  faulty.writeStopsAfter = 60;
  testing::RecordingRenderer renderer;
  testing::FakeShellIntegration shell;
  RunProgram(renderer, faulty, *registry_, shell, {folder_.Dir() + "SONG.MP3"},
             LonePreviousInstance(), &journal_);
  fs::current_path(folder_.Native().parent_path());
  ASSERT_TRUE(journal_.text->ends_with("\n" + JournalFailedLine())) << *journal_.text;

  EXPECT_EQ(Undo().notReverted, std::vector<std::string>());
  EXPECT_EQ(testing::FolderTree(folder_.Native()), before);
}

// A write or cut that may have stopped part way (marked failed, or the last
// of the journal) is taken back when the file differs from its state before
// only within the bytes the operation touched and its size.
TEST(UndoPartWayTest,
     AnOperationThatMayHaveStoppedPartWayIsTakenBackOnlyFromWhereItCouldHaveLeftTheFile) {
  // The record covers the file from offset 40 (the audio length) to the size before. Undo restores
  // only when each byte found in that range matches the before or the new bytes at its place, and
  // the size fits the operation. For example, 40 bytes plus "TAGnnn" is restored to the 40-byte
  // file, while 40 plus a full tag plus "x" is 53 bytes and is reported.
  const std::string audio(40, 'a');
  const std::string oldTag = "TAG" + std::string(9, 'o');
  const std::string newTag = "TAG" + std::string(9, 'n');
  // Each case sets a file as undo finds it and whether the write or cut is marked failed or is the
  // journal's last operation; only then may a part-way result be taken back.
  const struct {
    const char* name;
    bool cut;            // a cut at the tag, else newTag written there
    std::string before;  // the file before the operation
    bool markedFailed;
    bool last;          // the journal's last operation
    std::string found;  // the file as undo finds it
    bool changedSince;  // reported, and left as found
  } cases[] = {
      {"a tag appended, none of it put down", false, audio, true, true, audio, false},
      {"a tag appended, part put down", false, audio, true, false, audio + "TAGnnn", false},
      {"a tag appended, all put down", false, audio, true, false, audio + newTag, false},
      {"a tag appended, more than it after", false, audio, true, false, audio + newTag + "x", true},
      {"a tag appended, a byte of neither", false, audio, true, false, audio + "TAx", true},
      {"a tag rewritten, part put down", false, audio + oldTag, true, false, audio + "TAGnnnnooooo",
       false},
      {"a tag rewritten, bytes of both mixed", false, audio + oldTag, true, false,
       audio + "TAGnonononon", false},
      {"the last write, killed part way", false, audio, false, true, audio + "TAGnn", false},
      {"a write neither last nor failed, part way", false, audio, false, false, audio + "TAGnn",
       true},
      {"a tag cut, part cut", true, audio + oldTag, true, false, audio + "TAGo", false},
      {"a tag cut, a byte changed", true, audio + oldTag, true, false, audio + "TAGx", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing::ScratchFolder folder;
    const std::string path = folder.Write("song.mp3", c.found);
    const auto at = static_cast<std::int64_t>(audio.size());
    const auto size = static_cast<std::int64_t>(c.before.size());
    // What the operation replaced is the before file past the audio: empty for an appended tag,
    // the old tag for a rewrite or cut.
    const std::string replaced = c.before.substr(audio.size());
    std::string text = JournalHeaderLines(folder.Dir()) +
                       JournalLine(c.cut ? CutRecord(path, at, size, replaced)
                                         : WriteRecord(path, at, size, replaced, newTag));
    if (c.markedFailed) text += JournalFailedLine();
    // A later rename makes the write no longer last. b.mp3 is written so that undo can rename it
    // back to a.mp3 without a fault of its own.
    if (!c.last) {
      folder.Write("b.mp3", "another file");
      text += JournalLine(RenameRecord(folder.Dir() + "a.mp3", folder.Dir() + "b.mp3"));
    }

    const UndoOutcome outcome = UndoBatch(folder.Files(), ParseJournal(text));
    const std::vector<std::string> changed = {path + ": changed since the batch"};
    EXPECT_EQ(outcome.notReverted, c.changedSince ? changed : std::vector<std::string>());
    EXPECT_EQ(folder.ReadNative("song.mp3"), c.changedSince ? c.found : c.before);
    // The reverted list holds a "restored" line only when undo actually changed the file; when
    // found equals before, nothing is written.
    const bool restored = !c.changedSince && c.found != c.before;
    EXPECT_EQ(std::count(outcome.reverted.begin(), outcome.reverted.end(), "restored      " + path),
              restored ? 1 : 0);
  }
}

// As when copies start together, one per selected file: the first does the
// work, the others rewrite tags as they are.
TEST_F(UndoTest, ABatchThatChangesNothingKeepsTheJournalOfTheOneBefore) {
  // The second batch finds the tags already written and changes nothing; the journal of the first
  // must stay the one undo takes back.
  Fresh(kPasses[1]);
  RunBatch();
  const Tree done = testing::FolderTree(folder_.Native());
  const std::string journal = *journal_.text;
  RunBatch();
  ASSERT_EQ(testing::FolderTree(folder_.Native()), done);
  EXPECT_EQ(*journal_.text, journal);
}

// As on a read-only mount: the journal of the batch before stays the one
// that undo takes back.
TEST_F(UndoTest, ABatchWhoseEveryChangeFailsKeepsTheJournalOfTheOneBefore) {
  // After a journaled batch, a new file is made and a second batch runs on it with every rename
  // failing.
  Fresh(kPasses[0]);
  const Tree before = testing::FolderTree(folder_.Native());
  RunBatch();
  const std::string journal = *journal_.text;
  folder_.WriteNative("another_song.mp3", "x");

  testing::FaultyFileSystem faulty(folder_.Files());
  faulty.failRename = true;
  testing::RecordingRenderer renderer;
  testing::FakeShellIntegration shell;
  RunProgram(renderer, faulty, *registry_, shell, {folder_.Dir() + "another_song.mp3"},
             LonePreviousInstance(), &journal_);
  fs::current_path(folder_.Native().parent_path());
  // The failed batch must not replace the first batch's journal.
  EXPECT_EQ(journal_.text, journal);

  // The extra file is removed by hand, so the undo of the first batch can leave the folder exactly
  // as before.
  fs::remove(folder_.Native() / "another_song.mp3");
  EXPECT_EQ(Undo().notReverted, std::vector<std::string>());
  EXPECT_EQ(testing::FolderTree(folder_.Native()), before);
}

TEST_F(UndoTest, CommandsSetTheJournalAndUndoTheLastBatchOnce) {
  Fresh(kPasses[std::size(kPasses) - 1]);
  // Runs the command with both streams joined into out and returns its exit code.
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
  // A missing or unknown journal setting, or an extra argument to --undo, exits with 2 and changes
  // nothing.
  EXPECT_EQ(run({"--undo-journal"}, out), 2);
  EXPECT_EQ(run({"--undo-journal", "yes"}, out), 2);
  EXPECT_EQ(run({"--undo", "now"}, out), 2);
  EXPECT_EQ(run({"--undo", "--all"}, out), 2);
  EXPECT_EQ(out.substr(0, out.find('\n')), "tb-rename: unknown option --all");
  // Fresh left the journal store empty, so --undo finds nothing and still exits 0.
  EXPECT_EQ(run({"--undo"}, out), 0);
  EXPECT_EQ(out, "There is no journaled batch to undo.\n");

  const Tree before = testing::FolderTree(folder_.Native());
  RunBatch();
  EXPECT_EQ(run({"--undo"}, out), 0) << out;
  EXPECT_TRUE(out.starts_with("Undoing the last batch (journal memory)\n  renamed back  ")) << out;
  EXPECT_TRUE(out.ends_with(" changes reverted.\n")) << out;
  EXPECT_EQ(testing::FolderTree(folder_.Native()), before);

  // The journal is marked undone, so a second --undo only says so and exits 0.
  EXPECT_EQ(run({"--undo"}, out), 0);
  EXPECT_EQ(out, "The last batch has been undone already; nothing was changed.\n");
}

// A journal is the user's file and may be edited by hand: a line naming a
// path outside the folder of its batch, or a relative one, changes nothing.
TEST_F(UndoTest, LinesOutsideTheFolderOfTheBatchAreLeftAloneAndReported) {
  Fresh({});
  testing::ScratchFolder outside;
  const std::string victim = outside.Write("victim.txt", "12345");
  const std::string away = outside.Write("away.mp3", "away");
  const std::string dir = folder_.Dir();
  const char separator = folder_.Files().Separator();
  // The cut targets a file outside the folder, and one rename would pull an outside file in.
  // Another rename uses a relative path. The last climbs out with ".." and back in by the folder's
  // own name. Every one of them is refused.
  const std::vector<JournalRecord> refused = {
      CutRecord(victim, 5, 10, "EVIL!"),
      RenameRecord(dir + "away.mp3", away),
      RenameRecord("track01.mp3", "moved.mp3"),
      RenameRecord(
          dir + ".." + separator + FileNamePart(folder_.Path(), separator) + separator + "x.mp3",
          dir + "track01.mp3"),
  };
  std::string text = JournalHeaderLines(dir);
  for (const JournalRecord& record : refused) text += JournalLine(record);
  // The one valid line, which undo renames back from SONG.MP3 to was.mp3.
  text += JournalLine(RenameRecord(dir + "was.mp3", dir + "SONG.MP3"));
  journal_.text = text;
  const Tree before = testing::FolderTree(folder_.Native());

  std::ostringstream output;
  std::ostringstream errors;
  EXPECT_EQ(
      RunUndoCommand({"--undo"}, {folder_.Files(), *registry_, journal_, LoneInstanceServices()},
                     output, errors),
      1);
  const std::string reason = ": outside the folder of the batch, " + dir;
  // The refused lines are reported in journal order, and any refusal makes the exit code 1.
  EXPECT_EQ(output.str(),
            "Undoing the last batch (journal memory)\n"
            "  renamed back  " +
                dir + "SONG.MP3 -> " + dir +
                "was.mp3\n"
                "Not reverted:\n"
                "  " +
                victim + reason +
                "\n"
                "  " +
                away + reason +
                "\n"
                "  track01.mp3" +
                reason +
                "\n"
                "  " +
                refused[3].path + reason +
                "\n"
                "1 change reverted, 4 could not be.\n");
  EXPECT_EQ(outside.ReadNative("victim.txt"), "12345");
  EXPECT_EQ(outside.ReadNative("away.mp3"), "away");
  Tree expected = before;
  expected["was.mp3"] = expected["SONG.MP3"];
  expected.erase("SONG.MP3");
  EXPECT_EQ(testing::FolderTree(folder_.Native()), expected);
}

// Killed after journaling any of its steps, an undo is finished by the next
// one, which ends with the folder as before the batch.
TEST_F(UndoTest, AnUndoEndedAtAnyStepIsFinishedByTheNext) {
  // Raises the stopping point one undoing line at a time until an undo runs through without being
  // killed. The number of undoing lines it wrote becomes steps.
  const auto& every = kPasses[std::size(kPasses) - 1];
  std::vector<const char*> flags = testing::kMixedNameRules[1].flags;
  flags.insert(flags.end(), every.begin(), every.end());
  const UndoServices services{folder_.Files(), *registry_, journal_, LoneInstanceServices()};
  std::size_t steps = 0;
  for (std::size_t end = 1;; ++end) {
    Fresh(flags);
    const Tree before = testing::FolderTree(folder_.Native());
    RunBatch();
    std::size_t undoing = 0;
    // Throws after the end-th "undoing" line is appended, ending the undo between journaling a
    // step and doing it.
    journal_.afterAppend = [&](const std::string& line) {
      if (line.starts_with("undoing\t") && ++undoing == end) throw Killed();
    };
    std::ostringstream output;
    std::ostringstream errors;
    bool killed = false;
    try {
      RunUndoCommand({"--undo"}, services, output, errors);
    } catch (const Killed&) {
      killed = true;
    }
    // The hook is cleared before the second run, so the finishing undo is not killed too.
    journal_.afterAppend = nullptr;
    if (!killed) {
      steps = end - 1;
      break;
    }
    std::ostringstream again;
    EXPECT_EQ(RunUndoCommand({"--undo"}, services, again, errors), 0)
        << "ended at " << end << "\n"
        << again.str() << errors.str();
    // The second run must see the half-done undo, finish it and leave the folder as before the
    // batch.
    EXPECT_TRUE(again.str().starts_with("Finishing the undo of the last batch")) << again.str();
    EXPECT_EQ(testing::FolderTree(folder_.Native()), before) << "ended at " << end;
  }
  // More than 20 steps show the loop covered a long undo, not a trivial one.
  EXPECT_GT(steps, 20u);
}

// A report that cannot be written (a full disk, a closed pipe) stops
// nothing, but the exit code and one line on the error stream tell it.
TEST_F(UndoTest, AnUnwritableReportStopsNothingButFailsTheCommand) {
  Fresh(kPasses[std::size(kPasses) - 1]);
  const Tree before = testing::FolderTree(folder_.Native());
  RunBatch();
  // A stream built on a null buffer has badbit set, so every write to it fails.
  std::ostream unwritable(nullptr);
  std::ostringstream errors;
  EXPECT_EQ(
      RunUndoCommand({"--undo"}, {folder_.Files(), *registry_, journal_, LoneInstanceServices()},
                     unwritable, errors),
      1);
  // The undo is carried out and journaled as undone, yet the exit code is 1 and one line on the
  // error stream says the report was lost.
  EXPECT_EQ(errors.str(), "tb-rename: the report could not be written to standard output\n");
  EXPECT_EQ(testing::FolderTree(folder_.Native()), before);
  EXPECT_TRUE(ParseJournal(*journal_.text).undone);
}

}  // namespace
}  // namespace tb
