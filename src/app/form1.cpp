#include "app/form1.h"

#include "app/form2.h"
#include "batch/batch_run.h"
#include "config/settings.h"
#include "config/shell_verb.h"
#include "embedded_resource.h"
#include "tb_version.h"

namespace tb {

TForm1::TForm1(TApplication& application, FileSystem& files, RegistryStore& registry,
               ShellIntegration& shell, std::vector<std::string> arguments,
               const TPreviousInstance& previousInstance)
    : TForm(ParseLayout(EmbeddedResource("form1.dfm")), "TForm1"),
      Panel1(Find<TPanel>("Panel1")),
      Memo1(Find<TMemo>("Memo1")),
      Panel2(Find<TPanel>("Panel2")),
      Button1(Find<TButton>("Button1")),
      Timer1(Find<TTimer>("Timer1")),
      FileFind1(files),
      RegistryEnhanced1(registry),
      JustOne321(previousInstance, application.Title(),
                 [&application] { application.Terminate(); }),
      application_(application),
      files_(files),
      instance_(previousInstance.Services()),
      shell_(shell),
      arguments_(std::move(arguments)),
      progress_([&application] { return application.Milliseconds(); }, *this),
      batch_{.finder = FileFind1,
             .files = files_,
             .registry = RegistryEnhanced1,
             .dialogs = application_,
             .logLine = [this](const std::string& text) { LogLine(text); },
             .fileLine = [this](const std::string& path) { Memo1.AddLine("      " + path); },
             .tellFiles = [this](const std::vector<FileNote>& notes) { TellFiles(notes); },
             .progress = &progress_} {
  SetUpFinder(FileFind1);
  RegistryEnhanced1.SetRootKey(TRootKey::hkLocalMachine);
  Timer1.OnTimer = [this] { Timer1Timer(); };
  Button1.OnClick = [this] { Button1Click(); };
  application_.AddForm(*this);
}

void TForm1::FormCreate() {
  SetCaption(std::string("tarnBrooklet - rename v") + kVersion);
  SetBounds({0, 0, ClientWidth(), 60});
  LogLine("Welcome to tarnBrooklet - rename");
  CheckSettingsStore(RegistryEnhanced1);
  batch_.options.recurseSub = ReadRecurseSub(RegistryEnhanced1);
  FileFind1.SetRecursive(batch_.options.recurseSub);
  OfferDefaults(RegistryEnhanced1, shell_, application_);
  // From here on the log grows in sight: a large folder takes a while, and
  // the first-run question above is still asked before the window appears.
  Show();
  application_.ProcessMessages();

  // Held from the check of the argument to the end of the passes, so that
  // copies started together (one per selected file) run as if one after
  // another: otherwise two could both see the same tag, cut it twice or race
  // each other's moves.
  const auto fileWork = instance_.WaitForFileWork([this] { LogLine(kWaitingForFileWork); });
  const bool onFile = !arguments_.empty();
  if (onFile) {
    const std::string folder = StartAtArgument(batch_, arguments_.front());
    // Not through LogLine: this one line does not grow the window.
    Memo1.AddLine("   Renaming Files In: " + folder);
  } else {
    Button1.SetVisible(true);
    Panel2.SetVisible(true);
    RegisterShellVerb(RegistryEnhanced1, shell_,
                      [this](const std::string& line) { LogLine(line); });
  }

  RunFileWork(batch_);

  if (onFile) Timer1.SetEnabled(true);
}

void TForm1::LogLine(const std::string& text) {
  SetClientHeight(ClientHeight() + Font().Size());
  Memo1.AddLine(text);
}

void TForm1::TellFiles(const std::vector<FileNote>& notes) {
  const bool eachNamed = notes.size() <= kFilesNamedInWindow || application_.ShowsWholeLog();
  for (const std::string& line : eachNamed ? FileNoteLines(notes) : FileNoteSummary(notes)) {
    LogLine("   " + line);
  }
  if (eachNamed || !OnWholeFileList) return;
  for (const std::string& line : FileNoteLines(notes)) OnWholeFileList(line);
}

void TForm1::ShowProgress(const std::string& line) {
  Memo1.SetStatusLine(line);
}

void TForm1::KeepResponsive() {
  application_.ProcessMessages();
}

void TForm1::Timer1Timer() {
  application_.Terminate();
}

void TForm1::Button1Click() {
  Hide();
  if (configuration_dialog_ != nullptr) configuration_dialog_->Open();
}

}  // namespace tb
