/*
 * Implements the core's binary file on a POSIX descriptor. It keeps its own position, so each read
 * and write goes through pread/pwrite at an explicit offset. Each operation first checks that the
 * descriptor is open and reports failures as IoError naming the path. The size seen at open is
 * cached until the first write or cut, after which fstat answers.
 */
#include "platform/posix/posix_binary_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/posix/posix_file_errors.h"

namespace tb::posix {

void PosixBinaryFile::RequireOpen(const std::string& what) const {
  if (!fd_) ThrowIoError(EBADF, "cannot " + what + " " + path_, "the file is closed");
}

std::int64_t PosixBinaryFile::Size() {
  RequireOpen("get the size of");
  // The size given to the constructor, still valid because nothing has been written or cut yet.
  if (known_size_) return *known_size_;
  struct stat info {};
  if (::fstat(fd_.Get(), &info) != 0) ThrowIoError(errno, "cannot get the size of " + path_);
  return info.st_size;
}

std::int64_t PosixBinaryFile::LinkCount() {
  RequireOpen("count the names of");
  struct stat info {};
  if (::fstat(fd_.Get(), &info) != 0) ThrowIoError(errno, "cannot count the names of " + path_);
  return static_cast<std::int64_t>(info.st_nlink);
}

void PosixBinaryFile::Seek(std::int64_t offset) {
  RequireOpen("seek in");
  // Seeking past the end is allowed; only negative offsets fail.
  if (offset < 0) {
    ThrowIoError(EINVAL, "cannot seek to " + std::to_string(offset) + " in " + path_,
                 "before the start of the file");
  }
  position_ = offset;
}

std::string PosixBinaryFile::ReadBytes(std::size_t count) {
  RequireOpen("read from");
  std::string bytes(count, '\0');
  std::size_t done = 0;
  while (done < count) {
    // pread may return fewer bytes than asked, so the loop continues from done; interrupted calls
    // are retried.
    const ssize_t got = ::pread(fd_.Get(), bytes.data() + done, count - done, position_ + done);
    if (got < 0 && errno == EINTR) continue;
    // A zero-byte read before count bytes arrive means end of file and is reported as ENODATA; the
    // position stays where it was.
    if (got <= 0) {
      const int code = got < 0 ? errno : ENODATA;
      const std::string what = "cannot read " + std::to_string(count) + " bytes at offset " +
                               std::to_string(position_) + " of " + path_;
      if (got < 0) ThrowIoError(code, what);
      ThrowIoError(code, what, "end of file");
    }
    done += static_cast<std::size_t>(got);
  }
  // The position moves only after the whole count has been read.
  position_ += static_cast<std::int64_t>(count);
  return bytes;
}

void PosixBinaryFile::WriteBytes(const std::string& bytes) {
  RequireOpen("write to");
  // Cleared before writing, so a write that fails partway leaves no stale cached size.
  known_size_.reset();
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t put =
        ::pwrite(fd_.Get(), bytes.data() + done, bytes.size() - done, position_ + done);
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) {
      ThrowIoError(errno, "cannot write " + std::to_string(bytes.size()) + " bytes at offset " +
                              std::to_string(position_) + " of " + path_);
    }
    done += static_cast<std::size_t>(put);
  }
  position_ += static_cast<std::int64_t>(bytes.size());
}

void PosixBinaryFile::Truncate() {
  RequireOpen("cut");
  known_size_.reset();
  // Cuts at the current position, so Seek followed by Truncate sets the length; the position
  // itself is unchanged.
  if (::ftruncate(fd_.Get(), position_) != 0) {
    ThrowIoError(errno, "cannot cut " + path_ + " at offset " + std::to_string(position_));
  }
}

void PosixBinaryFile::Close() {
  RequireOpen("close");
  // A nonzero code from closing the descriptor is raised as an IoError.
  if (const int code = fd_.Close()) ThrowIoError(code, "cannot close " + path_);
}

}  // namespace tb::posix
