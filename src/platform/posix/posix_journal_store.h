#pragma once

#include <memory>
#include <string>

#include "core/journal_store.h"

namespace tb::posix {

// The undo journal kept at path (UTF-8); its folder is made when missing.
std::unique_ptr<JournalStore> MakeFileJournalStore(const std::string& path);

// "undo.journal" beside the settings file.
std::string DefaultJournalFilePath();

}  // namespace tb::posix
