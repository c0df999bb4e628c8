#pragma once

#include "batch/batch_context.h"

namespace tb {

// Gives every file found the name NormalizeFileName computes for it, within
// its own folder. A rename that fails (the name is taken, not valid here)
// leaves the file under its old name, silently; a name that would leave the
// folder is not applied. currentFileDir is left at the last file's folder.
void RenameFoundFiles(BatchContext& batch);

}  // namespace tb
