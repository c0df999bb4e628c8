/*
 * Writes a whole file through a synced temporary beside it, which is then renamed over the target
 * before the folder is flushed. It also holds an exclusive flock lock. Each failure becomes a
 * runtime_error carrying the text for errno.
 */
#include "platform/posix/reg_atomic_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

#include "platform/posix/posix_file_errors.h"

namespace tb::posix {
namespace {

[[noreturn]] void Fail(const std::string& what, const std::string& path) {
  // errno is read first, before building the message can change it.
  const std::string reason = SystemErrorText(errno);
  throw std::runtime_error("cannot " + what + " " + path + ": " + reason);
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  // For example, "a.reg" gives ".", "/x" gives "/" and "/a/b" gives "/a".
  return slash == 0 ? "/" : path.substr(0, slash);
}

void WriteAll(int fd, const std::string& bytes, const std::string& path) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t written = write(fd, bytes.data() + done, bytes.size() - done);
    if (written < 0) {
      if (errno == EINTR) continue;
      Fail("write", path);
    }
    // write may take fewer bytes than asked, so the loop goes on from where it stopped.
    done += static_cast<std::size_t>(written);
  }
}

}  // namespace

std::string WriteSyncedTemporary(const std::string& target, const std::string& bytes) {
  const std::string temporary = target + ".tmp";
  const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) Fail("create", temporary);
  // The new file keeps the permissions the user gave the old one.
  struct stat old_file {};
  // stat follows a link to get the target's mode; when there is no target, the file stays 0600.
  if (stat(target.c_str(), &old_file) == 0) fchmod(fd, old_file.st_mode & 07777);
  try {
    WriteAll(fd, bytes, temporary);
    if (fsync(fd) != 0) Fail("flush", temporary);
  } catch (...) {
    close(fd);
    // The half-written temporary is removed, so only the error remains.
    unlink(temporary.c_str());
    throw;
  }
  if (close(fd) != 0) Fail("close", temporary);
  return temporary;
}

void CommitTemporary(const std::string& temporary, const std::string& target) {
  if (rename(temporary.c_str(), target.c_str()) != 0) {
    // errno is kept across unlink so that the message tells why the rename failed.
    const int error = errno;
    unlink(temporary.c_str());
    errno = error;
    Fail("replace", target);
  }
  const std::string folder = FolderOf(target);
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) Fail("open folder", folder);
  // Flushing the folder makes the rename itself survive a crash.
  const int synced = fsync(fd);
  close(fd);
  if (synced != 0) Fail("flush folder", folder);
}

void ReplaceFileAtomically(const std::string& target, const std::string& bytes) {
  CommitTemporary(WriteSyncedTemporary(target, bytes), target);
}

ProcessLock::ProcessLock(const std::string& lock_path)
    : fd_(open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
  if (fd_ < 0) Fail("open lock file", lock_path);
  // flock waits until any other holder lets go; a signal only interrupts the wait, which is then
  // resumed.
  while (flock(fd_, LOCK_EX) != 0) {
    if (errno != EINTR) {
      const int error = errno;
      close(fd_);
      errno = error;
      Fail("lock", lock_path);
    }
  }
}

ProcessLock::~ProcessLock() {
  close(fd_);
}

}  // namespace tb::posix
