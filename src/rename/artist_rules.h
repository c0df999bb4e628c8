#pragma once

#include <string>

// Rules for the artist part of a stem, the text before its first "-".
namespace tb {

// Drops a leading "[...]" pair, then a leading "(...)" pair, turning each
// closing bracket into a separator; then collapses "- -" and "--" anywhere.
std::string UnbracketArtist(std::string text);

// "the cure - x" becomes "cure, the- x" when "the" is a whole first word.
std::string MoveArticle(std::string text);

// Everything before the first "-" in upper case.
std::string UppercaseArtistPart(std::string text);

}  // namespace tb
