/*
 * Shared steps that the passes of a batch call on a BatchContext: searching, putting back
 * temporaries, and recording why a file is not worked on. Each outcome becomes a FileNote in
 * batch.fileNotes. TellFilesStay and TellFilesLeftUntagged also write to the log and to the
 * optional stayNote and fileLine callbacks. A pass passes in its own told set, so a folder's log
 * line appears once per pass while every file still gets its own note.
 */
#include "batch/batch_context.h"

#include "core/io_error.h"
#include "core/paths.h"

namespace tb {

void SearchFiles(BatchContext& batch) {
  try {
    batch.finder.Execute();
  } catch (...) {
    batch.dialogs.ShowInformation("error reading drive");
  }
}

bool PutBackTemporaries(BatchContext& batch) {
  const char separator = batch.files.Separator();
  // The set keeps each folder once, so a folder holding several temporaries is put back in a
  // single call.
  std::set<std::string> folders;
  for (const std::string& path : batch.finder.TemporariesFound()) {
    folders.insert(DirectoryPart(path, separator));
  }
  bool any = false;
  for (const std::string& folder : folders) {
    try {
      // The call stands before the ||, so every folder is still done once any is true; with any
      // first, || would skip the remaining calls.
      any = !batch.files.PutBackTemporaries(folder).empty() || any;
    } catch (const IoError&) {
      // The folder went away or cannot be read since the search.
    }
  }
  return any;
}

void TellNamesOutsideCodePage(BatchContext& batch) {
  for (const std::string& path : batch.finder.NamesOutsideCodePage()) {
    batch.fileNotes.push_back({FileOutcome::kLeftAlone, path, kOutsideCodePage});
  }
}

bool IsUsableTargetFolder(BatchContext& batch, const std::string& path, const std::string& folder,
                          std::set<std::string>& told) {
  const PathKind kind = batch.files.KindOf(folder);
  if (kind == PathKind::kMissing || kind == PathKind::kFolder) return true;
  TellFilesStay(batch, path, folder,
                kind == PathKind::kLink ? "it is a link" : "it is not a folder", told);
  return false;
}

void TellFilesStay(BatchContext& batch, const std::string& path, const std::string& folder,
                   const std::string& why, std::set<std::string>& told) {
  // "it is a link" becomes "the folder `X` is a link".
  const std::string what = why.starts_with("it ") ? why.substr(3) : why;
  batch.fileNotes.push_back(
      {FileOutcome::kStays, path, "the folder `" + folder + "` " + what, "the folder " + what});
  // insert's second is false for a folder named before: only the log line and stayNote are
  // skipped, while the file note above is pushed for every file.
  if (!told.insert(folder).second) return;
  const std::string note = "Files stay out of " + folder + ": " + why;
  batch.logLine("   " + note);
  if (batch.stayNote) batch.stayNote(note);
}

void NoteNotMade(BatchContext& batch, FileOutcome outcome, const std::string& path,
                 const RenameResult& result, const std::string& taken) {
  switch (result.GetStatus()) {
    case RenameResult::Status::kDone:
      return;
    case RenameResult::Status::kTaken:
      batch.fileNotes.push_back({outcome, path, "`" + taken + "` exists", "the name is taken"});
      return;
    case RenameResult::Status::kRefused:
      batch.fileNotes.push_back({outcome, path, result.Why()});
      return;
    case RenameResult::Status::kFailed:
      batch.fileNotes.push_back(
          {.outcome = outcome, .path = path, .reason = result.Why(), .failed = true});
      return;
  }
}

void MoveFoundFile(BatchContext& batch, const std::string& path, const std::string& target) {
  const RenameResult result = batch.files.RenameFile(path, target);
  // On failure the kind of path is checked before the status, so something other than a file now
  // at that name is reported as such rather than as the layer's reason.
  if (result) return;
  const PathKind kind = batch.files.KindOf(path);
  if (kind != PathKind::kFile && kind != PathKind::kMissing) {
    batch.fileNotes.push_back(
        {FileOutcome::kStays, path, "it is no longer the file that was found"});
    return;
  }
  NoteNotMade(batch, FileOutcome::kStays, path, result, target);
}

void TellFilesLeftUntagged(BatchContext& batch) {
  const std::size_t count = batch.untaggedLinked.size();
  if (count == 0) return;
  const std::string note =
      count == 1
          ? "1 file left untagged: other hard links share its contents"
          : std::to_string(count) + " files left untagged: other hard links share their contents";
  batch.logLine("   " + note);
  if (batch.stayNote) batch.stayNote(note);
  if (batch.fileLine) {
    for (const std::string& path : batch.untaggedLinked) batch.fileLine(path);
  }
}

}  // namespace tb
