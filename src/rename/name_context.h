#pragma once

#include <string>

#include "core/file_system.h"
#include "core/run_options.h"
#include "rename/word_list_source.h"

namespace tb {

// What NormalizeFileName consults besides the name itself: the run's options
// and the sources that its option-switched steps read.
struct NameContext {
  const RunOptions& options;
  // Reads the file's tag and the directory's description file.
  FileSystem& fileSystem;
  // Supplies the remove, change, lowercase and uppercase lists.
  WordListSource& wordLists;
  // Directory of the file being renamed, ending in the platform separator.
  std::string CurrentFileDir;
};

}  // namespace tb
