#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/file_system.h"
#include "core/io_error.h"

namespace tb::testing {

// A file whose writes put down at most `fits` bytes, then fail.
class StoppingFile : public BinaryFile {
 public:
  StoppingFile(std::unique_ptr<BinaryFile> real, std::size_t fits)
      : real_(std::move(real)), fits_(fits) {}
  std::int64_t Size() override { return real_->Size(); }
  void Seek(std::int64_t offset) override { real_->Seek(offset); }
  std::string ReadBytes(std::size_t count) override { return real_->ReadBytes(count); }
  void WriteBytes(const std::string& bytes) override {
    if (bytes.size() <= fits_) return real_->WriteBytes(bytes);
    real_->WriteBytes(bytes.substr(0, fits_));
    throw IoError(28, "cannot write: No space left on device");
  }
  void Truncate() override { real_->Truncate(); }
  void Close() override { real_->Close(); }

 private:
  std::unique_ptr<BinaryFile> real_;
  std::size_t fits_;
};

// The real file layer with failures switched on where a test needs them.
class FaultyFileSystem : public FileSystem {
 public:
  explicit FaultyFileSystem(FileSystem& real) : real_(real) {}

  bool failRename = false;
  // Every rename and move fails as the system would fail it, for this reason.
  std::string renameFailsWith;
  // As when something else (a link, a folder) is swapped in for the file
  // between the check and the move: the real layer moves it back and
  // refuses the move.
  bool swapOnMove = false;
  bool failListing = false;
  // As when the working folder was deleted.
  bool failAbsolutePath = false;

  // As a full disk where taking the write back failed too: each write puts
  // down at most this many bytes, then fails.
  std::optional<std::size_t> writeStopsAfter;

  char Separator() const override { return real_.Separator(); }
  std::unique_ptr<BinaryFile> OpenBinary(const std::string& path, OpenMode mode) override {
    auto file = real_.OpenBinary(path, mode);
    if (!writeStopsAfter || mode == OpenMode::ReadOnly) return file;
    return std::make_unique<StoppingFile>(std::move(file), *writeStopsAfter);
  }
  std::unique_ptr<TextFile> OpenText(const std::string& path) override {
    return real_.OpenText(path);
  }
  std::int64_t GetAttributes(const std::string& path) override { return real_.GetAttributes(path); }
  bool SetAttributes(const std::string& path, std::uint32_t attributes) override {
    return real_.SetAttributes(path, attributes);
  }
  bool FileExists(const std::string& path) override { return real_.FileExists(path); }
  PathKind KindOf(const std::string& path) override { return real_.KindOf(path); }
  RenameResult RenameFile(const std::string& from, const std::string& to) override {
    if (failRename) throw IoError(5, "cannot read the tag of " + from);
    if (!renameFailsWith.empty()) return RenameResult::Failed(renameFailsWith);
    if (swapOnMove) {
      std::filesystem::remove(from);
      std::filesystem::create_directory(from);
      return RenameResult::Refused("it is no longer the file that was found");
    }
    return real_.RenameFile(from, to);
  }
  void BeginRenames() override { real_.BeginRenames(); }
  void EndRenames() override { real_.EndRenames(); }
  void ForceDirectoryPath(const std::string& dir) override { real_.ForceDirectoryPath(dir); }
  bool RemoveEmptyDirectory(const std::string& dir) override {
    return real_.RemoveEmptyDirectory(dir);
  }
  std::string FolderPath(const std::string& dir) override { return real_.FolderPath(dir); }
  FolderListing ListFiles(const std::string& folder, const std::string& mask) override {
    if (failListing) throw IoError(13, "cannot read directory " + folder);
    return real_.ListFiles(folder, mask);
  }
  std::vector<std::string> ListSubfolders(const std::string& folder) override {
    if (failListing) throw IoError(13, "cannot read directory " + folder);
    return real_.ListSubfolders(folder);
  }
  std::vector<std::string> PutBackTemporaries(const std::string& folder) override {
    return real_.PutBackTemporaries(folder);
  }
  std::string AbsolutePath(const std::string& path) override {
    if (failAbsolutePath) throw IoError(2, "cannot read the current directory");
    return real_.AbsolutePath(path);
  }

 private:
  FileSystem& real_;
};

}  // namespace tb::testing
