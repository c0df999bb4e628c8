#include "core/folder_case.h"

#include <vector>

#include "core/io_error.h"
#include "core/windows1252.h"

namespace tb {
namespace {

// The sub-directories of folder, listed from inside it; the current
// directory is restored afterwards, also when the listing fails.
std::vector<std::string> SubdirectoriesOf(FileSystem& files, const std::string& folder) {
  const std::string current = files.CurrentDirectory();
  if (current + files.Separator() == folder || current == folder) {
    return files.FindSubdirectories();
  }
  files.SetCurrentDirectory(folder);
  std::vector<std::string> names;
  try {
    names = files.FindSubdirectories();
  } catch (const IoError&) {
    files.SetCurrentDirectory(current);
    throw;
  }
  files.SetCurrentDirectory(current);
  return names;
}

}  // namespace

std::string FolderNameInUse(FileSystem& files, const std::string& parent, const std::string& name) {
  if (files.GetAttributes(parent + name) >= 0) return name;
  const std::string upper = UpperCase(name);
  try {
    for (const std::string& existing : SubdirectoriesOf(files, parent)) {
      if (UpperCase(existing) == upper) return existing;
    }
  } catch (const IoError&) {
    // Unlisted, the parent gets the folder under the name the pass chose.
  }
  return name;
}

}  // namespace tb
