#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace tb {

// The one text-line rule of every TextFile, over the chunks a platform
// reads: CR ends a line and takes an LF right after it along, LF alone is an
// ordinary character, Ctrl-Z ends the file.
class LineReader {
 public:
  // Returns the next bytes of the file, empty at its end. A failure raises;
  // the reader then asks again on the next call, having lost nothing.
  using ReadChunk = std::function<std::string()>;

  explicit LineReader(ReadChunk read_chunk) : read_chunk_(std::move(read_chunk)) {}

  bool Eof() { return !Peek(); }
  // The next line without its end; empty at the end of the file.
  std::string ReadLine();

 private:
  // True when a byte of the text is ready at next_; reads chunks as needed.
  bool Peek();

  ReadChunk read_chunk_;
  std::string chunk_;
  std::size_t next_ = 0;
  bool ended_ = false;
  // The line read so far, kept when a read fails halfway.
  std::string line_;
};

}  // namespace tb
