#include "app/form1.h"

#include "app/artist_dir_pass.h"
#include "app/form2.h"
#include "app/rename_pass.h"
#include "config/settings.h"
#include "config/shell_verb.h"
#include "core/io_error.h"
#include "core/paths.h"
#include "embedded_resource.h"
#include "mp3/low_bitrate_pass.h"
#include "mp3/tag_passes.h"
#include "tb_version.h"

namespace tb {
namespace {

// A path typed in a terminal may be relative to where the user stands. When
// that folder cannot be used (deleted, or its name has no Windows-1252 form)
// the argument stays as given, and a bare name then finds nothing.
std::string StartPath(FileSystem& files, const std::string& argument) {
  try {
    return files.AbsolutePath(argument);
  } catch (const IoError&) {
    return argument;
  }
}

}  // namespace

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
      batch_{.finder = FileFind1,
             .files = files_,
             .options = Options,
             .registry = RegistryEnhanced1,
             .dialogs = application_,
             .logLine = [this](const std::string& text) { LogLine(text); },
             .currentFileDir = CurrentFileDir} {
  FileFind1.SetFilePattern("*.mp?");
  FileFind1.SetMatchEnabled(false);
  FileFind1.SetMatchCaseSensitive(false);
  FileFind1.SetRecursive(false);
  RegistryEnhanced1.SetRootKey(TRootKey::hkLocalMachine);
  Timer1.OnTimer = [this] { Timer1Timer(); };
  Button1.OnClick = [this] { Button1Click(); };
  application_.AddForm(*this);
}

void TForm1::FormCreate() {
  SetCaption(std::string("tarnBrooklet - rename v") + kVersion);
  SetBounds({0, 0, ClientWidth(), 60});
  LogLine("Welcome to tarnBrooklet - rename");
  CheckSettingsStore();
  Options.recurseSub = ReadRecurseSub(RegistryEnhanced1);
  FileFind1.SetRecursive(Options.recurseSub);
  OfferDefaults(RegistryEnhanced1, application_);

  // Held from the check of the argument to the end of the passes, so that
  // copies started together (one per selected file) run as if one after
  // another: otherwise two could both see the same tag, cut it twice or race
  // each other's moves.
  const auto fileWork = instance_.WaitForFileWork();
  const bool onFile = !arguments_.empty();
  if (onFile) {
    const std::string path = StartPath(files_, arguments_.front());
    SelectStartDirectory(path);
    // Not through LogLine: this one line does not grow the window.
    Memo1.AddLine("   Renaming Files In: " + DirectoryPart(path, files_.Separator()));
  } else {
    Button1.SetVisible(true);
    Panel2.SetVisible(true);
    RegisterShellVerb(RegistryEnhanced1, shell_,
                      [this](const std::string& line) { LogLine(line); });
  }

  SearchFiles(batch_);
  if (!FileFind1.FilesFound().empty()) {
    LoadRunOptions(RegistryEnhanced1, Options);
    RenameFoundFiles(batch_);
  }
  RunPasses();

  if (onFile) Timer1.SetEnabled(true);
}

void TForm1::LogLine(const std::string& text) {
  SetClientHeight(ClientHeight() + Font().Size());
  Memo1.AddLine(text);
}

void TForm1::Timer1Timer() {
  application_.Terminate();
}

// Settings that exist but cannot be understood must not pass for none: the
// bare rules would rename every file, and that cannot be undone. Settings
// that cannot be read at all read as none, as a missing key does, but the
// user is told.
void TForm1::CheckSettingsStore() {
  const auto problem = RegistryEnhanced1.Store().Problem();
  if (!problem) return;
  if (problem->kind == RegistryStoreProblem::Kind::Damaged) {
    throw ERegistryException("The settings cannot be read, so no file is renamed.\r\n" +
                             problem->message);
  }
  application_.ShowInformation(problem->message + "\r\nEvery setting reads as off.");
}

void TForm1::Button1Click() {
  Hide();
  if (configurationDialog_ != nullptr) configurationDialog_->Open();
}

void TForm1::SelectStartDirectory(const std::string& path) {
  if (files_.FileExists(path)) FileFind1.SetStartDir(DirectoryPart(path, files_.Separator()));
}

// Each pass searches afresh, so it sees the names the passes before it left.
// An I/O error of one ends the batch: no later pass runs.
void TForm1::RunPasses() {
  if (Options.BatchID3Comment || Options.BatchID3Tag) TagPass(batch_);
  if (Options.I_HATE_ID3) StripTagsPass(batch_);
  if (Options.lessThan128 || Options.addBitrateInfo) LowBitratePass(batch_);
  if (Options.moveToArtistDir) ArtistDirPass(batch_);
}

}  // namespace tb
