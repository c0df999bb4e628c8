#include "core/folder_case.h"

#include "core/io_error.h"
#include "core/windows1252.h"

namespace tb {

std::string FolderNameInUse(FileSystem& files, const std::string& parent, const std::string& name) {
  if (files.GetAttributes(parent + name) >= 0) return name;
  const std::string upper = UpperCase(name);
  try {
    for (const std::string& existing : files.ListSubfolders(parent)) {
      if (UpperCase(existing) == upper) return existing;
    }
  } catch (const IoError&) {
    // Unlisted, the parent gets the folder under the name the pass chose.
  }
  return name;
}

}  // namespace tb
