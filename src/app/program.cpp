#include "app/program.h"

#include <optional>

#include "app/form1.h"
#include "app/form2.h"
#include "batch/batch_run.h"
#include "config/settings.h"
#include "core/journaling_file_system.h"
#include "core/path_escape.h"
#include "core/shown_text.h"
#include "forms/application.h"

namespace tb {
namespace {

// Settings that cannot be read are the batch's to report; here they read as
// missing, and so the journal as on.
bool UndoJournalOn(RegistryStore& registry) {
  TRegistryEnhanced settings(registry);
  settings.SetRootKey(TRootKey::hkLocalMachine);
  try {
    return ReadSettingsFlag(settings, kUndoJournalValue);
  } catch (const std::exception&) {
    return true;
  }
}

}  // namespace

int RunProgram(Renderer& renderer, FileSystem& files, RegistryStore& registry,
               ShellIntegration& shell, const std::vector<std::string>& arguments,
               const TPreviousInstance& previousInstance, JournalStore* undoJournal,
               std::ostream* wholeFileList) {
  TApplication application(renderer);
  application.SetTitle(kApplicationTitle);
  // Its journal is only begun by the batch's first change, which happens
  // inside the file-work lock.
  // Without a folder to start on, no batch runs.
  std::optional<JournalingFileSystem> journaled;
  if (undoJournal != nullptr && !arguments.empty() && UndoJournalOn(registry)) {
    const std::string startFolder = StartFolderOf(files, arguments.front());
    if (!startFolder.empty()) journaled.emplace(files, *undoJournal, startFolder);
  }
  TForm1 form1(application, journaled ? static_cast<FileSystem&>(*journaled) : files, registry,
               shell, arguments, previousInstance);
  if (wholeFileList != nullptr) {
    form1.OnWholeFileList = [wholeFileList](const std::string& line) {
      *wholeFileList << TerminalText(Utf8OfCoreText(line)) << '\n';
    };
  }
  // An error escaping the batch is shown; the window still appears and stays.
  // The exit code tells a script that the batch stopped short, or that a
  // change it tried was not made.
  int exitCode = 0;
  try {
    form1.FormCreate();
  } catch (const std::exception& error) {
    application.ShowException(error);
    exitCode = 1;
  }
  if (AnyChangeFailed(form1.Batch().fileNotes)) exitCode = 1;
  form1.Show();
  TForm2 form2(application, form1.RegistryEnhanced1, shell, undoJournal);
  form1.SetConfigurationDialog(form2);
  application.Run();
  return exitCode;
}

}  // namespace tb
