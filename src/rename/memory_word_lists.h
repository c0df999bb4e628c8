#pragma once

#include <initializer_list>
#include <map>
#include <string>

#include "rename/word_list_source.h"

namespace tb {

// Word lists held in memory, by settings value name; a missing name reads as
// the empty list.
class MemoryWordLists : public WordListSource {
 public:
  MemoryWordLists() = default;
  MemoryWordLists(std::initializer_list<std::pair<const std::string, std::string>> lists)
      : lists_(lists) {}

  void Set(const std::string& valueName, const std::string& list) { lists_[valueName] = list; }

  std::string ReadList(const std::string& valueName) override {
    const auto found = lists_.find(valueName);
    return found == lists_.end() ? std::string() : found->second;
  }

 private:
  std::map<std::string, std::string> lists_;
};

}  // namespace tb
