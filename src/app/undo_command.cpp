#include "app/undo_command.h"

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
constexpr char kUsage[] = "usage: tb-rename --undo\n       tb-rename --undo-journal on|off\n";

int SetJournal(bool on, const UndoServices& services, std::ostream& out, std::ostream& errors) {
  TRegistryEnhanced settings(services.registry);
  settings.SetRootKey(TRootKey::hkLocalMachine);
  settings.SetKey(kSettingsKey);
  try {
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

void PrintLines(std::ostream& out, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) out << "  " << TerminalText(Utf8OfCoreText(line)) << "\n";
}

int Undo(const UndoServices& services, std::ostream& out, std::ostream& errors) {
  const auto fileWork = services.instance.WaitForFileWork();
  const std::string location = services.journal.Location();
  ParsedJournal journal;
  try {
    const auto text = services.journal.Read();
    if (!text) {
      out << "There is no journaled batch to undo.\n";
      return 0;
    }
    journal = ParseJournal(*text);
  } catch (const std::exception& error) {
    errors << "tb-rename: " << Utf8OfCoreText(error.what()) << " (" << location << ")\n";
    return 1;
  }
  if (journal.undone) {
    out << "The last batch has been undone already; nothing was changed.\n";
    return 0;
  }
  out << "Undoing the last batch (journal " << location << ")\n";
  const UndoOutcome outcome = UndoBatch(services.files, std::move(journal.records));
  PrintLines(out, outcome.reverted);
  int exitCode = 0;
  try {
    services.journal.Extend()->Append(JournalUndoneLine());
  } catch (const IoError& error) {
    errors << "tb-rename: the journal could not be marked as undone: "
           << Utf8OfCoreText(error.what()) << "\n";
    exitCode = 1;
  }
  if (outcome.notReverted.empty()) {
    out << outcome.reverted.size() << " changes reverted.\n";
    return exitCode;
  }
  out << "Not reverted:\n";
  PrintLines(out, outcome.notReverted);
  out << outcome.reverted.size() << " changes reverted, " << outcome.notReverted.size()
      << " could not be.\n";
  return 1;
}

}  // namespace

bool IsUndoCommand(const std::vector<std::string>& arguments) {
  return !arguments.empty() &&
         (arguments.front() == kUndoOption || arguments.front() == kJournalOption);
}

int RunUndoCommand(const std::vector<std::string>& arguments, const UndoServices& services,
                   std::ostream& out, std::ostream& errors) {
  if (arguments.size() == 1 && arguments.front() == kUndoOption) {
    return Undo(services, out, errors);
  }
  if (arguments.size() == 2 && arguments.front() == kJournalOption &&
      (arguments[1] == "on" || arguments[1] == "off")) {
    return SetJournal(arguments[1] == "on", services, out, errors);
  }
  errors << kUsage;
  return 2;
}

}  // namespace tb
