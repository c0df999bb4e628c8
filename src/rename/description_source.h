#pragma once

#include <string>

#include "rename/name_context.h"

namespace tb {

// The description of `name` in the "descript.ion" file of
// context.CurrentFileDir, or name without its last four characters when
// there is none. A description file that exists but cannot be read raises
// IoError naming the file.
std::string NameFromDescription(const std::string& name, const NameContext& context);

}  // namespace tb
