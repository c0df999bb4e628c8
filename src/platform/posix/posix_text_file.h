#pragma once

#include <string>

#include "core/file_system.h"

namespace tb::posix {

// A text file read through a buffer: CR ends a line and takes a following
// LF with it, LF alone is an ordinary character, Ctrl-Z ends the file.
class PosixTextFile : public TextFile {
 public:
  // path is the core's name, used in messages; os_path is what is opened.
  PosixTextFile(const std::string& path, const std::string& os_path);
  ~PosixTextFile() override;
  PosixTextFile(const PosixTextFile&) = delete;
  PosixTextFile& operator=(const PosixTextFile&) = delete;

  bool Eof() override;
  std::string ReadLine() override;
  void Close() override;

 private:
  // The next byte without taking it, or -1 at the end of the data.
  int Peek();
  void RequireOpen(const std::string& what) const;

  std::string path_;
  int fd_ = -1;
  std::string buffer_;
  std::size_t next_ = 0;
};

}  // namespace tb::posix
