#pragma once

#include <memory>

#include "core/file_system.h"

namespace tb {

// A file open for writing whose write that fails (a full disk, a quota) is
// taken back before its error passes on: the file keeps its old size and the
// bytes the write was to replace, never half a tag. Should taking it back
// fail as well, the write's own error still passes on.
class RestoringBinaryFile : public BinaryFile {
 public:
  explicit RestoringBinaryFile(std::unique_ptr<BinaryFile> below) : below_(std::move(below)) {}

  std::int64_t Size() override { return below_->Size(); }
  void Seek(std::int64_t offset) override;
  std::string ReadBytes(std::size_t count) override;
  void WriteBytes(const std::string& bytes) override;
  void Truncate() override { below_->Truncate(); }
  void Close() override { below_->Close(); }
  std::int64_t LinkCount() override { return below_->LinkCount(); }

 private:
  std::unique_ptr<BinaryFile> below_;
  std::int64_t position_ = 0;
};

}  // namespace tb
