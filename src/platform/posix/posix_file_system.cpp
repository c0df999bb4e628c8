#include "platform/posix/posix_file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "core/listing_order.h"
#include "core/path_escape.h"
#include "core/paths.h"
#include "core/windows1252.h"
#include "platform/platform.h"
#include "platform/posix/posix_binary_file.h"
#include "platform/posix/posix_directory.h"
#include "platform/posix/posix_file_errors.h"
#include "platform/posix/posix_file_mask.h"
#include "platform/posix/posix_file_rename.h"
#include "platform/posix/posix_letter_case.h"
#include "platform/posix/posix_text_file.h"
#include "platform/posix/posix_working_directory.h"

namespace tb {

std::unique_ptr<FileSystem> MakePlatformFileSystem() {
  return std::make_unique<posix::PosixFileSystem>();
}

namespace posix {
namespace {

// The system's form of a core path, escapes turned back; empty for a path
// holding a NUL byte, which the system would silently cut short. An ASCII
// path, as nearly every path is, is used in place instead of copied, so it
// must outlive this.
class OsPath {
 public:
  explicit OsPath(const std::string& path) {
    if (path.find('\0') != std::string::npos) return;
    if (IsAscii(path) && !HasPathEscape(path)) {
      path_ = &path;
    } else {
      converted_ = Utf8OfCoreText(path);
      path_ = &converted_;
    }
  }
  explicit OsPath(std::string&& path) = delete;
  OsPath(const OsPath&) = delete;
  OsPath& operator=(const OsPath&) = delete;

  explicit operator bool() const { return path_ != nullptr; }
  const std::string& operator*() const { return *path_; }
  const std::string* operator->() const { return path_; }

 private:
  std::string converted_;
  const std::string* path_ = nullptr;
};

std::string RequireOsPath(const std::string& path, const std::string& what) {
  const OsPath os_path(path);
  if (!os_path) ThrowIoError(EINVAL, what, "the name holds a NUL character");
  return *os_path;
}

bool IsHiddenName(std::string_view name) {
  return !name.empty() && name[0] == '.';
}

enum class EntryKind { kFile, kDirectory, kOther };

// Files are followed through symbolic links, directories are not.
EntryKind KindOf(int directory_fd, const dirent& entry) {
  if (entry.d_type == DT_REG) return EntryKind::kFile;
  if (entry.d_type == DT_DIR) return EntryKind::kDirectory;
  if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN) return EntryKind::kOther;
  struct stat info {};
  if (entry.d_type == DT_UNKNOWN &&
      ::fstatat(directory_fd, entry.d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
      S_ISDIR(info.st_mode)) {
    return EntryKind::kDirectory;
  }
  if (::fstatat(directory_fd, entry.d_name, &info, 0) == 0 && S_ISREG(info.st_mode)) {
    return EntryKind::kFile;
  }
  return EntryKind::kOther;
}

struct DirectoryCloser {
  void operator()(DIR* directory) const { ::closedir(directory); }
};

// Calls take(system_name, kind_of) for every visible entry of the current
// directory, in the system's order; kind_of() costs a stat for some
// entries, so it is asked only when the name matters.
template <typename Take>
void ForEachEntry(PosixFileSystem& file_system, Take take) {
  const auto fail = [&file_system](int code) {
    ThrowIoError(code, "cannot read directory " + file_system.CurrentDirectory());
  };
  const std::unique_ptr<DIR, DirectoryCloser> directory(::opendir("."));
  if (!directory) fail(errno);
  const int directory_fd = ::dirfd(directory.get());
  for (;;) {
    errno = 0;
    const dirent* entry = ::readdir(directory.get());
    if (!entry) break;
    if (IsHiddenName(entry->d_name)) continue;
    take(entry->d_name, [&] { return KindOf(directory_fd, *entry); });
  }
  if (errno != 0) fail(errno);
}

// A case change cut short (the program killed between its two steps) left
// files under temporary names: each goes back under its old name where that
// is free. Under the folder's lock no copy of the program is inside a case
// change here. Gives the names put back.
std::vector<std::string> PutBackTemporaries(const std::vector<std::string>& temporaries) {
  std::vector<std::string> restored;
  if (temporaries.empty()) return restored;
  const DirectoryHandle folder = OpenDirectory(".", AT_FDCWD);
  if (!folder) return restored;
  const FolderLock lock(folder.Get());
  for (const std::string& temporary : temporaries) {
    std::string name = NameBeforeTemporary(temporary);
    const OsPath os_temporary(temporary);
    const OsPath os_name(name);
    if (MoveNoReplace(folder.Get(), os_temporary->c_str(), folder.Get(), os_name->c_str()) == 0) {
      restored.push_back(std::move(name));
    }
  }
  return restored;
}

}  // namespace

std::unique_ptr<BinaryFile> PosixFileSystem::OpenBinary(const std::string& path, OpenMode mode) {
  return std::make_unique<PosixBinaryFile>(path, RequireOsPath(path, "cannot open " + path), mode);
}

std::unique_ptr<TextFile> PosixFileSystem::OpenText(const std::string& path) {
  return std::make_unique<PosixTextFile>(path, RequireOsPath(path, "cannot open " + path));
}

std::int64_t PosixFileSystem::GetAttributes(const std::string& path) {
  const OsPath os_path(path);
  struct stat info {};
  if (!os_path || ::stat(os_path->c_str(), &info) != 0) return -1;
  std::uint32_t bits =
      attr::kModeKnown | (static_cast<std::uint32_t>(info.st_mode & 07777) << attr::kModeShift);
  if (!(info.st_mode & S_IWUSR)) bits |= tb::attr::kReadOnly;
  if (S_ISDIR(info.st_mode)) bits |= tb::attr::kDirectory;
  if (IsHiddenName(FileNamePart(path, Separator()))) bits |= tb::attr::kHidden;
  return bits;
}

bool PosixFileSystem::SetAttributes(const std::string& path, std::uint32_t attributes) {
  const OsPath os_path(path);
  struct stat info {};
  if (!os_path || ::stat(os_path->c_str(), &info) != 0) return false;
  mode_t mode = info.st_mode & 07777;
  if (attributes & attr::kModeKnown) mode = (attributes >> attr::kModeShift) & 07777;
  if (attributes & tb::attr::kReadOnly) {
    // Bits made up by the core mean read-only for everyone; read bits keep the mode.
    if (!(attributes & attr::kModeKnown)) mode &= ~(S_IWUSR | S_IWGRP | S_IWOTH);
    mode &= ~S_IWUSR;
  } else {
    mode |= S_IWUSR;
  }
  return ::chmod(os_path->c_str(), mode) == 0;
}

bool PosixFileSystem::FileExists(const std::string& path) {
  const OsPath os_path(path);
  struct stat info {};
  return os_path && ::stat(os_path->c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool PosixFileSystem::RenameFile(const std::string& from, const std::string& to) {
  const OsPath os_from(from);
  const OsPath os_to(to);
  if (!os_from || !os_to) return false;
  if (from == to) return FileExists(from);
  // A name starting with "." would hide the file from listings and every later search.
  if (IsHiddenName(std::string_view(to).substr(FileNameStart(to, Separator())))) return false;
  return RenameNoReplace(*os_from, *os_to, EqualsIgnoreCase(from, to),
                         in_rename_run_ ? &rename_folder_ : nullptr) == 0;
}

void PosixFileSystem::BeginRenames() {
  in_rename_run_ = true;
}

void PosixFileSystem::EndRenames() {
  in_rename_run_ = false;
  rename_folder_.Release();
}

void PosixFileSystem::ForceDirectoryPath(const std::string& dir) {
  const std::string trimmed = TrimTrailingBackslash(dir, Separator());
  const OsPath os_dir(trimmed);
  if (!os_dir) return;
  for (std::size_t slash = os_dir->find('/', 1); slash != std::string::npos;
       slash = os_dir->find('/', slash + 1)) {
    ::mkdir(os_dir->substr(0, slash).c_str(), 0777);
  }
  ::mkdir(os_dir->c_str(), 0777);
}

bool PosixFileSystem::RemoveEmptyDirectory(const std::string& dir) {
  const std::string trimmed = TrimTrailingBackslash(dir, Separator());
  const OsPath os_dir(trimmed);
  return os_dir && ::rmdir(os_dir->c_str()) == 0;
}

std::string PosixFileSystem::CurrentDirectory() {
  std::string buffer;
  if (const int code = ReadWorkingDirectory(buffer)) {
    ThrowIoError(code, "cannot read the current directory");
  }
  return CoreTextOfUtf8(buffer);
}

void PosixFileSystem::SetCurrentDirectory(const std::string& dir) {
  const std::string what = "cannot enter directory " + dir;
  if (const int code = ChangeWorkingDirectory(RequireOsPath(dir, what))) ThrowIoError(code, what);
}

bool PosixFileSystem::IgnoresCase(const std::string& dir) {
  std::string folder = TrimTrailingBackslash(dir, Separator());
  for (;;) {
    if (const OsPath os_folder(folder); os_folder) {
      if (const auto ignores = ProbeIgnoresCase(*os_folder)) return *ignores;
    }
    const std::string parent =
        TrimTrailingBackslash(DirectoryPart(folder, Separator()), Separator());
    if (parent.empty() || parent == folder) return false;
    folder = parent;
  }
}

std::vector<std::string> PosixFileSystem::FindFiles(const std::string& mask) {
  rename_folder_.Release();
  std::vector<std::string> names;
  std::vector<std::string> temporaries;
  ForEachEntry(*this, [&](const char* system_name, auto kind_of) {
    // Only a name the rules can spell is renamed; a marker in it would read
    // as an escape.
    auto name = Windows1252FromUtf8(system_name);
    if (!name || HasPathEscape(*name)) return;
    if (!NameBeforeTemporary(*name).empty() && kind_of() == EntryKind::kFile) {
      temporaries.push_back(std::move(*name));
    } else if (MaskMatches(mask, *name) && kind_of() == EntryKind::kFile) {
      names.push_back(std::move(*name));
    }
  });
  for (std::string& name : PutBackTemporaries(temporaries)) {
    if (MaskMatches(mask, name)) names.push_back(std::move(name));
  }
  // The system's order is an accident of the file system's history; a
  // batch, and the preview of one, meets the files in a rule's order.
  SortAsListed(names);
  return names;
}

std::vector<std::string> PosixFileSystem::FindSubdirectories() {
  std::vector<std::string> names;
  // A folder needs no Windows-1252 name: its files are searched all the same.
  ForEachEntry(*this, [&](const char* system_name, auto kind_of) {
    if (kind_of() == EntryKind::kDirectory) names.push_back(CoreTextOfUtf8(system_name));
  });
  SortAsListed(names);
  return names;
}

std::string PosixFileSystem::AbsolutePath(const std::string& path) {
  if (!path.empty() && path[0] == '/') return path;
  std::string directory = CurrentDirectory();
  if (directory.back() != '/') directory += '/';
  return directory + path;
}

}  // namespace posix
}  // namespace tb
