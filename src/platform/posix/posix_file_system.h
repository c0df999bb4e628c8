#pragma once

#include <fcntl.h>
#include <sys/stat.h>

#include "core/file_system.h"
#include "platform/posix/posix_directory.h"
#include "platform/posix/posix_file_rename.h"
#include "platform/posix/posix_folder_trail.h"

namespace tb::posix {

// Attribute bits beyond the core's: the file's permission bits, so that
// setting back what was read restores the mode exactly.
namespace attr {
inline constexpr std::uint32_t kModeKnown = 0x8000;
inline constexpr int kModeShift = 16;
}  // namespace attr

// The file layer on Linux. Names are converted between the core's
// Windows-1252 and UTF-8 on disk; a file whose name has no exact
// Windows-1252 form is only reported by a listing (outsideCodePage). Hidden means a name
// starting with ".". Symbolic links to files count as files when searched,
// but a file is opened, and its mode changed, only when it is a regular file
// itself (O_NOFOLLOW, then fstat; O_NONBLOCK so that a FIFO put in its
// place cannot hold the batch); links to directories are never entered. Searches list in the
// listing order (core/listing_order.h), not in the system's.
class PosixFileSystem : public FileSystem {
 public:
  char Separator() const override { return '/'; }

  std::unique_ptr<BinaryFile> OpenBinary(const std::string& path, OpenMode mode) override;
  std::unique_ptr<TextFile> OpenText(const std::string& path) override;

  std::int64_t GetAttributes(const std::string& path) override;
  bool SetAttributes(const std::string& path, std::uint32_t attributes) override;

  bool FileExists(const std::string& path) override;
  void ConfineTo(const std::string& folder) override;
  PathKind KindOf(const std::string& path) override;
  bool IsValidFolderName(const std::string& name) const override;
  // NAME_MAX bytes of the name in UTF-8.
  bool NameFits(const std::string& name) const override;
  RenameResult RenameFile(const std::string& from, const std::string& to) override;
  std::string WhyFolderUnwritable(const std::string& dir) override;
  // A move into another folder moves only the regular file it checked: an
  // entry swapped in meanwhile is moved back, and the move fails.
  // Some FUSE file systems give each spelling of a name its own inode
  // number: there b counts as a as long as no entry is spelled exactly b.
  bool IsSameFile(const std::string& a, const std::string& b) override;
  void BeginRenames() override;
  void EndRenames() override;
  void ForceDirectoryPath(const std::string& dir) override;
  bool RemoveEmptyDirectory(const std::string& dir) override;

  // The physical path (realpath); past PATH_MAX, where that cannot be
  // asked, the path with "." and ".." taken off by their names.
  std::string FolderPath(const std::string& dir) override;

  // Probed by looking up an entry with its letters' case swapped.
  bool IgnoresCase(const std::string& dir) override;
  // Confined, a folder below the start folder is opened one folder at a
  // time from the start without following a link (FolderTrail, kept from
  // one listing to the next so that a walk down a deep tree costs no walk
  // from the top for each folder); a path outside is refused.
  FolderListing ListFiles(const std::string& folder, const std::string& mask) override;
  std::vector<std::string> ListSubfolders(const std::string& folder) override;
  std::vector<std::string> PutBackTemporaries(const std::string& folder) override;

  std::string AbsolutePath(const std::string& path) override;

 private:
  // Where path is for the system: a name relative to a folder's handle.
  struct Place {
    DirectoryHandle held;  // the folder opened on the way there, if any
    int at = AT_FDCWD;
    std::string name;
    bool below_start = false;  // reached from the start folder
  };
  // Unconfined, the whole path relative to the current directory; confined,
  // its last name relative to its folder, opened from the start folder one
  // folder at a time without following links. 0, or why it cannot be
  // reached: EXDEV outside the start folder, ENOTDIR or ELOOP for a link or
  // non-folder on the way, EACCES for "..".
  int Locate(const std::string& path, Place& place) const;
  // The whole path relative to the current directory; past PATH_MAX its
  // last name relative to its folder, opened piece by piece.
  int LocateWhole(const std::string& path, Place& place) const;
  // Locate for a look at what a path is, which is harmless outside the
  // start folder too (the folders above it, say).
  int LocateToLook(const std::string& path, Place& place) const;
  // path as the system's path relative to the start folder ("." for the
  // folder itself); "" when it lies outside.
  std::string RelativeToStart(const std::string& path) const;
  // An open regular file that is no link, or IoError naming path; its size
  // at the open into size when asked.
  UniqueFd OpenRegular(const std::string& path, int flags, const std::string& what,
                       std::int64_t* size = nullptr) const;
  // What path is, without following a link at its end; false when it
  // cannot be looked at.
  bool LookAt(const std::string& path, struct stat& info) const;
  // A fresh handle of folder for a listing, reached along the listing
  // trail, or IoError saying why not (what names the question).
  DirectoryHandle OpenToList(const std::string& folder, const std::string& what);
  // Moves the listing trail down the system's relative path below its root:
  // 0, or why not (as Locate).
  int MoveTrailTo(const std::string& relative);
  // Whether listing_root_ still names the folder held, unconfined.
  bool RootIsStillThere() const;

  // The start folder of the batch while confined ("" when not), and its handle.
  std::string start_folder_;
  DirectoryHandle start_handle_;
  // Where the last listing stood: below the start folder when confined,
  // else below listing_root_, the system's path of a folder listed before
  // and held in listing_root_handle_.
  FolderTrail listing_trail_;
  std::string listing_root_;
  DirectoryHandle listing_root_handle_;
  // What each file system refuses of the ways to rename, learnt once.
  RenameWaysTable rename_ways_;
  // The folder a run of renames holds locked; putting back left-over
  // temporaries lets it go, since it takes the lock of its own folder.
  bool in_rename_run_ = false;
  HeldFolder rename_folder_{rename_ways_};
};

}  // namespace tb::posix
