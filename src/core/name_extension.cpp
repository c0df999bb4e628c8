/*
 * Takes the extension from the last dot; "a.b\c" gives none, as a backslash follows the dot.
 */
#include "core/name_extension.h"

namespace tb {

std::string ExtensionWithDot(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string::npos || name.find_first_of("\\:", dot) != std::string::npos) return "";
  return name.substr(dot);
}

}  // namespace tb
