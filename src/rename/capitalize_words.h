#pragma once

#include <string>

namespace tb {

// Raises a letter of the word-initial table (a to z, ä, å, ö) that directly
// follows a space, "(" or "-"; then every space becomes "_", every "(" "|"
// and every "-" "~", the placeholders the pipeline turns back afterwards.
std::string CapitalizeWords(std::string text);

}  // namespace tb
