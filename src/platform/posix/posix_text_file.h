#pragma once

#include <string>
#include <utility>

#include "core/file_system.h"
#include "core/line_reader.h"
#include "platform/posix/unique_fd.h"

namespace tb::posix {

// A text file read in chunks, split into lines by the core's LineReader.
class PosixTextFile : public TextFile {
 public:
  // path is the core's name, used in messages; fd is the file, open.
  PosixTextFile(std::string path, UniqueFd fd);
  // The line reader calls back into this object.
  PosixTextFile(const PosixTextFile&) = delete;
  PosixTextFile& operator=(const PosixTextFile&) = delete;

  bool Eof() override;
  std::string ReadLine() override;
  void Close() override;

 private:
  // The next bytes of the file, empty at its end.
  std::string ReadChunk();
  void RequireOpen(const std::string& what) const;

  std::string path_;
  UniqueFd fd_;
  LineReader lines_;
};

}  // namespace tb::posix
