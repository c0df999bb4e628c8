#include "app/form1.h"

#include "app/form2.h"
#include "config/settings.h"
#include "config/shell_verb.h"
#include "core/paths.h"
#include "embedded_resource.h"
#include "rename/normalize_file_name.h"

namespace tb {

TForm1::TForm1(TApplication& application, FileSystem& files, RegistryStore& registry,
               ShellIntegration& shell, std::vector<std::string> arguments)
    : TForm(ParseLayout(EmbeddedResource("form1.dfm")), "TForm1"),
      Panel1(Find<TPanel>("Panel1")),
      Memo1(Find<TMemo>("Memo1")),
      Panel2(Find<TPanel>("Panel2")),
      Button1(Find<TButton>("Button1")),
      Timer1(Find<TTimer>("Timer1")),
      FileFind1(files),
      RegistryEnhanced1(registry),
      application_(application),
      files_(files),
      shell_(shell),
      wordLists_(RegistryEnhanced1),
      arguments_(std::move(arguments)) {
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
  SetCaption("tarnBrooklet - rename v0.91.2");
  SetBounds({0, 0, ClientWidth(), 60});
  LogLine("Welcome to tarnBrooklet - rename");
  Options.recurseSub = ReadRecurseSub(RegistryEnhanced1);
  FileFind1.SetRecursive(Options.recurseSub);
  OfferDefaults(RegistryEnhanced1, application_);

  const bool onFile = !arguments_.empty();
  if (onFile) {
    // A path typed in a terminal may be relative to where the user stands.
    const std::string path = files_.AbsolutePath(arguments_.front());
    SelectStartDirectory(path);
    // Not through LogLine: this one line does not grow the window.
    Memo1.AddLine("   Renaming Files In: " + DirectoryPart(path, files_.Separator()));
  } else {
    Button1.SetVisible(true);
    Panel2.SetVisible(true);
    RegisterShellVerb(RegistryEnhanced1, shell_,
                      [this](const std::string& line) { LogLine(line); });
  }

  SearchFiles();
  if (!FileFind1.FilesFound().empty()) LoadRunOptions(RegistryEnhanced1, Options);
  RenameFoundFiles();

  if (onFile) Timer1.SetEnabled(true);
}

void TForm1::LogLine(const std::string& text) {
  SetClientHeight(ClientHeight() + Font().Size());
  Memo1.AddLine(text);
}

void TForm1::Timer1Timer() {
  application_.Terminate();
}

void TForm1::Button1Click() {
  Hide();
  if (configurationDialog_ != nullptr) configurationDialog_->Open();
}

void TForm1::SelectStartDirectory(const std::string& path) {
  if (files_.FileExists(path)) FileFind1.SetStartDir(DirectoryPart(path, files_.Separator()));
}

void TForm1::SearchFiles() {
  try {
    FileFind1.Execute();
  } catch (...) {
    application_.ShowInformation("error reading drive");
  }
}

void TForm1::RenameFoundFiles() {
  const char separator = files_.Separator();
  // One context and one name for the whole batch: each file's parts go into
  // the storage of the file before instead of new strings.
  NameContext context{Options, files_, wordLists_, {}};
  std::string name;
  const std::size_t count = FileFind1.FilesFound().size();
  for (std::size_t index = 0; index < count; ++index) {
    const std::string& path = FileFind1.FilesFound()[index];
    const std::size_t nameStart = FileNameStart(path, separator);
    CurrentFileDir.assign(path, 0, nameStart);
    context.CurrentFileDir = CurrentFileDir;
    name.assign(path, nameStart);
    const std::string newName = NormalizeFileName(name, context);
    // A name that came from a tag or a description must not move the file elsewhere.
    if (!IsBareName(newName, separator)) continue;
    // Fails silently when the name is taken: the rename never replaces a file.
    files_.RenameFile(path, JoinPath(CurrentFileDir, newName));
  }
}

}  // namespace tb
