#pragma once

#include <string>
#include <string_view>

namespace tb {

// Replaces every occurrence of oldText by newText, case-sensitively,
// searching again from the start after each replacement, so that runs
// collapse ("--" by "-" turns "a---b" into "a-b"). Always ends: see the
// definition for the pairs where rescanning would not.
std::string ReplaceAll(std::string text, std::string_view oldText, std::string_view newText);

}  // namespace tb
