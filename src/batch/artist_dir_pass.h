#pragma once

#include <string>

#include "batch/batch_context.h"

namespace tb {

// The folder a file of this name is sorted into: the text before the first
// "-" of the name, trimmed. Empty when the file stays where it is: no "-",
// or nothing usable as one folder name ("", ".", "..", a separator).
std::string ArtistFolderName(const std::string& name, char separator);

// Moves every file found into the artist folder beside it, creating the
// folder as needed. Only the file's own name counts, so a "-" in a folder
// of its path moves nothing. A file stays where its artist is no valid
// folder name of the platform (on Linux one starting with ".", which would
// hide it) or where a link or non-folder holds the folder's place (logged
// once per folder). Other failures are silent; no file is replaced.
void ArtistDirPass(BatchContext& batch);

}  // namespace tb
