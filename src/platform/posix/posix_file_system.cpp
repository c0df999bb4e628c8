#include "platform/posix/posix_file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "core/listing_order.h"
#include "core/path_escape.h"
#include "core/paths.h"
#include "core/restoring_binary_file.h"
#include "core/temporary_name.h"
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
#include "platform/posix/unique_dir.h"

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

constexpr char kLinkLeftAlone[] = "it is a symbolic link, which a batch leaves alone";
constexpr char kNotRegular[] = "it is not a regular file";
constexpr char kOutsideStart[] = "it lies outside the folder the batch was started on";
constexpr char kLinkOnTheWay[] = "a folder on its way is a link or not a folder";
constexpr char kStartUnreachable[] = "the folder the batch was started on cannot be opened";
constexpr char kNoLongerFound[] = "it is no longer the file that was found";

void RequireRegular(const struct stat& info, const std::string& what) {
  if (S_ISDIR(info.st_mode)) ThrowIoError(EISDIR, what);
  if (!S_ISREG(info.st_mode)) ThrowIoError(EINVAL, what, kNotRegular);
}

// Raises IoError for a failure of Locate.
[[noreturn]] void ThrowPlaceError(int code, const std::string& what) {
  if (code == EXDEV) ThrowIoError(code, what, kOutsideStart);
  if (code == ENOTDIR || code == ELOOP) ThrowIoError(code, what, kLinkOnTheWay);
  ThrowIoError(code, what);
}

PathKind KindOfMode(mode_t mode) {
  if (S_ISREG(mode)) return PathKind::kFile;
  if (S_ISDIR(mode)) return PathKind::kFolder;
  if (S_ISLNK(mode)) return PathKind::kLink;
  return PathKind::kOther;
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

// Calls take(system_name, kind_of) for every visible entry of the folder
// open as directory, in the system's order; kind_of() costs a stat for some
// entries, so it is asked only when the name matters. The handle is taken.
template <typename Take>
void ForEachEntry(DirectoryHandle directory, const std::string& what, Take take) {
  const int directory_fd = directory.Get();
  const UniqueDir stream(::fdopendir(directory_fd));
  if (!stream) ThrowIoError(errno, what);
  directory.Release();
  for (;;) {
    errno = 0;
    const dirent* entry = ::readdir(stream.get());
    if (!entry) break;
    if (IsHiddenName(entry->d_name)) continue;
    take(entry->d_name, [&] { return KindOf(directory_fd, *entry); });
  }
  if (errno != 0) ThrowIoError(errno, what);
}

// The pieces of a system path below a folder, "." and empty ones left out.
std::vector<std::string> PiecesOf(const std::string& relative) {
  std::vector<std::string> pieces;
  for (std::size_t start = 0; start <= relative.size();) {
    std::size_t end = relative.find('/', start);
    if (end == std::string::npos) end = relative.size();
    std::string piece = relative.substr(start, end - start);
    start = end + 1;
    if (!piece.empty() && piece != ".") pieces.push_back(std::move(piece));
  }
  return pieces;
}

}  // namespace

std::string PosixFileSystem::RelativeToStart(const std::string& path) const {
  if (path.find('\0') != std::string::npos) return "";
  if (path == start_folder_) return ".";
  const bool at_root = start_folder_ == "/";
  if (!path.starts_with(start_folder_) || (!at_root && path[start_folder_.size()] != '/')) {
    return "";
  }
  return Utf8OfCoreText(std::string_view(path).substr(start_folder_.size() + (at_root ? 0 : 1)));
}

int PosixFileSystem::Locate(const std::string& path, Place& place) const {
  if (path.find('\0') != std::string::npos) return EINVAL;
  if (start_folder_.empty()) return LocateWhole(path, place);
  const std::string relative = RelativeToStart(path);
  if (relative.empty()) return EXDEV;
  if (!start_handle_) return EACCES;
  const std::size_t slash = relative.rfind('/');
  place.name = slash == std::string::npos ? relative : relative.substr(slash + 1);
  if (place.name.empty()) place.name = ".";
  if (place.name == "..") return EACCES;
  place.at = start_handle_.Get();
  place.below_start = true;
  if (slash != std::string::npos) {
    place.held = OpenDirectoryBelow(relative.substr(0, slash), start_handle_.Get());
    if (!place.held) return errno;
    place.at = place.held.Get();
  }
  return 0;
}

int PosixFileSystem::LocateWhole(const std::string& path, Place& place) const {
  place = Place();
  place.name = *OsPath(path);
  if (place.name.size() < PATH_MAX) return 0;
  // Too long for one call: the folder is opened piece by piece, and the
  // name looked up in it.
  const std::size_t slash = place.name.rfind('/');
  if (slash == std::string::npos || slash == 0) return ENAMETOOLONG;
  place.held = OpenDirectory(place.name.substr(0, slash), AT_FDCWD);
  if (!place.held) return errno;
  place.at = place.held.Get();
  place.name.erase(0, slash + 1);
  return 0;
}

int PosixFileSystem::LocateToLook(const std::string& path, Place& place) const {
  const int code = Locate(path, place);
  return code == EXDEV ? LocateWhole(path, place) : code;
}

UniqueFd PosixFileSystem::OpenRegular(const std::string& path, int flags, const std::string& what,
                                      std::int64_t* size) const {
  Place place;
  if (const int code = Locate(path, place)) ThrowPlaceError(code, what);
  // A look first, so that a device is never opened at all.
  struct stat info {};
  if (::fstatat(place.at, place.name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
    ThrowIoError(errno, what);
  }
  if (S_ISLNK(info.st_mode)) ThrowIoError(ELOOP, what, kLinkLeftAlone);
  RequireRegular(info, what);
  // Something else may take the name in between: a link is then refused by
  // the open, and a FIFO does not block it.
  UniqueFd fd(::openat(place.at, place.name.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (!fd) ThrowIoError(errno, what, errno == ELOOP ? kLinkLeftAlone : SystemErrorText(errno));
  if (::fstat(fd.Get(), &info) != 0) ThrowIoError(errno, what);
  RequireRegular(info, what);
  // The status flags are the open's own: set again without O_NONBLOCK, so
  // that reads and writes wait where a file system makes them wait.
  if (::fcntl(fd.Get(), F_SETFL, flags) != 0) ThrowIoError(errno, what);
  if (size) *size = info.st_size;
  return fd;
}

std::unique_ptr<BinaryFile> PosixFileSystem::OpenBinary(const std::string& path, OpenMode mode) {
  const bool read_only = mode == OpenMode::ReadOnly;
  const std::string what = "cannot open " + path + (read_only ? " for reading" : " for writing");
  std::int64_t size = 0;
  UniqueFd fd = OpenRegular(path, read_only ? O_RDONLY : O_RDWR, what, &size);
  auto file = std::make_unique<PosixBinaryFile>(path, std::move(fd), size);
  if (read_only) return file;
  return std::make_unique<RestoringBinaryFile>(std::move(file));
}

std::unique_ptr<TextFile> PosixFileSystem::OpenText(const std::string& path) {
  return std::make_unique<PosixTextFile>(
      path, OpenRegular(path, O_RDONLY, "cannot open " + path + " for reading"));
}

std::int64_t PosixFileSystem::GetAttributes(const std::string& path) {
  Place place;
  struct stat info {};
  if (LocateToLook(path, place) != 0) return -1;
  // Below the start folder a link shows as itself.
  const int flags = place.below_start ? AT_SYMLINK_NOFOLLOW : 0;
  if (::fstatat(place.at, place.name.c_str(), &info, flags) != 0) return -1;
  std::uint32_t bits =
      attr::kModeKnown | (static_cast<std::uint32_t>(info.st_mode & 07777) << attr::kModeShift);
  if (!(info.st_mode & S_IWUSR)) bits |= tb::attr::kReadOnly;
  if (S_ISDIR(info.st_mode)) bits |= tb::attr::kDirectory;
  if (IsHiddenName(FileNamePart(path, Separator()))) bits |= tb::attr::kHidden;
  return bits;
}

bool PosixFileSystem::SetAttributes(const std::string& path, std::uint32_t attributes) {
  Place place;
  struct stat info {};
  if (Locate(path, place) != 0 ||
      ::fstatat(place.at, place.name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
    return false;
  }
  // The mode is changed through a descriptor of the entry itself, never
  // through a link to something else.
  int open_flags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
  if (S_ISDIR(info.st_mode)) {
    open_flags |= O_DIRECTORY;
  } else if (!S_ISREG(info.st_mode)) {
    return false;
  }
  const UniqueFd entry(::openat(place.at, place.name.c_str(), open_flags));
  if (!entry || ::fstat(entry.Get(), &info) != 0) return false;
  if (!S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode)) return false;
  mode_t mode = info.st_mode & 07777;
  if (attributes & attr::kModeKnown) mode = (attributes >> attr::kModeShift) & 07777;
  if (attributes & tb::attr::kReadOnly) {
    // Bits made up by the core mean read-only for everyone; read bits keep the mode.
    if (!(attributes & attr::kModeKnown)) mode &= ~(S_IWUSR | S_IWGRP | S_IWOTH);
    mode &= ~S_IWUSR;
  } else {
    mode |= S_IWUSR;
  }
  return ::fchmod(entry.Get(), mode) == 0;
}

bool PosixFileSystem::FileExists(const std::string& path) {
  Place place;
  struct stat info {};
  return LocateToLook(path, place) == 0 && ::fstatat(place.at, place.name.c_str(), &info, 0) == 0 &&
         S_ISREG(info.st_mode);
}

void PosixFileSystem::ConfineTo(const std::string& folder) {
  rename_folder_.Release();
  start_folder_ = folder == "/" ? folder : TrimTrailingBackslash(folder, Separator());
  start_handle_ = DirectoryHandle();
  listing_trail_.Reset(-1);
  listing_root_.clear();
  listing_root_handle_ = DirectoryHandle();
  if (start_folder_.empty()) return;
  // A folder that cannot be opened leaves every path refused.
  const OsPath os_folder(start_folder_);
  if (os_folder) start_handle_ = OpenDirectory(*os_folder, AT_FDCWD);
  if (start_handle_) listing_trail_.Reset(start_handle_.Get());
}

PathKind PosixFileSystem::KindOf(const std::string& path) {
  Place place;
  struct stat info {};
  if (const int code = LocateToLook(path, place))
    return code == ENOENT ? PathKind::kMissing : PathKind::kOther;
  if (::fstatat(place.at, place.name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
    return errno == ENOENT ? PathKind::kMissing : PathKind::kOther;
  }
  return KindOfMode(info.st_mode);
}

bool PosixFileSystem::IsValidFolderName(const std::string& name) const {
  // A folder starting with "." is hidden, and no later search enters it.
  return IsBareName(name, Separator()) && name.find('\0') == std::string::npos &&
         !IsHiddenName(name);
}

bool PosixFileSystem::NameFits(const std::string& name) const {
  const OsPath os_name(name);
  return os_name && os_name->size() <= NAME_MAX;
}

RenameResult PosixFileSystem::RenameFile(const std::string& from, const std::string& to) {
  const OsPath os_from(from);
  const OsPath os_to(to);
  if (!os_from || !os_to) return RenameResult::Refused("the name holds a NUL character");
  if (from == to) {
    return FileExists(from) ? RenameResult::Done() : RenameResult::Failed(SystemErrorText(ENOENT));
  }
  // A name starting with "." would hide the file from listings and every later search.
  if (IsHiddenName(std::string_view(to).substr(FileNameStart(to, Separator())))) {
    return RenameResult::Refused("the new name would hide the file");
  }
  // A link moved into another folder would point elsewhere if it is relative:
  // only the regular file checked here is moved.
  const bool moves = DirectoryPart(from, Separator()) != DirectoryPart(to, Separator());
  struct stat checked {};
  if (moves && !LookAt(from, checked)) return RenameResult::Failed(SystemErrorText(errno));
  if (moves && !S_ISREG(checked.st_mode)) {
    return RenameResult::Refused(S_ISLNK(checked.st_mode) ? kLinkLeftAlone : kNotRegular);
  }
  HeldFolder for_this_rename(rename_ways_);
  HeldFolder& held = in_rename_run_ ? rename_folder_ : for_this_rename;
  const bool case_only = EqualsIgnoreCase(from, to);
  std::string system_from = *os_from;
  std::string system_to = *os_to;
  int base = AT_FDCWD;
  if (!start_folder_.empty()) {
    system_from = RelativeToStart(from);
    system_to = RelativeToStart(to);
    if (system_from.empty() || system_to.empty()) return RenameResult::Refused(kOutsideStart);
    if (!start_handle_) return RenameResult::Refused(kStartUnreachable);
    base = start_handle_.Get();
  }
  if (const int code = RenameNoReplace(system_from, system_to, case_only, held, base)) {
    if (code == EEXIST) return RenameResult::Taken();
    if (code == ENOTDIR || code == ELOOP) return RenameResult::Refused(kLinkOnTheWay);
    return RenameResult::Failed(SystemErrorText(code));
  }
  // Something swapped in between the check and the move (a link, say) goes
  // back where it was, and the file counts as not moved.
  struct stat moved {};
  if (moves &&
      (!LookAt(to, moved) || moved.st_dev != checked.st_dev || moved.st_ino != checked.st_ino)) {
    HeldFolder back(rename_ways_);
    RenameNoReplace(system_to, system_from, false, back, base);
    return RenameResult::Refused(kNoLongerFound);
  }
  return RenameResult::Done();
}

// Asked as the effective user, as a rename is made: root passes every
// permission, but not a read-only mount.
std::string PosixFileSystem::WhyFolderUnwritable(const std::string& dir) {
  Place place;
  if (LocateToLook(TrimTrailingBackslash(dir, Separator()), place) != 0) return "";
  if (::faccessat(place.at, place.name.c_str(), W_OK, AT_EACCESS) == 0 || errno == ENOENT) {
    return "";
  }
  return SystemErrorText(errno);
}

bool PosixFileSystem::LookAt(const std::string& path, struct stat& info) const {
  Place place;
  return LocateToLook(path, place) == 0 &&
         ::fstatat(place.at, place.name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0;
}

bool PosixFileSystem::IsSameFile(const std::string& a, const std::string& b) {
  Place place_a;
  Place place_b;
  return LocateToLook(a, place_a) == 0 && LocateToLook(b, place_b) == 0 &&
         IsSameEntry(place_a.at, place_a.name.c_str(), place_b.at, place_b.name.c_str());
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
  if (!start_folder_.empty()) {
    // Each folder made and entered from the one before, so none is a link.
    const std::string relative = RelativeToStart(trimmed);
    if (relative.empty() || !start_handle_) return;
    DirectoryHandle current(::openat(start_handle_.Get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    for (std::size_t start = 0; current && start < relative.size();) {
      std::size_t end = relative.find('/', start);
      if (end == std::string::npos) end = relative.size();
      const std::string piece = relative.substr(start, end - start);
      start = end + 1;
      if (piece == "..") return;
      if (piece.empty() || piece == ".") continue;
      ::mkdirat(current.Get(), piece.c_str(), 0777);
      current = DirectoryHandle(
          ::openat(current.Get(), piece.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    }
    return;
  }
  const OsPath os_dir(trimmed);
  if (!os_dir) return;
  for (std::size_t slash = os_dir->find('/', 1); slash != std::string::npos;
       slash = os_dir->find('/', slash + 1)) {
    ::mkdir(os_dir->substr(0, slash).c_str(), 0777);
  }
  ::mkdir(os_dir->c_str(), 0777);
}

bool PosixFileSystem::RemoveEmptyDirectory(const std::string& dir) {
  Place place;
  return Locate(TrimTrailingBackslash(dir, Separator()), place) == 0 &&
         ::unlinkat(place.at, place.name.c_str(), AT_REMOVEDIR) == 0;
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

std::string PosixFileSystem::FolderPath(const std::string& dir) {
  const std::string what = "cannot enter directory " + dir;
  const std::string os_dir = RequireOsPath(dir, what);
  if (char* resolved = ::realpath(os_dir.c_str(), nullptr)) {
    std::string path(resolved);
    std::free(resolved);
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) ThrowIoError(errno, what);
    if (!S_ISDIR(info.st_mode)) ThrowIoError(ENOTDIR, what);
    return CoreTextOfUtf8(path);
  }
  if (errno != ENAMETOOLONG) ThrowIoError(errno, what);
  std::string path = "/";
  const std::string absolute = AbsolutePath(dir);
  std::vector<std::string> pieces = PiecesOf(*OsPath(absolute));
  std::vector<std::string> kept;
  for (std::string& piece : pieces) {
    if (piece != "..") {
      kept.push_back(std::move(piece));
    } else if (!kept.empty()) {
      kept.pop_back();
    }
  }
  for (const std::string& piece : kept) path += (path == "/" ? "" : "/") + piece;
  if (!OpenDirectory(path, AT_FDCWD)) ThrowIoError(errno, what);
  return CoreTextOfUtf8(path);
}

int PosixFileSystem::MoveTrailTo(const std::string& relative) {
  const std::vector<std::string> target = PiecesOf(relative);
  if (std::find(target.begin(), target.end(), "..") != target.end()) return EACCES;
  std::size_t shared = 0;
  while (shared < target.size() && shared < listing_trail_.Depth() &&
         listing_trail_.NameAt(shared) == target[shared]) {
    ++shared;
  }
  int code = 0;
  while (code == 0 && listing_trail_.Depth() > shared) code = listing_trail_.Leave();
  if (code != 0) {
    // The trail went back to its root: walk down afresh.
    shared = 0;
    code = 0;
  }
  for (std::size_t level = shared; code == 0 && level < target.size(); ++level) {
    code = listing_trail_.Enter(target[level]);
  }
  return code;
}

DirectoryHandle PosixFileSystem::OpenToList(const std::string& folder, const std::string& what) {
  if (folder.find('\0') != std::string::npos) ThrowPlaceError(EINVAL, what);
  const std::string trimmed = folder == "/" ? folder : TrimTrailingBackslash(folder, Separator());
  std::string relative;
  if (!start_folder_.empty()) {
    relative = RelativeToStart(trimmed);
    if (relative.empty()) ThrowPlaceError(EXDEV, what);
    if (!start_handle_) ThrowPlaceError(EACCES, what);
  } else {
    // Unconfined, the trail's root is the first folder of a walk; a folder
    // outside it starts another.
    const std::string os_folder = *OsPath(trimmed);
    const bool below = !listing_root_.empty() &&
                       (os_folder == listing_root_ ||
                        (os_folder.starts_with(listing_root_) &&
                         (listing_root_ == "/" || os_folder[listing_root_.size()] == '/')));
    if (below && os_folder.find("/..") == std::string::npos && RootIsStillThere()) {
      relative = os_folder.substr(std::min(os_folder.size(), listing_root_.size() + 1));
    } else {
      listing_trail_.Reset(-1);
      listing_root_.clear();
      listing_root_handle_ = OpenDirectory(os_folder, AT_FDCWD);
      if (!listing_root_handle_) ThrowIoError(errno, what);
      listing_root_ = os_folder;
      listing_trail_.Reset(listing_root_handle_.Get());
    }
  }
  if (const int code = MoveTrailTo(relative)) ThrowPlaceError(code, what);
  DirectoryHandle handle(
      ::openat(listing_trail_.Current(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!handle) ThrowIoError(errno, what);
  return handle;
}

bool PosixFileSystem::RootIsStillThere() const {
  struct stat held {};
  struct stat named {};
  return ::fstat(listing_root_handle_.Get(), &held) == 0 &&
         ::stat(listing_root_.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
         held.st_ino == named.st_ino;
}

FolderListing PosixFileSystem::ListFiles(const std::string& folder, const std::string& mask) {
  const std::string what = "cannot read directory " + folder;
  FolderListing listing;
  ForEachEntry(OpenToList(folder, what), what, [&](const char* system_name, auto kind_of) {
    // Only a name the rules can spell is worked on; a marker in it would
    // read as an escape.
    auto name = Windows1252FromUtf8(system_name);
    if (!name || HasPathEscape(*name)) {
      const std::string shown = CoreTextOfUtf8(system_name);
      if (MaskMatches(mask, shown) && kind_of() == EntryKind::kFile) {
        listing.outsideCodePage.push_back(shown);
      }
    } else if (!NameBeforeTemporary(*name).empty() && kind_of() == EntryKind::kFile) {
      listing.temporaries.push_back(std::move(*name));
    } else if (MaskMatches(mask, *name) && kind_of() == EntryKind::kFile) {
      listing.files.push_back(std::move(*name));
    }
  });
  // The system's order is an accident of the file system's history; a
  // batch, and the preview of one, meets the files in a rule's order.
  SortAsListed(listing.files);
  SortAsListed(listing.temporaries);
  SortAsListed(listing.outsideCodePage);
  return listing;
}

std::vector<std::string> PosixFileSystem::ListSubfolders(const std::string& folder) {
  const std::string what = "cannot read directory " + folder;
  std::vector<std::string> names;
  // A folder needs no Windows-1252 name: its files are searched all the same.
  ForEachEntry(OpenToList(folder, what), what, [&](const char* system_name, auto kind_of) {
    if (kind_of() == EntryKind::kDirectory) names.push_back(CoreTextOfUtf8(system_name));
  });
  SortAsListed(names);
  return names;
}

std::vector<std::string> PosixFileSystem::PutBackTemporaries(const std::string& folder) {
  // This folder's lock may be the one a run of renames holds.
  rename_folder_.Release();
  const std::string what = "cannot read directory " + folder;
  DirectoryHandle handle = OpenToList(folder, what);
  const FolderLock lock(handle.Get());
  // Listed again under the lock: a copy of the program that was inside a
  // change of case here has finished it.
  std::vector<std::string> temporaries;
  ForEachEntry(DirectoryHandle(::dup(handle.Get())), what,
               [&](const char* system_name, auto kind_of) {
                 auto name = Windows1252FromUtf8(system_name);
                 if (name && !HasPathEscape(*name) && !NameBeforeTemporary(*name).empty() &&
                     kind_of() == EntryKind::kFile) {
                   temporaries.push_back(std::move(*name));
                 }
               });
  SortAsListed(temporaries);
  std::vector<std::string> restored;
  RenameWays ways;
  for (const std::string& temporary : temporaries) {
    std::string name = NameBeforeTemporary(temporary);
    const OsPath os_temporary(temporary);
    const OsPath os_name(name);
    if (MoveNoReplace(handle.Get(), os_temporary->c_str(), handle.Get(), os_name->c_str(), ways) ==
        0) {
      restored.push_back(std::move(name));
    }
  }
  return restored;
}

std::string PosixFileSystem::AbsolutePath(const std::string& path) {
  if (!path.empty() && path[0] == '/') return path;
  std::string buffer;
  if (const int code = ReadWorkingDirectory(buffer)) {
    ThrowIoError(code, "cannot read the current directory");
  }
  std::string directory = CoreTextOfUtf8(buffer);
  if (directory.back() != '/') directory += '/';
  return directory + path;
}

}  // namespace posix
}  // namespace tb
