#include "platform/posix/posix_text_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/posix/posix_file_errors.h"

namespace tb::posix {
namespace {

constexpr char kCarriageReturn = 13;
constexpr char kLineFeed = 10;
constexpr char kEndOfFile = 26;
constexpr std::size_t kChunkSize = 64 * 1024;

}  // namespace

PosixTextFile::PosixTextFile(const std::string& path, const std::string& os_path) : path_(path) {
  fd_ = ::open(os_path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) ThrowIoError(errno, "cannot open " + path + " for reading");
}

PosixTextFile::~PosixTextFile() {
  if (fd_ >= 0) ::close(fd_);
}

void PosixTextFile::RequireOpen(const std::string& what) const {
  if (fd_ < 0) ThrowIoError(EBADF, "cannot " + what + " " + path_, "the file is closed");
}

int PosixTextFile::Peek() {
  if (next_ == buffer_.size()) {
    buffer_.resize(kChunkSize);
    ssize_t got;
    do {
      got = ::read(fd_, buffer_.data(), kChunkSize);
    } while (got < 0 && errno == EINTR);
    if (got < 0) {
      buffer_.clear();
      next_ = 0;
      ThrowIoError(errno, "cannot read " + path_);
    }
    buffer_.resize(static_cast<std::size_t>(got));
    next_ = 0;
    if (got == 0) return -1;
  }
  return static_cast<unsigned char>(buffer_[next_]);
}

bool PosixTextFile::Eof() {
  RequireOpen("read");
  const int next = Peek();
  return next < 0 || next == kEndOfFile;
}

std::string PosixTextFile::ReadLine() {
  RequireOpen("read");
  std::string line;
  for (int next = Peek(); next >= 0 && next != kEndOfFile; next = Peek()) {
    ++next_;
    if (next == kCarriageReturn) {
      if (Peek() == kLineFeed) ++next_;
      break;
    }
    line += static_cast<char>(next);
  }
  return line;
}

void PosixTextFile::Close() {
  RequireOpen("close");
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) ThrowIoError(errno, "cannot close " + path_);
}

}  // namespace tb::posix
