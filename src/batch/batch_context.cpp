#include "batch/batch_context.h"

namespace tb {

void SearchFiles(BatchContext& batch) {
  try {
    batch.finder.Execute();
  } catch (...) {
    batch.dialogs.ShowInformation("error reading drive");
  }
}

bool IsUsableTargetFolder(BatchContext& batch, const std::string& folder,
                          std::set<std::string>& told) {
  const PathKind kind = batch.files.KindOf(folder);
  if (kind == PathKind::kMissing || kind == PathKind::kFolder) return true;
  if (told.insert(folder).second) {
    const char* why = kind == PathKind::kLink ? "it is a link" : "it is not a folder";
    batch.logLine("   Files stay out of " + folder + ": " + why);
  }
  return false;
}

}  // namespace tb
