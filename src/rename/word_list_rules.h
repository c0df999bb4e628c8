#pragma once

#include <string>

#include "rename/word_list_source.h"

// Rules driven by the user's word lists, each list read afresh on every call
// and taken in lower case.
namespace tb {

// Deletes every entry of "removeWordlist" wherever it stands.
std::string ApplyRemoveList(std::string text, WordListSource& lists);

// Applies the old=new pairs of "changeWordlist" in list order.
std::string ApplyChangeList(std::string text, WordListSource& lists);

// Puts the words of "lowercaseWordlist" in lower case; with upAfterSeparator
// a word right after " - " keeps its capital.
std::string ApplyLowercaseList(std::string text, WordListSource& lists, bool upAfterSeparator);

// Puts the words of "uppercaseWordlist" in upper case.
std::string ApplyUppercaseList(std::string text, WordListSource& lists);

}  // namespace tb
