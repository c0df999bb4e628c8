#pragma once

#include <string>

namespace tb {

// Replaces every occurrence of oldText by newText, case-sensitively,
// searching again from the start after each replacement, so that runs
// collapse ("--" by "-" turns "a---b" into "a-b"). Always ends: see the
// definition for the pairs where rescanning would not.
std::string ReplaceAll(std::string text, const std::string& oldText, const std::string& newText);

}  // namespace tb
