#include "app/form1.h"

#include "config/settings.h"
#include "core/io_error.h"
#include "core/paths.h"
#include "embedded_resource.h"
#include "rename/normalize_file_name.h"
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
               std::vector<std::string> arguments)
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
      wordLists_(RegistryEnhanced1),
      arguments_(std::move(arguments)) {
  FileFind1.SetFilePattern("*.mp?");
  FileFind1.SetMatchEnabled(false);
  FileFind1.SetMatchCaseSensitive(false);
  FileFind1.SetRecursive(false);
  RegistryEnhanced1.SetRootKey(TRootKey::hkLocalMachine);
  Timer1.OnTimer = [this] { Timer1Timer(); };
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

  const bool onFile = !arguments_.empty();
  if (onFile) {
    const std::string path = StartPath(files_, arguments_.front());
    SelectStartDirectory(path);
    // Not through LogLine: this one line does not grow the window.
    Memo1.AddLine("   Renaming Files In: " + DirectoryPart(path, files_.Separator()));
  } else {
    Button1.SetVisible(true);
    Panel2.SetVisible(true);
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

// The error itself says what went wrong; this says what was left undone.
void TForm1::LogStoppedEarly(std::size_t filesNotReached) {
  LogLine("The batch stopped early: " + std::to_string(filesNotReached) +
          (filesNotReached == 1 ? " file was" : " files were") + " not renamed.");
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
  std::size_t index = 0;
  try {
    for (; index < count; ++index) {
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
  } catch (...) {
    LogStoppedEarly(count - index);
    throw;
  }
}

}  // namespace tb
