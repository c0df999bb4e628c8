#pragma once

#include "batch/batch_context.h"

namespace tb {

// Gives every file found the name NormalizeFileName computes for it, within
// its own folder. A rename that is not made (the name is taken, too long,
// not valid here, refused by the system) leaves the file under its old name
// and is noted in fileNotes with the reason; a name that would leave the
// folder is not applied, and noted too. currentFileDir is left at the last
// file's folder.
void RenameFoundFiles(BatchContext& batch);

}  // namespace tb
