/*
 * Carries out "--undo" and "--undo-journal on|off" on the console. RunUndoCommand picks a mode by
 * the count and values of the arguments. SetJournal stores the journal flag in the settings key.
 * Undo waits for other copies' file work, reads and parses the journal, and runs UndoBatch with
 * callbacks that journal each step before it is taken and print each reverted line. It then
 * appends the undone mark and prints a summary. Output that cannot be flushed turns a success into
 * exit code 1.
 */
#include "app/undo_command.h"

#include "app/command_line.h"
#include "app/undo_batch.h"
#include "components/registry_enhanced.h"
#include "config/settings.h"
#include "core/io_error.h"
#include "core/path_escape.h"
#include "core/shown_text.h"
#include "core/undo_journal.h"

namespace tb {
namespace {

constexpr char kUndoOption[] = "--undo";
constexpr char kJournalOption[] = "--undo-journal";
constexpr char kUndoUsage[] = "usage: tb-rename --undo\n       tb-rename --undo-journal on|off\n";

int SetJournal(bool on, const UndoServices& services, std::ostream& out, std::ostream& errors) {
  TRegistryEnhanced settings(services.registry);
  settings.SetRootKey(TRootKey::hkLocalMachine);
  settings.SetKey(kSettingsKey);
  try {
    // A false result is reported with the store's create failure, a thrown registry error with its
    // message; both give exit code 1 and print nothing on out.
    if (!settings.WriteValue(kUndoJournalValue, Variant::Boolean(on))) {
      errors << "tb-rename: the setting could not be stored: "
             << Utf8OfCoreText(services.registry.CreateFailure()) << "\n";
      return 1;
    }
  } catch (const ERegistryException& error) {
    errors << "tb-rename: the setting could not be stored: " << Utf8OfCoreText(error.what())
           << "\n";
    return 1;
  }
  if (on) {
    out << "The undo journal is on: each batch is journaled in " << services.journal.Location()
        << ", and tb-rename --undo takes the last one back.\n";
  } else {
    out << "The undo journal is off: batches are no longer journaled.\n";
  }
  return 0;
}

// Each line on its own, so that an undo ended early has shown what it did.
void PrintLines(std::ostream& out, const std::vector<std::string>& lines) {
  for (const std::string& line : lines)
    out << "  " << TerminalText(Utf8OfCoreText(line)) << std::endl;
}

// For example, 1 gives "1 change" and 0 gives "0 changes".
std::string Changes(std::size_t count) {
  return std::to_string(count) + (count == 1 ? " change" : " changes");
}

int Undo(const UndoServices& services, std::ostream& out, std::ostream& errors) {
  const std::string location = services.journal.Location();
  // fileWork is kept until Undo returns, so the held lock spans the reading of the journal and the
  // whole undo.
  std::unique_ptr<InstanceServices::HeldLock> fileWork;
  try {
    fileWork = services.instance.WaitForFileWork(
        [&errors] { errors << Utf8OfCoreText(kWaitingForFileWork) << std::endl; });
  } catch (const std::exception& error) {
    errors << "tb-rename: " << Utf8OfCoreText(error.what()) << "\n";
    return 1;
  }
  ParsedJournal journal;
  try {
    const auto text = services.journal.Read();
    // Having no journal text is not an error: there is nothing to undo, so the exit code is 0.
    if (!text) {
      out << "There is no journaled batch to undo.\n";
      return 0;
    }
    journal = ParseJournal(*text);
  } catch (const std::exception& error) {
    errors << "tb-rename: " << Utf8OfCoreText(error.what()) << " (" << location << ")\n";
    return 1;
  }
  // A journal already marked undone is not taken back twice.
  if (journal.undone) {
    out << "The last batch has been undone already; nothing was changed.\n";
    return 0;
  }
  out << (journal.undoingRecord ? "Finishing the undo of the last batch (journal "
                                : "Undoing the last batch (journal ")
      << location << ")" << std::endl;
  // Each step is journaled before it is taken, so that an undo ended early
  // can be finished by the next.
  std::unique_ptr<JournalAppender> progress;
  // Extend is called once, at the first line, and that appender takes every later line, the undone
  // mark included.
  const auto journalProgress = [&](const std::string& line) {
    if (!progress) progress = services.journal.Extend();
    progress->Append(line);
  };
  UndoOutcome outcome;
  try {
    // Each step's record number is journaled before the step is taken; an IoError there stops the
    // undo, and the lines already reverted have been printed by then.
    outcome = UndoBatch(
        services.files, journal,
        {.beforeStep = [&](std::size_t record) { journalProgress(JournalUndoingLine(record)); },
         .reverted = [&](const std::string& line) { PrintLines(out, {line}); }});
  } catch (const IoError& error) {
    errors << "tb-rename: the undo stopped, as the journal could not record its next step: "
           << Utf8OfCoreText(error.what()) << "\n";
    return 1;
  }
  // A journal that cannot be marked undone still gets the summary printed, but the exit code
  // becomes 1.
  int exitCode = 0;
  try {
    journalProgress(JournalUndoneLine());
  } catch (const IoError& error) {
    errors << "tb-rename: the journal could not be marked as undone: "
           << Utf8OfCoreText(error.what()) << "\n";
    exitCode = 1;
  }
  // With nothing left over, even zero changes, the exit code is 0 unless the undone mark failed.
  if (outcome.notReverted.empty()) {
    out << Changes(outcome.reverted.size()) << " reverted.\n";
    return exitCode;
  }
  out << "Not reverted:\n";
  PrintLines(out, outcome.notReverted);
  out << Changes(outcome.reverted.size()) << " reverted, " << outcome.notReverted.size()
      << " could not be.\n";
  return 1;
}

}  // namespace

bool IsUndoCommand(const std::vector<std::string>& arguments) {
  return !arguments.empty() &&
         (arguments.front() == kUndoOption || arguments.front() == kJournalOption);
}

// Output that cannot be written never stops the work, but the exit code
// tells it.
int RunUndoCommand(const std::vector<std::string>& arguments, const UndoServices& services,
                   std::ostream& out, std::ostream& errors) {
  int exitCode = 2;
  // "--undo" is taken only when alone, and "--undo-journal" only with exactly "on" or "off";
  // "--undo-journal yes" prints the usage and keeps exit code 2.
  if (arguments.size() == 1 && arguments.front() == kUndoOption) {
    exitCode = Undo(services, out, errors);
  } else if (arguments.size() == 2 && arguments.front() == kJournalOption &&
             (arguments[1] == "on" || arguments[1] == "off")) {
    exitCode = SetJournal(arguments[1] == "on", services, out, errors);
  } else {
    WriteWrongArguments(errors, arguments, kUndoUsage);
  }
  if (out.flush()) return exitCode;
  errors << "tb-rename: the report could not be written to standard output" << std::endl;
  // A failed flush turns 0 into 1 but keeps an exit code of 1 or 2.
  return exitCode == 0 ? 1 : exitCode;
}

}  // namespace tb
