#include "platform/posix/posix_file_rename.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "core/temporary_name.h"
#include "platform/posix/unique_dir.h"

namespace tb::posix {
namespace {

volatile sig_atomic_t deferred_signal = 0;

void Defer(int signal) {
  deferred_signal = signal;
}

// TERM, HUP and INT are held back while the object lives and delivered when
// it goes, so that the program ends between two renames, never inside one.
// A handler rather than a blocked mask: another thread of the process (a
// toolkit's) would otherwise take the signal and end the program at once.
class DeferredSignals {
 public:
  DeferredSignals() {
    deferred_signal = 0;
    struct sigaction defer {};
    defer.sa_handler = Defer;
    sigemptyset(&defer.sa_mask);
    defer.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < kSignals.size(); ++i) ::sigaction(kSignals[i], &defer, &saved_[i]);
  }
  ~DeferredSignals() {
    for (std::size_t i = 0; i < kSignals.size(); ++i) ::sigaction(kSignals[i], &saved_[i], nullptr);
    if (deferred_signal != 0) ::raise(deferred_signal);
  }
  DeferredSignals(const DeferredSignals&) = delete;
  DeferredSignals& operator=(const DeferredSignals&) = delete;

 private:
  static constexpr std::array<int, 3> kSignals = {SIGTERM, SIGHUP, SIGINT};
  std::array<struct sigaction, 3> saved_{};
};

// A path's folder and name, both in the path's own storage; "." for a bare
// name.
struct PathParts {
  std::string_view folder;
  const char* name;
};

PathParts PartsOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {".", path.c_str()};
  return {std::string_view(path).substr(0, slash == 0 ? 1 : slash), path.c_str() + slash + 1};
}

// Whether the folder of path (relative to directory_fd) lists its name
// spelled exactly so; true when the folder cannot be read.
bool IsListed(int directory_fd, const std::string& path) {
  const auto [folder, name] = PartsOf(path);
  DirectoryHandle handle = OpenDirectory(std::string(folder), directory_fd);
  if (!handle) return true;
  const UniqueDir entries(::fdopendir(handle.Get()));
  if (!entries) return true;
  handle.Release();
  while (const dirent* entry = ::readdir(entries.get())) {
    if (std::strcmp(name, entry->d_name) == 0) return true;
  }
  return false;
}

DirectoryHandle OpenFolderOf(const std::string& folder, int base) {
  return base == AT_FDCWD ? OpenDirectory(folder, AT_FDCWD) : OpenDirectoryBelow(folder, base);
}

}  // namespace

int HeldFolder::Hold(std::string_view folder, int base) {
  if (handle_ && folder == folder_ && base == base_) return handle_.Get();
  Release();
  folder_ = folder;
  base_ = base;
  handle_ = OpenFolderOf(folder_, base);
  if (!handle_) return -1;
  lock_.emplace(handle_.Get());
  ways_ = &table_.Of(handle_.Get());
  return handle_.Get();
}

void HeldFolder::Release() {
  lock_.reset();
  handle_ = DirectoryHandle();
  ways_ = nullptr;
}

int RenameNoReplace(const std::string& from, const std::string& to, bool case_only,
                    HeldFolder& held, int base) {
  const PathParts source = PartsOf(from);
  const PathParts target = PartsOf(to);
  const int to_fd = held.Hold(target.folder, base);
  if (to_fd < 0) return errno;
  DirectoryHandle other_dir;
  if (source.folder != target.folder) {
    other_dir = OpenFolderOf(std::string(source.folder), base);
    if (!other_dir) return errno;
  }
  const int from_fd = other_dir ? other_dir.Get() : to_fd;
  RenameWays& ways = held.Ways();
  const int code = MoveNoReplace(from_fd, source.name, to_fd, target.name, ways);
  if (code != EEXIST || !case_only) return code;
  // A case change on a case-insensitive mount finds the source as its target.
  if (!IsSameEntry(from_fd, source.name, to_fd, target.name)) return code;
  return MoveChangingCase(from_fd, source.name, to_fd, target.name, ways);
}

int MoveNoReplace(int from_dir, const char* from, int to_dir, const char* to, RenameWays& ways) {
  if (!ways.no_replace_flag) return MoveNoReplaceWithoutFlag(from_dir, from, to_dir, to, ways);
  if (::renameat2(from_dir, from, to_dir, to, RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  const int code = MoveNoReplaceWithoutFlag(from_dir, from, to_dir, to, ways);
  // EINVAL also stands for a name this file system cannot hold; once the
  // same name went through without the flag, the flag itself was refused.
  if (code == 0) ways.no_replace_flag = false;
  return code;
}

int MoveNoReplaceWithoutFlag(int from_dir, const char* from, int to_dir, const char* to,
                             RenameWays& ways) {
  if (!ways.hard_links) return MoveOntoClaim(from_dir, from, to_dir, to);
  if (::linkat(from_dir, from, to_dir, to, 0) == 0) {
    if (::unlinkat(from_dir, from, 0) == 0) return 0;
    const int code = errno;
    ::unlinkat(to_dir, to, 0);
    return code;
  }
  const int link_code = errno;
  if (link_code == EMLINK) return MoveOntoClaim(from_dir, from, to_dir, to);
  if (link_code != EPERM && link_code != EOPNOTSUPP && link_code != ENOSYS) return link_code;
  const int code = MoveOntoClaim(from_dir, from, to_dir, to);
  // EPERM also stands for a file that may not be linked (an immutable one,
  // which no rename moves either): the links are missing only once the same
  // file moved without one.
  if (code == 0) ways.hard_links = false;
  return code;
}

int MoveOntoClaim(int from_dir, const char* from, int to_dir, const char* to) {
  const int claim =
      ::openat(to_dir, to, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (claim < 0) return errno;
  ::close(claim);
  if (::renameat(from_dir, from, to_dir, to) == 0) return 0;
  const int code = errno;
  ::unlinkat(to_dir, to, 0);
  return code;
}

bool IsSameEntry(int from_dir, const char* from, int to_dir, const char* to) {
  struct stat source {
  }, target{};
  if (::fstatat(from_dir, from, &source, AT_SYMLINK_NOFOLLOW) != 0 ||
      ::fstatat(to_dir, to, &target, AT_SYMLINK_NOFOLLOW) != 0) {
    return false;
  }
  if (source.st_dev == target.st_dev && source.st_ino == target.st_ino) return true;
  return !IsListed(to_dir, to);
}

int MoveChangingCase(int from_dir, const char* from, int to_dir, const char* to, RenameWays& ways) {
  const std::string temporary = TemporaryName(from);
  const DeferredSignals hold_back;
  if (const int code = MoveNoReplace(from_dir, from, from_dir, temporary.c_str(), ways)) {
    return code;
  }
  if (const int code = MoveNoReplace(from_dir, temporary.c_str(), to_dir, to, ways)) {
    MoveNoReplace(from_dir, temporary.c_str(), from_dir, from, ways);
    return code;
  }
  return 0;
}

std::string TemporaryName(const std::string& name) {
  return tb::TemporaryName(name, static_cast<unsigned long>(::getpid()));
}

std::string NameBeforeTemporary(const std::string& name) {
  // A name starting with "." is hidden, never one of ours.
  return name.starts_with('.') ? "" : tb::NameBeforeTemporary(name);
}

}  // namespace tb::posix
