#pragma once

#include <string>

#include "mp3/batch_context.h"

namespace tb {

// The folder a file of this name is sorted into: the text before the first
// "-" of the name, trimmed. Empty when the file stays where it is: no "-",
// or nothing usable as one folder name ("", ".", "..", a separator).
std::string ArtistFolderName(const std::string& name, char separator);

// Moves every file found into the artist folder beside it, creating the
// folder as needed. Only the file's own name counts, so a "-" in a folder
// of its path moves nothing. Failures are silent; no file is replaced.
void ArtistDirPass(BatchContext& batch);

}  // namespace tb
