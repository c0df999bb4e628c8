#pragma once

#include <string>

namespace tb {

// The extension of a name with its leading dot: the text from the last "."
// to the end, or empty when there is no "." or a "\" or ":" follows it.
std::string ExtensionWithDot(const std::string& name);

}  // namespace tb
