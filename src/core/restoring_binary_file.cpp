/*
 * Passes each call to the wrapped file and tracks the position itself, so that a write can first
 * read what it overwrites and put that back when the write throws.
 */
#include "core/restoring_binary_file.h"

#include <algorithm>

namespace tb {

void RestoringBinaryFile::Seek(std::int64_t offset) {
  below_->Seek(offset);
  position_ = offset;
}

std::string RestoringBinaryFile::ReadBytes(std::size_t count) {
  std::string bytes = below_->ReadBytes(count);
  position_ += static_cast<std::int64_t>(count);
  return bytes;
}

void RestoringBinaryFile::WriteBytes(const std::string& bytes) {
  const std::int64_t start = position_;
  const std::int64_t size = below_->Size();
  const std::int64_t replacedEnd = std::min(size, start + static_cast<std::int64_t>(bytes.size()));
  std::string replaced;
  // Say size 100, position 90, 20 bytes: bytes 90 to 99 are kept, and since the read moved the
  // position, it is set back to the start.
  if (replacedEnd > start) {
    replaced = below_->ReadBytes(static_cast<std::size_t>(replacedEnd - start));
    below_->Seek(start);
  }
  try {
    below_->WriteBytes(bytes);
  } catch (...) {
    try {
      // Truncating at the old size drops whatever the failed write appended.
      below_->Seek(size);
      below_->Truncate();
      below_->Seek(start);
      below_->WriteBytes(replaced);
      below_->Seek(start);
    } catch (...) {
    }
    throw;
  }
  position_ = start + static_cast<std::int64_t>(bytes.size());
}

}  // namespace tb
