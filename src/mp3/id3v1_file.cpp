#include "mp3/id3v1_file.h"

#include "mp3/file_too_short.h"

namespace tb {
namespace {

constexpr auto kTagSize = static_cast<std::int64_t>(Id3v1Record::kSize);

}  // namespace

Id3v1File::Id3v1File(FileSystem& files, const std::string& path, OpenMode mode)
    : file_(files.OpenBinary(path, mode)), size_(file_->Size()) {
  if (size_ < kTagSize) throw FileTooShort(size_);
  file_->Seek(size_ - kTagSize);
  last_ = Id3v1Record(file_->ReadBytes(Id3v1Record::kSize));
}

void Id3v1File::Write(const Id3v1Record& record) {
  const bool append = !HasTag();
  file_->Seek(append ? size_ : size_ - kTagSize);
  file_->WriteBytes(record.Bytes());
  if (append) size_ += kTagSize;
  last_ = record;
}

void Id3v1File::CutTag() {
  if (!HasTag()) return;
  file_->Seek(size_ - kTagSize);
  file_->Truncate();
  size_ -= kTagSize;
  // What now ends the file is not known without reading it; a second cut
  // per run is not wanted anyway.
  last_ = Id3v1Record(std::string());
}

}  // namespace tb
