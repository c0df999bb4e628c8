#pragma once

#include <string>

#include "core/file_system.h"

namespace tb {

// "artist - title" from the ID3v1 tag of folder + name,
// followed by the name's extension; " - " and the extension when the file
// has no tag. Raises IoError naming the file when it cannot be read, also
// for a file shorter than a tag.
std::string NameFromTag(FileSystem& files, const std::string& folder, const std::string& name);

}  // namespace tb
