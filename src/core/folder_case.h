#pragma once

#include <string>

#include "core/file_system.h"

namespace tb {

// The name to give a folder a pass is about to make in parent (a folder
// path ending in the separator): the name of a folder already there that
// differs from name only in Windows-1252 letter case, else name itself. So
// "Avicii - Levels.mp3" joins an existing "AVICII" on Linux as it does on
// Windows, where the file system ignores case and the existing folder
// answers for itself. Links are never chosen; a parent that cannot be
// listed gives name.
std::string FolderNameInUse(FileSystem& files, const std::string& parent, const std::string& name);

}  // namespace tb
