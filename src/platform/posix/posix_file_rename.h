#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <fcntl.h>

#include "platform/posix/posix_directory.h"
#include "platform/posix/posix_rename_ways.h"

// Renames and moves that never replace an existing entry. Paths and names
// are the system's (UTF-8); a name is relative to a directory handle
// (AT_FDCWD: the current directory). Results are 0 or the errno of the failure.
//
// Paths are relative to base: with AT_FDCWD they are opened as they are;
// with a folder's handle, one folder at a time from it without following a
// link (OpenDirectoryBelow), so that a folder swapped for a link is refused.
namespace tb::posix {

// A target folder of renames, open and locked from one rename to the next,
// with the rename ways of its file system at hand, so that a run of renames
// in one folder costs the floor of a safe rename per file.
class HeldFolder {
 public:
  explicit HeldFolder(RenameWaysTable& ways) : table_(ways) {}

  // The handle of folder (relative to base), locked; the folder held before
  // is let go first unless it is this one. -1 with errno set when it cannot
  // be opened.
  int Hold(std::string_view folder, int base = AT_FDCWD);
  void Release();
  // The ways of the folder held; only while one is.
  RenameWays& Ways() { return *ways_; }

 private:
  RenameWaysTable& table_;
  std::string folder_;
  int base_ = AT_FDCWD;
  DirectoryHandle handle_;
  std::optional<FolderLock> lock_;
  RenameWays* ways_ = nullptr;
};

// The file layer's rename of path from to path to: relative to handles of
// their folders, so no path is too long, and under a lock on the target's
// folder, so that copies of the program in one folder take turns. With
// case_only (the two differ in letter case only), a target that is the
// source itself seen through a case-insensitive mount is renamed through a
// temporary name. The target folder is taken through held and stays held
// afterwards.
int RenameNoReplace(const std::string& from, const std::string& to, bool case_only,
                    HeldFolder& held, int base = AT_FDCWD);

// renameat2(RENAME_NOREPLACE), or the fallback where the file system refuses
// it. What ways the file system refuses is learnt into ways (the target's).
int MoveNoReplace(int from_dir, const char* from, int to_dir, const char* to, RenameWays& ways);

// The fallback: link() then unlink(), which fails atomically on an existing
// target, with nothing asked before; where hard links are missing too (vfat,
// exFAT), MoveOntoClaim. Whether links work is learnt into ways.
int MoveNoReplaceWithoutFlag(int from_dir, const char* from, int to_dir, const char* to,
                             RenameWays& ways);

// Claims the target name with an exclusive create, then renames onto that
// empty placeholder of ours; the placeholder goes again when the rename
// fails (a missing source, say). An existing target is never touched.
int MoveOntoClaim(int from_dir, const char* from, int to_dir, const char* to);

// Whether to, which differs from from only in letter case, reaches the same
// entry: the same inode, or no entry spelled exactly like to in its directory
// (some FUSE file systems report a new inode number per spelling).
bool IsSameEntry(int from_dir, const char* from, int to_dir, const char* to);

// A rename between two names of the same file that differ only in letter
// case (a case-insensitive mount sees the target as existing, and a plain
// rename of a name onto itself changes nothing): through TemporaryName in
// the source's directory, moved back when the second step fails. TERM, HUP
// and INT wait until both steps are done.
int MoveChangingCase(int from_dir, const char* from, int to_dir, const char* to, RenameWays& ways);

// This process's temporary name for a case change (core/temporary_name.h).
std::string TemporaryName(const std::string& name);

// The name a temporary stands for, or "" when name is no temporary of ours.
std::string NameBeforeTemporary(const std::string& name);

}  // namespace tb::posix
