#pragma once

#include "components/registry_enhanced.h"
#include "rename/word_list_source.h"

namespace tb {

// The word lists as the settings key holds them, read afresh on every call
// (the store keeps reads cheap).
class RegistryWordLists : public WordListSource {
 public:
  explicit RegistryWordLists(TRegistryEnhanced& registry) : registry_(registry) {}
  std::string ReadList(const std::string& valueName) override;

 private:
  TRegistryEnhanced& registry_;
};

}  // namespace tb
