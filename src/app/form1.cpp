#include "app/form1.h"

#include "app/artist_dir_pass.h"
#include "app/rename_pass.h"
#include "config/settings.h"
#include "core/paths.h"
#include "embedded_resource.h"
#include "mp3/low_bitrate_pass.h"
#include "mp3/tag_passes.h"

namespace tb {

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
