#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/file_system.h"
#include "mp3/id3v1_record.h"

namespace tb {

// One open file as far as its ID3v1 record goes: the last 128 bytes are read
// on opening; a record is written with one write of all 128 bytes, which the
// file layer takes back when it fails (a full disk), so a failed write
// leaves the old bytes. Every failure raises IoError, also a file shorter
// than a tag.
class Id3v1File {
 public:
  Id3v1File(FileSystem& files, const std::string& path, OpenMode mode);

  // Whether the last 128 bytes begin with the marker.
  bool HasTag() const { return last_.HasMarker(); }
  // The last 128 bytes as they were read or last written.
  const Id3v1Record& LastRecord() const { return last_; }

  // Over the tag when the file has one, appended otherwise.
  void Write(const Id3v1Record& record);
  // Cuts the tag off the end; a file without one stays as it is.
  void CutTag();
  void Close() { file_->Close(); }

 private:
  std::unique_ptr<BinaryFile> file_;
  std::int64_t size_;
  Id3v1Record last_;
};

}  // namespace tb
