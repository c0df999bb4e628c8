#pragma once

#include <string>

#include "rename/name_context.h"

namespace tb {

// "artist - title" from the ID3v1 tag of context.CurrentFileDir + name,
// followed by the name's extension; " - " and the extension when the file
// has no tag. Raises IoError naming the file when it cannot be read, also
// for a file shorter than a tag.
std::string NameFromTag(const std::string& name, const NameContext& context);

}  // namespace tb
