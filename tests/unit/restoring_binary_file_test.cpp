/*
 * Checks that RestoringBinaryFile puts the file back as it was when a write fails partway.
 * SmallDiskFile writes into a string the test owns. It stores each byte up to its capacity, then
 * throws IoError, so the failure comes after some bytes have already changed. After a failure the
 * string must match its starting content exactly, length included. The restorer must therefore
 * undo both overwritten bytes and growth.
 */
#include "core/restoring_binary_file.h"

#include <gtest/gtest.h>

#include "core/io_error.h"

namespace tb {
namespace {

// A file on a disk that holds capacity bytes: a write puts down what fits,
// then fails, as a full disk does.
class SmallDiskFile : public BinaryFile {
 public:
  SmallDiskFile(std::string& bytes, std::size_t capacity) : bytes_(bytes), capacity_(capacity) {}
  std::int64_t Size() override { return static_cast<std::int64_t>(bytes_.size()); }
  void Seek(std::int64_t offset) override { position_ = static_cast<std::size_t>(offset); }
  std::string ReadBytes(std::size_t count) override {
    std::string read = bytes_.substr(position_, count);
    position_ += count;
    return read;
  }
  void WriteBytes(const std::string& bytes) override {
    for (char c : bytes) {
      if (position_ >= capacity_) throw IoError(28, "cannot write: No space left on device");
      if (position_ >= bytes_.size()) bytes_.resize(position_ + 1);
      bytes_[position_++] = c;
    }
  }
  // Cuts the string at the current position.
  void Truncate() override { bytes_.resize(position_); }
  void Close() override {}

 private:
  std::string& bytes_;
  std::size_t capacity_;
  std::size_t position_ = 0;
};

TEST(RestoringBinaryFileTest, AWriteThatFailsLeavesTheFileAsItWas) {
  // The tag is 128 bytes. At 4000 on a 4096-byte disk only 96 fit. Over the 4023-byte second file
  // it would reach 4128, past the 4100 capacity. At 100 it fits.
  const std::string tag = "TAG" + std::string(125, 't');
  const struct {
    const char* name;
    std::string before;
    std::int64_t at;
    std::size_t capacity;
    std::string after;  // when the write fits
  } cases[] = {
      {"a tag appended to a full disk", std::string(4000, 'a'), 4000, 4096, ""},
      {"a tag over one, growing the file", std::string(4000, 'a') + "TAG" + std::string(20, 'o'),
       4000, 4100, ""},
      {"a tag that fits", std::string(100, 'a'), 100, 4096, std::string(100, 'a') + tag},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bytes = c.before;
    RestoringBinaryFile file(std::make_unique<SmallDiskFile>(bytes, c.capacity));
    file.Seek(c.at);
    if (c.after.empty()) {
      EXPECT_THROW(file.WriteBytes(tag), IoError);
      EXPECT_EQ(bytes, c.before);
    } else {
      file.WriteBytes(tag);
      EXPECT_EQ(bytes, c.after);
      // A zero-byte read after a successful write still returns empty without throwing.
      EXPECT_EQ(file.ReadBytes(0), "");
    }
  }
}

}  // namespace
}  // namespace tb
