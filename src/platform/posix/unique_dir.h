#pragma once

#include <dirent.h>

#include <memory>

namespace tb::posix {

struct DirectoryStreamCloser {
  void operator()(DIR* directory) const { ::closedir(directory); }
};

// Owns one directory stream (opendir, fdopendir) and closes it when it goes;
// a stream made by fdopendir closes its descriptor with it.
using UniqueDir = std::unique_ptr<DIR, DirectoryStreamCloser>;

}  // namespace tb::posix
