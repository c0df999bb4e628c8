/*
 * Reads each word list through the shared settings-text reader.
 */
#include "config/registry_word_lists.h"

#include "config/settings.h"

namespace tb {

std::string RegistryWordLists::ReadList(const std::string& valueName) {
  return ReadSettingsText(registry_, valueName);
}

}  // namespace tb
