#pragma once

#include <string>

// Renames and moves that never replace an existing entry. Paths are the
// system's (UTF-8); results are 0 or the errno of the failure.
namespace tb::posix {

// renameat2(RENAME_NOREPLACE), or the fallback where the file system refuses it.
int MoveNoReplace(const std::string& from, const std::string& to);

// The fallback: link() then unlink(), which fails atomically on an existing
// target; where hard links are missing too (vfat), an existence check right
// before a plain rename.
int MoveNoReplaceWithoutFlag(const std::string& from, const std::string& to);

// Whether to, which differs from from only in letter case, reaches the same
// entry: the same inode, or no entry spelled exactly like to in its directory
// (some FUSE file systems report a new inode number per spelling).
bool IsSameEntry(const std::string& from, const std::string& to);

// A rename between two names of the same file that differ only in letter
// case (a case-insensitive mount sees the target as existing, and a plain
// rename of a name onto itself changes nothing): through a temporary name in
// the same directory, moved back when the second step fails.
int MoveChangingCase(const std::string& from, const std::string& to);

}  // namespace tb::posix
