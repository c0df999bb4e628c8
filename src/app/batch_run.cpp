#include "app/batch_run.h"

#include "app/artist_dir_pass.h"
#include "app/rename_pass.h"
#include "config/settings.h"
#include "core/io_error.h"
#include "core/paths.h"
#include "mp3/low_bitrate_pass.h"
#include "mp3/tag_passes.h"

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

// Each pass searches afresh, so it sees the names the passes before it left.
// An I/O error of one ends the batch: no later pass runs.
void RunPasses(BatchContext& batch) {
  const RunOptions& options = batch.options;
  if (options.BatchID3Comment || options.BatchID3Tag) TagPass(batch);
  if (options.I_HATE_ID3) StripTagsPass(batch);
  if (options.lessThan128 || options.addBitrateInfo) LowBitratePass(batch);
  if (options.moveToArtistDir) ArtistDirPass(batch);
}

}  // namespace

void SetUpFinder(TFileFind& finder) {
  finder.SetFilePattern("*.mp?");
  finder.SetMatchEnabled(false);
  finder.SetMatchCaseSensitive(false);
  finder.SetRecursive(false);
}

// The bare rules would rename every file, and that cannot be undone.
void CheckSettingsStore(TRegistryEnhanced& registry, UserDialogs& dialogs) {
  const auto problem = registry.Store().Problem();
  if (!problem) return;
  if (problem->kind == RegistryStoreProblem::Kind::Damaged) {
    throw ERegistryException("The settings cannot be read, so no file is renamed.\r\n" +
                             problem->message);
  }
  dialogs.ShowInformation(problem->message + "\r\nEvery setting reads as off.");
}

std::string StartAtArgument(BatchContext& batch, const std::string& argument) {
  const std::string path = StartPath(batch.files, argument);
  const char separator = batch.files.Separator();
  if (batch.files.FileExists(path)) {
    const std::string folder = DirectoryPart(path, separator);
    batch.finder.SetStartDir(folder);
    return folder;
  }
  const std::int64_t attributes = batch.files.GetAttributes(path);
  if (attributes >= 0 && (attributes & attr::kDirectory) != 0) {
    const std::string folder = path.ends_with(separator) ? path : path + separator;
    batch.finder.SetStartDir(folder);
    return folder;
  }
  return DirectoryPart(path, separator);
}

void RunFileWork(BatchContext& batch, RunOptions& options) {
  SearchFiles(batch);
  if (!batch.finder.FilesFound().empty()) {
    LoadRunOptions(batch.registry, options);
    RenameFoundFiles(batch);
  }
  RunPasses(batch);
}

}  // namespace tb
