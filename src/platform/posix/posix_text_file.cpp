/*
 * Reads an open descriptor on demand. The LineReader pulls 64 KiB chunks through ReadChunk and
 * hands out lines, and each public call first checks that the file is still open.
 */
#include "platform/posix/posix_text_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/posix/posix_file_errors.h"

namespace tb::posix {
namespace {

constexpr std::size_t kChunkSize = 64 * 1024;

}  // namespace

PosixTextFile::PosixTextFile(std::string path, UniqueFd fd)
    : path_(std::move(path)), fd_(std::move(fd)), lines_([this] { return ReadChunk(); }) {}

void PosixTextFile::RequireOpen(const std::string& what) const {
  if (!fd_) ThrowIoError(EBADF, "cannot " + what + " " + path_, "the file is closed");
}

std::string PosixTextFile::ReadChunk() {
  std::string chunk(kChunkSize, '\0');
  ssize_t got;
  do {
    got = ::read(fd_.Get(), chunk.data(), kChunkSize);
  } while (got < 0 && errno == EINTR);
  if (got < 0) ThrowIoError(errno, "cannot read " + path_);
  // A read of zero bytes at the end of the file leaves an empty chunk.
  chunk.resize(static_cast<std::size_t>(got));
  return chunk;
}

bool PosixTextFile::Eof() {
  RequireOpen("read");
  return lines_.Eof();
}

std::string PosixTextFile::ReadLine() {
  RequireOpen("read");
  return lines_.ReadLine();
}

void PosixTextFile::Close() {
  RequireOpen("close");
  if (const int code = fd_.Close()) ThrowIoError(code, "cannot close " + path_);
}

}  // namespace tb::posix
