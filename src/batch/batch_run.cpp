#include "batch/batch_run.h"

#include "batch/artist_dir_pass.h"
#include "batch/low_bitrate_pass.h"
#include "batch/rename_pass.h"
#include "batch/tag_passes.h"
#include "config/settings.h"
#include "core/io_error.h"
#include "core/paths.h"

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

// Both tag passes, and then the files they left untagged, also when an
// I/O error ends the batch in between.
void RunTagPasses(BatchContext& batch) {
  const RunOptions& options = batch.options;
  try {
    if (options.BatchID3Comment || options.BatchID3Tag) TagPass(batch);
    if (options.I_HATE_ID3) StripTagsPass(batch);
  } catch (const IoError&) {
    TellFilesLeftUntagged(batch);
    throw;
  }
  TellFilesLeftUntagged(batch);
}

// Each pass searches afresh, so it sees the names the passes before it left.
// An I/O error of one ends the batch: no later pass runs.
void RunPasses(BatchContext& batch) {
  const RunOptions& options = batch.options;
  RunTagPasses(batch);
  if (options.lessThan128 || options.addBitrateInfo) LowBitratePass(batch);
  if (options.moveToArtistDir) ArtistDirPass(batch);
}

// Points the search at the start folder as the layer reaches it (through
// the links the user chose), so that the batch is confined to it before its
// first search; "" when the batch has no start folder. One that cannot be
// reached stays as given: the confinement then refuses every path, and the
// search fails as it would.
std::string ReachStartFolder(BatchContext& batch) {
  const std::string start = batch.finder.StartDir();
  if (start.empty()) return "";
  try {
    const std::string reached = batch.files.FolderPath(start);
    batch.finder.SetStartDir(reached);
    return reached;
  } catch (const IoError&) {
    return start;
  }
}

}  // namespace

void SetUpFinder(TFileFind& finder) {
  finder.SetFilePattern("*.mp?");
  finder.SetMatchEnabled(false);
  finder.SetMatchCaseSensitive(false);
  finder.SetRecursive(false);
}

// The bare rules would rename every file, and that cannot be undone: settings
// that exist but cannot be read, in part or at all, stop the batch.
void CheckSettingsStore(TRegistryEnhanced& registry) {
  const auto problem = registry.Store().Problem();
  if (!problem) return;
  throw ERegistryException("The settings cannot be read, so no file is renamed.\r\n" +
                           problem->message);
}

std::string StartFolderOf(FileSystem& files, const std::string& argument) {
  const std::string path = StartPath(files, argument);
  const char separator = files.Separator();
  if (files.FileExists(path)) return DirectoryPart(path, separator);
  const std::int64_t attributes = files.GetAttributes(path);
  if (attributes >= 0 && (attributes & attr::kDirectory) != 0) {
    return path.ends_with(separator) ? path : path + separator;
  }
  return "";
}

std::string StartAtArgument(BatchContext& batch, const std::string& argument) {
  const std::string folder = StartFolderOf(batch.files, argument);
  if (!folder.empty()) {
    batch.finder.SetStartDir(folder);
    return folder;
  }
  return DirectoryPart(StartPath(batch.files, argument), batch.files.Separator());
}

void RunFileWork(BatchContext& batch) {
  const Confinement confined(batch.files, ReachStartFolder(batch));
  const auto tellFiles = [&batch] {
    if (batch.tellFiles) batch.tellFiles(batch.fileNotes);
  };
  try {
    SearchFiles(batch);
    if (PutBackTemporaries(batch)) SearchFiles(batch);
    TellNamesOutsideCodePage(batch);
    if (!batch.finder.FilesFound().empty()) {
      LoadRunOptions(batch.registry, batch.options);
      RenameFoundFiles(batch);
    }
    RunPasses(batch);
  } catch (...) {
    tellFiles();
    throw;
  }
  tellFiles();
}

}  // namespace tb
