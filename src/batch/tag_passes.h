#pragma once

#include <string>

#include "batch/batch_context.h"

namespace tb {

// Title and artist as TagPass takes them from a file name: split at the
// first "-"; the title trimmed and without any ".mp3", the artist as it is.
struct TagTexts {
  std::string title;
  std::string artist;
};
TagTexts TagTextsFromName(const std::string& name);

// Writes the stored comment (BatchID3Comment) and the title and artist of
// each file's name (BatchID3Tag) into the ID3v1 tag of every file found,
// appending a blank tag where there is none. Album, year and genre of a tag
// stay as they are. Read-only files are written and made read-only again.
// A file with other hard links is left untagged and noted in
// batch.untaggedLinked. An I/O error names the file and ends the pass there.
void TagPass(BatchContext& batch);

// Cuts the ID3v1 tag off every file found: one tag per file and run. A file
// with other hard links is left as it is and noted as TagPass notes it.
void StripTagsPass(BatchContext& batch);

}  // namespace tb
