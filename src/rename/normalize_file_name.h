#pragma once

#include <string>

#include "rename/name_context.h"

namespace tb {

// The tidied form of the bare file name `name` (no directory). Reads the
// file's tag or the directory's description file when the options ask for
// them, and lets their IoError pass.
std::string NormalizeFileName(const std::string& name, const NameContext& context);

}  // namespace tb
