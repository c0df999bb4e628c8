#pragma once

#include <optional>
#include <string>
#include <utility>

#include "core/file_system.h"
#include "platform/posix/unique_fd.h"

namespace tb::posix {

// A binary file on an open descriptor, positioned by pread/pwrite.
class PosixBinaryFile : public BinaryFile {
 public:
  // path is the core's name, used in messages; fd is the file, open; size
  // is what the open has just seen, which Size() gives without asking again
  // until the file is first written or cut.
  PosixBinaryFile(std::string path, UniqueFd fd, std::int64_t size)
      : path_(std::move(path)), fd_(std::move(fd)), known_size_(size) {}

  std::int64_t Size() override;
  void Seek(std::int64_t offset) override;
  std::string ReadBytes(std::size_t count) override;
  void WriteBytes(const std::string& bytes) override;
  void Truncate() override;
  void Close() override;
  std::int64_t LinkCount() override;

 private:
  void RequireOpen(const std::string& what) const;

  std::string path_;
  UniqueFd fd_;
  std::int64_t position_ = 0;
  std::optional<std::int64_t> known_size_;
};

}  // namespace tb::posix
