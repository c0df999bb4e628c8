#pragma once

#include "core/file_system.h"

namespace tb::win32 {

// The file layer on the wide-character Win32 calls.
class Win32FileSystem : public FileSystem {
 public:
  char Separator() const override { return '\\'; }

  std::unique_ptr<BinaryFile> OpenBinary(const std::string& path, OpenMode mode) override;
  std::unique_ptr<TextFile> OpenText(const std::string& path) override;

  std::int64_t GetAttributes(const std::string& path) override;
  bool SetAttributes(const std::string& path, std::uint32_t attributes) override;
  bool FileExists(const std::string& path) override;
  // A symbolic link or junction is kLink; a cloud file or folder is itself.
  PathKind KindOf(const std::string& path) override;
  bool RenameFile(const std::string& from, const std::string& to) override;
  bool IsSameFile(const std::string& a, const std::string& b) override;
  void ForceDirectoryPath(const std::string& dir) override;
  bool RemoveEmptyDirectory(const std::string& dir) override;

  std::string CurrentDirectory() override;
  void SetCurrentDirectory(const std::string& dir) override;
  // A folder ignores case unless it holds two names that differ only in
  // letter case (a Linux folder seen through Wine, an NTFS folder with case
  // sensitivity on); a folder that cannot be read counts as ignoring it.
  bool IgnoresCase(const std::string& dir) override;
  std::vector<std::string> FindFiles(const std::string& mask) override;
  std::vector<std::string> FindSubdirectories() override;
  std::string AbsolutePath(const std::string& path) override;
};

}  // namespace tb::win32
