#pragma once

#include <string>

namespace tb {

// Where the word-list rules read their lists: the text of a settings value
// ("removeWordlist", "changeWordlist", ...), read afresh on every call.
class WordListSource {
 public:
  virtual ~WordListSource() = default;
  // The value's text; empty when it is missing or unreadable.
  virtual std::string ReadList(const std::string& valueName) = 0;
};

}  // namespace tb
