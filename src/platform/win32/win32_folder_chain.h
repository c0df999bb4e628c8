#pragma once

#include <string>
#include <vector>

#include "platform/win32/unique_handle.h"

// Win32 has no openat: a path is always resolved from its root again. The
// standard stand-in, used here, is to open every folder between a batch's
// start folder and an entry as itself (FILE_FLAG_OPEN_REPARSE_POINT), refuse
// one that is a link or junction, and keep them all open without
// FILE_SHARE_DELETE while the entry is worked on by its full path: a folder
// held so can be neither renamed nor removed, so none can be swapped for a
// junction in between.
namespace tb::win32 {

// A folder opened as itself and held against renaming and removal; invalid
// when path is missing, no folder, or a link or junction (a cloud folder is
// a folder), with the last error ERROR_ACCESS_DENIED for the last three.
UniqueFile OpenFolderItself(const std::wstring& path);

// The folders on the way to an entry, held for as long as the object lives.
class FolderChain {
 public:
  enum class Result { kHeld, kMissing, kRefused };

  // Holds each folder of folders, names below start taken in turn. When one
  // of them is missing or cannot be held (OpenFolderItself), none is.
  Result Hold(const std::wstring& start, const std::vector<std::wstring>& folders);

 private:
  std::vector<UniqueFile> held_;
};

}  // namespace tb::win32
