#include "batch/rename_pass.h"

#include "config/registry_word_lists.h"
#include "core/paths.h"
#include "rename/normalize_file_name.h"

namespace tb {
namespace {

// The error itself says what went wrong; this says what was left undone.
void LogStoppedEarly(BatchContext& batch, std::size_t filesNotReached) {
  batch.logLine("The batch stopped early: " + std::to_string(filesNotReached) +
                (filesNotReached == 1 ? " file was" : " files were") + " not renamed.");
}

}  // namespace

void RenameFoundFiles(BatchContext& batch) {
  const char separator = batch.files.Separator();
  RegistryWordLists wordLists(batch.registry);
  // The rules read the same lists for every file: one version of them serves
  // the whole loop.
  const SteadyReads steady(batch.registry.Store());
  // One context and one name for the whole batch: each file's parts go into
  // the storage of the file before instead of new strings.
  NameContext context{batch.options, batch.files, wordLists, {}};
  std::string name;
  const RenameRun run(batch.files);
  const std::size_t count = batch.finder.FilesFound().size();
  std::size_t index = 0;
  PassProgress progress(batch.progress, count);
  try {
    for (; index < count; ++index) {
      progress.FileBegins();
      const std::string& path = batch.finder.FilesFound()[index];
      const std::size_t nameStart = FileNameStart(path, separator);
      batch.currentFileDir.assign(path, 0, nameStart);
      context.CurrentFileDir = batch.currentFileDir;
      name.assign(path, nameStart);
      const std::string newName = NormalizeFileName(name, context);
      // A name already tidy asks nothing of the file system: on a share
      // every question is a round trip, and a second run meets only these.
      if (newName == name) continue;
      // A name that came from a tag or a description must not move the file elsewhere.
      if (!IsBareName(newName, separator)) {
        batch.fileNotes.push_back({FileOutcome::kKeptName, path,
                                   "the new name `" + newName + "` is no plain file name",
                                   "the new name is no plain file name"});
        continue;
      }
      if (!batch.files.NameFits(newName)) {
        batch.fileNotes.push_back(
            {FileOutcome::kKeptName, path, "the new name is longer than the file system allows"});
        continue;
      }
      // The rename never replaces a file: a taken name is noted, not forced.
      NoteNotMade(batch, FileOutcome::kKeptName, path,
                  batch.files.RenameFile(path, JoinPath(batch.currentFileDir, newName)), newName);
    }
  } catch (...) {
    LogStoppedEarly(batch, count - index);
    throw;
  }
}

}  // namespace tb
