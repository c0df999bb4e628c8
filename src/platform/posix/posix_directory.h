#pragma once

#include <string>

#include "platform/posix/unique_fd.h"

// Directory handles, so that work deep in a tree costs no path walk from the
// root and is not bound by PATH_MAX. Paths are the system's (UTF-8).
namespace tb::posix {

// An open directory, closed with the object; invalid (fd -1) when opening failed.
using DirectoryHandle = UniqueFd;

// Opens directory dir relative to at (AT_FDCWD for the current directory).
// A path longer than PATH_MAX is opened piece by piece. On failure the
// handle is invalid and errno tells why.
DirectoryHandle OpenDirectory(const std::string& dir, int at);

// Opens the folder relative of at one folder at a time, following no link
// on the way: a link or a non-folder in its place fails with ENOTDIR or
// ELOOP, and ".." (which would climb out of at) with EACCES. "" and "."
// open at itself again.
DirectoryHandle OpenDirectoryBelow(const std::string& relative, int at);

// An exclusive lock on a directory for as long as the object lives, so that
// copies of the program working in one folder take turns. Where the file
// system has no locks this is no lock at all: the renames never replace a
// file without it either, it only keeps two-step renames whole.
class FolderLock {
 public:
  explicit FolderLock(int directory_fd);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  int fd_;
};

}  // namespace tb::posix
