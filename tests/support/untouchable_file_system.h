/*
 * Fails on every file operation. Each method apart from Separator throws std::logic_error naming
 * the path or folder it was given. A test handing this layer to code that must not touch files
 * therefore sees an exception at the first access. Separator answers '/' without failing, since
 * asking for it touches no file.
 */
#pragma once

#include <stdexcept>

#include "core/file_system.h"

namespace tb::testing {

// A file layer that fails the test's expectations on any use: for code paths
// that must not touch files.
class UntouchableFileSystem : public FileSystem {
 public:
  char Separator() const override { return '/'; }
  std::unique_ptr<BinaryFile> OpenBinary(const std::string& path, OpenMode) override {
    return Fail<std::unique_ptr<BinaryFile>>(path);
  }
  std::unique_ptr<TextFile> OpenText(const std::string& path) override {
    return Fail<std::unique_ptr<TextFile>>(path);
  }
  std::int64_t GetAttributes(const std::string& path) override { return Fail<std::int64_t>(path); }
  bool SetAttributes(const std::string& path, std::uint32_t) override { return Fail<bool>(path); }
  bool FileExists(const std::string& path) override { return Fail<bool>(path); }
  // Only the source path is named in the message.
  RenameResult RenameFile(const std::string& from, const std::string&) override {
    return Fail<RenameResult>(from);
  }
  // The bool that Fail would return is discarded; for this void method only the throw matters.
  void ForceDirectoryPath(const std::string& dir) override { Fail<bool>(dir); }
  bool RemoveEmptyDirectory(const std::string& dir) override { return Fail<bool>(dir); }
  std::string FolderPath(const std::string& dir) override { return Fail<std::string>(dir); }
  FolderListing ListFiles(const std::string& folder, const std::string&) override {
    return Fail<FolderListing>(folder);
  }
  std::vector<std::string> ListSubfolders(const std::string& folder) override {
    return Fail<std::vector<std::string>>(folder);
  }
  std::vector<std::string> PutBackTemporaries(const std::string& folder) override {
    return Fail<std::vector<std::string>>(folder);
  }
  std::string AbsolutePath(const std::string& path) override { return Fail<std::string>(path); }

 private:
  // Fail always throws, so T is never built; the template only lets each caller's return statement
  // compile.
  template <typename T>
  T Fail(const std::string& path) {
    throw std::logic_error("unexpected file access: " + path);
  }
};

}  // namespace tb::testing
