#pragma once

#include "core/file_system.h"
#include "platform/posix/posix_file_rename.h"

namespace tb::posix {

// Attribute bits beyond the core's: the file's permission bits, so that
// setting back what was read restores the mode exactly.
namespace attr {
inline constexpr std::uint32_t kModeKnown = 0x8000;
inline constexpr int kModeShift = 16;
}  // namespace attr

// The file layer on Linux. Names are converted between the core's
// Windows-1252 and UTF-8 on disk; entries whose names have no exact
// Windows-1252 form are left out of every enumeration. Hidden means a name
// starting with ".". Symbolic links to files count as files; links to
// directories are never entered. Searches list in the listing order
// (core/listing_order.h), not in the system's.
class PosixFileSystem : public FileSystem {
 public:
  char Separator() const override { return '/'; }

  std::unique_ptr<BinaryFile> OpenBinary(const std::string& path, OpenMode mode) override;
  std::unique_ptr<TextFile> OpenText(const std::string& path) override;

  std::int64_t GetAttributes(const std::string& path) override;
  bool SetAttributes(const std::string& path, std::uint32_t attributes) override;

  bool FileExists(const std::string& path) override;
  bool RenameFile(const std::string& from, const std::string& to) override;
  void BeginRenames() override;
  void EndRenames() override;
  void ForceDirectoryPath(const std::string& dir) override;
  bool RemoveEmptyDirectory(const std::string& dir) override;

  std::string CurrentDirectory() override;
  void SetCurrentDirectory(const std::string& dir) override;

  // Probed by looking up an entry with its letters' case swapped.
  bool IgnoresCase(const std::string& dir) override;
  std::vector<std::string> FindFiles(const std::string& mask) override;
  std::vector<std::string> FindSubdirectories() override;

  std::string AbsolutePath(const std::string& path) override;

 private:
  // The folder a run of renames holds locked; a search lets it go, since
  // putting back left-over temporaries takes the lock of the folder searched.
  bool in_rename_run_ = false;
  HeldFolder rename_folder_;
};

}  // namespace tb::posix
