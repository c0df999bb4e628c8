#pragma once

#include <stdexcept>
#include <string>
#include <utility>

#include "core/file_system.h"
#include "core/io_error.h"
#include "core/line_reader.h"

namespace tb::testing {

// A file layer over two texts held in memory: every path in the directory
// reads as the same audio file, and "descript.ion" as the description file
// when there is one. It follows the real layer's rules for text lines and
// positioning, so the name sources see what they would see on disk.
class MemoryFileSystem : public FileSystem {
 public:
  MemoryFileSystem(std::string audio, std::string description, bool hasDescription, bool readOnly)
      : audio_(std::move(audio)),
        description_(std::move(description)),
        has_description_(hasDescription),
        attributes_(readOnly ? attr::kReadOnly : attr::kArchive) {}

  char Separator() const override { return '/'; }

  std::unique_ptr<BinaryFile> OpenBinary(const std::string&, OpenMode) override {
    return std::make_unique<MemoryBinaryFile>(audio_);
  }
  std::unique_ptr<TextFile> OpenText(const std::string&) override {
    return std::make_unique<MemoryTextFile>(description_);
  }
  std::int64_t GetAttributes(const std::string&) override { return attributes_; }
  bool SetAttributes(const std::string&, std::uint32_t attributes) override {
    attributes_ = attributes;
    return true;
  }
  bool FileExists(const std::string& path) override {
    return !IsDescription(path) || has_description_;
  }
  RenameResult RenameFile(const std::string&, const std::string&) override {
    return RenameResult::Refused("renames are not kept here");
  }
  void ForceDirectoryPath(const std::string&) override {}
  bool RemoveEmptyDirectory(const std::string&) override { return false; }
  std::string FolderPath(const std::string& dir) override { return dir; }
  FolderListing ListFiles(const std::string&, const std::string&) override { return {}; }
  std::vector<std::string> ListSubfolders(const std::string&) override { return {}; }
  std::vector<std::string> PutBackTemporaries(const std::string&) override { return {}; }
  std::string AbsolutePath(const std::string& path) override { return path; }

  // The file must end as it began: no read-only bit left cleared.
  std::uint32_t Attributes() const { return attributes_; }

 private:
  static bool IsDescription(const std::string& path) {
    const std::string name = "descript.ion";
    return path.size() >= name.size() &&
           path.compare(path.size() - name.size(), name.size(), name) == 0;
  }

  class MemoryBinaryFile : public BinaryFile {
   public:
    explicit MemoryBinaryFile(const std::string& bytes) : bytes_(bytes) {}
    std::int64_t Size() override { return static_cast<std::int64_t>(bytes_.size()); }
    void Seek(std::int64_t offset) override {
      if (offset < 0) throw IoError(22, "cannot seek before the start");
      position_ = static_cast<std::size_t>(offset);
    }
    std::string ReadBytes(std::size_t count) override {
      if (position_ > bytes_.size() || bytes_.size() - position_ < count) {
        throw IoError(61, "cannot read past the end");
      }
      position_ += count;
      return bytes_.substr(position_ - count, count);
    }
    void WriteBytes(const std::string&) override { throw std::logic_error("no writes here"); }
    void Truncate() override { throw std::logic_error("no writes here"); }
    void Close() override {}

   private:
    const std::string& bytes_;
    std::size_t position_ = 0;
  };

  // The whole text as one chunk, split into lines by the real layer's rule.
  class MemoryTextFile : public TextFile {
   public:
    explicit MemoryTextFile(std::string text)
        : lines_([text = std::move(text)]() mutable { return std::exchange(text, {}); }) {}
    bool Eof() override { return lines_.Eof(); }
    std::string ReadLine() override { return lines_.ReadLine(); }
    void Close() override {}

   private:
    LineReader lines_;
  };

  std::string audio_;
  std::string description_;
  bool has_description_;
  std::uint32_t attributes_;
};

}  // namespace tb::testing
