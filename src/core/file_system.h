#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/paths.h"
#include "core/rename_result.h"

// The file layer as the core sees it. Every path and name is Windows-1252;
// the platform converts at its boundary. A file whose name it cannot
// represent is only reported by a listing, in an escaped form to show, so
// the core never works on it.
namespace tb {

enum class OpenMode { ReadOnly, ReadWrite };

// A binary file of bytes with one absolute position. Every failure raises IoError.
class BinaryFile {
 public:
  virtual ~BinaryFile() = default;
  virtual std::int64_t Size() = 0;
  // An offset before the start fails; past the end is allowed (a write extends).
  virtual void Seek(std::int64_t offset) = 0;
  // Reads count bytes at the position and advances; reading past the end fails.
  virtual std::string ReadBytes(std::size_t count) = 0;
  // Writes at the position and advances; writing at the end extends the file.
  // The platforms' files take a write that fails back first (see
  // RestoringBinaryFile).
  virtual void WriteBytes(const std::string& bytes) = 0;
  // Cuts the file at the position.
  virtual void Truncate() = 0;
  virtual void Close() = 0;
  // How many names (hard links) the open file has; 1 where the layer cannot
  // tell. A write through one name changes what every other name holds.
  virtual std::int64_t LinkCount() { return 1; }
};

// A text file read line by line: CR ends a line (an LF right after it belongs
// to it), LF alone does not, Ctrl-Z ends the file. Failures raise IoError.
class TextFile {
 public:
  virtual ~TextFile() = default;
  virtual bool Eof() = 0;
  virtual std::string ReadLine() = 0;
  virtual void Close() = 0;
};

// Attribute bits as the core uses them; platforms may carry more bits beyond
// these so that setting back what was read restores the file exactly.
namespace attr {
inline constexpr std::uint32_t kReadOnly = 0x01;
inline constexpr std::uint32_t kHidden = 0x02;
inline constexpr std::uint32_t kSystem = 0x04;
inline constexpr std::uint32_t kDirectory = 0x10;
inline constexpr std::uint32_t kArchive = 0x20;
}  // namespace attr

// What a path names, seen without following a link: a symbolic link or a
// junction is kLink whatever it points at.
enum class PathKind { kMissing, kFile, kFolder, kLink, kOther };

// One folder's files as a listing found them for a mask.
struct FolderListing {
  // Plain files whose names match the mask, in the listing order
  // (core/listing_order.h) on Linux and the system's on Windows.
  std::vector<std::string> files;
  // Files left under a temporary name by a change of letter case cut short
  // (core/temporary_name.h), whatever the mask: PutBackTemporaries takes
  // them back.
  std::vector<std::string> temporaries;
  // Plain files matching the mask whose names have no Windows-1252 form, in
  // the escaped core form (core/path_escape.h, matched on that form): to be
  // shown, never worked on.
  std::vector<std::string> outsideCodePage;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // "\\" on Windows, "/" on Linux.
  virtual char Separator() const = 0;

  virtual std::unique_ptr<BinaryFile> OpenBinary(const std::string& path, OpenMode mode) = 0;
  virtual std::unique_ptr<TextFile> OpenText(const std::string& path) = 0;

  // Attribute bits, or -1 when they cannot be read. Callers ignore failures.
  virtual std::int64_t GetAttributes(const std::string& path) = 0;
  virtual bool SetAttributes(const std::string& path, std::uint32_t attributes) = 0;

  // True for an existing file; false for a directory or a missing path.
  virtual bool FileExists(const std::string& path) = 0;

  // Confines the file work of a batch to folder, the folder it was started
  // on, until called again with "". Meanwhile a path outside folder is
  // refused, every path below it is reached from the folder itself without
  // following a link on the way, and a file is opened, has its attributes
  // set or is moved into another folder only when it is a regular file, not
  // a link. folder itself may be reached through links: the user chose it.
  virtual void ConfineTo(const std::string& folder) { (void)folder; }

  virtual PathKind KindOf(const std::string& path) {
    const std::int64_t attributes = GetAttributes(path);
    if (attributes < 0) return PathKind::kMissing;
    return (attributes & attr::kDirectory) != 0 ? PathKind::kFolder : PathKind::kFile;
  }

  // Whether name can be one folder of this platform exactly as spelled, so
  // that a folder made under it is found again under it.
  virtual bool IsValidFolderName(const std::string& name) const {
    return tb::IsValidFolderName(name, Separator());
  }

  // Whether a folder entry can hold name: 255 UTF-16 units on Windows, which
  // each Windows-1252 character takes one of; the platforms say theirs.
  virtual bool NameFits(const std::string& name) const { return name.size() <= 255; }

  // Renames or moves a file. Never replaces an existing file, and never gives
  // a name the platform would hide (on Linux one starting with "."); a change
  // of letter case only is allowed. Whether a new name stays within its
  // directory is the caller's check (IsBareName in core/paths.h). A failure
  // says why: a taken target, a refusal of the layer's own, or the system's
  // reason.
  virtual RenameResult RenameFile(const std::string& from, const std::string& to) = 0;

  // Why no entry of folder dir can be renamed, moved or added now, as the
  // system says it ("Read-only file system", "Permission denied"); "" when
  // they can, when dir is missing, or where the layer cannot tell. A preview
  // asks, so that its plan does not promise renames the run would fail.
  virtual std::string WhyFolderUnwritable(const std::string& /*dir*/) { return ""; }

  // Whether RenameFile may take the entry at path as itself, asked before a
  // rename is planned: false for an entry the platform would rename in its
  // stead what it points at (a host link under Wine, which shows as a plain
  // file). A move into another folder takes a regular file only besides
  // (KindOf). True where the layer knows no such entry.
  virtual bool MayRename(const std::string& /*path*/) { return true; }

  // Whether a and b name one and the same file: the same device and inode,
  // or volume and file index. Two spellings of one name do on a file system
  // that ignores letter case. False when either is missing, or where the
  // file layer cannot tell.
  virtual bool IsSameFile(const std::string& /*a*/, const std::string& /*b*/) { return false; }

  // Between these two, consecutive renames into one folder may keep that
  // folder open and locked against other copies of the program instead of
  // taking it anew for each file. Nothing may wait on the user or on
  // another copy in between: hold them through RenameRun.
  virtual void BeginRenames() {}
  virtual void EndRenames() {}

  // Creates every missing directory of dir, parents first; failures are silent.
  virtual void ForceDirectoryPath(const std::string& dir) = 0;

  // Removes an empty directory; false when it is missing, not empty or
  // cannot be removed.
  virtual bool RemoveEmptyDirectory(const std::string& dir) = 0;

  // The path of folder dir as the layer reaches it: absolute, without "."
  // or "..", and on Linux without a link on the way. Raises IoError when dir
  // is no folder that can be entered.
  virtual std::string FolderPath(const std::string& dir) = 0;

  // Whether the file system of folder dir finds a name in any letter case,
  // so that two names differing only in case are one name there. A folder
  // that does not exist answers as a folder made there would.
  virtual bool IgnoresCase(const std::string& /*dir*/) { return Separator() == '\\'; }

  // Listing a folder is a question asked of that folder: it changes nothing,
  // neither on disk nor in the layer. Confined, folder is reached from the
  // start folder without following a link, and one outside it, or a link or
  // non-folder on the way, raises IoError; so does a folder that cannot be
  // read. Hidden and system entries are left out.
  virtual FolderListing ListFiles(const std::string& folder, const std::string& mask) = 0;
  // Sub-folders of folder that a search may enter: not hidden or system,
  // not "." or "..", never a link or junction.
  virtual std::vector<std::string> ListSubfolders(const std::string& folder) = 0;

  // Puts each file of folder left under a temporary name back under the
  // name it stands for, where that name is free, holding the folder's lock
  // so that no copy of the program is inside a change of case there. Gives
  // the names the files have again. Confined as ListFiles is.
  virtual std::vector<std::string> PutBackTemporaries(const std::string& folder) = 0;

  // A relative path made absolute against the process's working folder
  // (where the user stood); an absolute path is returned unchanged.
  virtual std::string AbsolutePath(const std::string& path) = 0;
};

// A batch's file work confined to its start folder for as long as the
// object lives; nothing when folder is "".
class Confinement {
 public:
  Confinement(FileSystem& files, const std::string& folder) : files_(files) {
    files_.ConfineTo(folder);
  }
  ~Confinement() { files_.ConfineTo(""); }
  Confinement(const Confinement&) = delete;
  Confinement& operator=(const Confinement&) = delete;

 private:
  FileSystem& files_;
};

// A run of renames for as long as the object lives; it ends on an error too,
// before the error is shown.
class RenameRun {
 public:
  explicit RenameRun(FileSystem& files) : files_(files) { files_.BeginRenames(); }
  ~RenameRun() { files_.EndRenames(); }
  RenameRun(const RenameRun&) = delete;
  RenameRun& operator=(const RenameRun&) = delete;

 private:
  FileSystem& files_;
};

}  // namespace tb
