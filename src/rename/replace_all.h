#pragma once

#include <string>

namespace tb {

// Replaces every occurrence of old_text by new_text, case-sensitively,
// searching again from the start after each replacement, so that runs
// collapse ("--" by "-" turns "a---b" into "a-b"). Always ends: see the
// definition for the pairs where rescanning would not.
std::string ReplaceAll(std::string text, const std::string& old_text, const std::string& new_text);

}  // namespace tb
