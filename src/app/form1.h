#pragma once

#include <functional>
#include <string>
#include <vector>

#include "batch/batch_context.h"
#include "batch/progress_meter.h"
#include "components/file_find.h"
#include "components/just_one32.h"
#include "components/registry_enhanced.h"
#include "core/file_system.h"
#include "core/registry_store.h"
#include "core/shell_integration.h"
#include "forms/application.h"
#include "forms/controls.h"
#include "forms/form.h"
#include "forms/timer.h"

namespace tb {

class TForm2;

// The progress window. FormCreate shows it before the file work begins and
// keeps it responsive meanwhile, with the progress of a long pass as the
// log's last line; in a run on a file Timer1 then ends the program.
class TForm1 : public TForm, private ProgressView {
 public:
  // arguments: the command line after the program's name, as Windows-1252 texts.
  // previousInstance: what start-up learned about other copies of the program.
  TForm1(TApplication& application, FileSystem& files, RegistryStore& registry,
         ShellIntegration& shell, std::vector<std::string> arguments,
         const TPreviousInstance& previousInstance = LonePreviousInstance());

  void FormCreate();
  // Grows the window by the font's point size, then appends text to the log.
  void LogLine(const std::string& text);
  void Timer1Timer();
  // Hides this window for good and opens the configuration dialog.
  void Button1Click();
  void SetConfigurationDialog(TForm2& dialog) { configuration_dialog_ = &dialog; }

  TPanel& Panel1;
  TMemo& Memo1;
  TPanel& Panel2;
  TButton& Button1;
  TTimer& Timer1;
  TFileFind FileFind1;
  // The settings, under hkLocalMachine.
  TRegistryEnhanced RegistryEnhanced1;
  TJustOne32 JustOne321;

  // The batch's options and current folder, as FormCreate left them.
  const BatchContext& Batch() const { return batch_; }

  // Where the whole list of files left alone or failed on goes, a line each,
  // when the window's log sums it up (more than kFilesNamedInWindow).
  std::function<void(const std::string&)> OnWholeFileList;

 private:
  void ShowProgress(const std::string& line) override;
  void KeepResponsive() override;

  TApplication& application_;
  FileSystem& files_;
  InstanceServices& instance_;
  ShellIntegration& shell_;
  // The files left alone or failed on, after the log lines of the batch:
  // each named, or summed up by reason in a window that cannot show them all.
  void TellFiles(const std::vector<FileNote>& notes);

  TForm2* configuration_dialog_ = nullptr;
  std::vector<std::string> arguments_;
  ProgressMeter progress_;
  BatchContext batch_;
};

}  // namespace tb
