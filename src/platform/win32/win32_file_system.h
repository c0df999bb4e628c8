#pragma once

#include <functional>
#include <memory>

#include "core/file_system.h"

namespace tb::win32 {

class FolderChain;

// The file layer on the wide-character Win32 calls. Confined to a start
// folder, every path below it is worked on while the folders on its way are
// held as themselves (FolderChain): one that is a link or junction refuses
// the path, and none can be swapped for one meanwhile. A file is opened, and
// its attributes set, only as itself and when it is no link.
class Win32FileSystem : public FileSystem {
 public:
  char Separator() const override { return '\\'; }

  std::unique_ptr<BinaryFile> OpenBinary(const std::string& path, OpenMode mode) override;
  std::unique_ptr<TextFile> OpenText(const std::string& path) override;

  std::int64_t GetAttributes(const std::string& path) override;
  bool SetAttributes(const std::string& path, std::uint32_t attributes) override;
  bool FileExists(const std::string& path) override;
  void ConfineTo(const std::string& folder) override;
  // A symbolic link or junction is kLink; a cloud file or folder is itself.
  PathKind KindOf(const std::string& path) override;
  RenameResult RenameFile(const std::string& from, const std::string& to) override;
  bool MayRename(const std::string& path) override;
  bool IsSameFile(const std::string& a, const std::string& b) override;
  void ForceDirectoryPath(const std::string& dir) override;
  bool RemoveEmptyDirectory(const std::string& dir) override;

  // The full path as GetFullPathNameW spells it, without a separator at
  // the end but at a drive's root.
  std::string FolderPath(const std::string& dir) override;
  // A folder ignores case unless it holds two names that differ only in
  // letter case (a Linux folder seen through Wine, an NTFS folder with case
  // sensitivity on); a folder that cannot be read counts as ignoring it.
  bool IgnoresCase(const std::string& dir) override;
  // Confined, a folder outside the start folder, or one reached through a
  // link or junction, is refused. Entries come in the system's order.
  FolderListing ListFiles(const std::string& folder, const std::string& mask) override;
  std::vector<std::string> ListSubfolders(const std::string& folder) override;
  std::vector<std::string> PutBackTemporaries(const std::string& folder) override;
  std::string AbsolutePath(const std::string& path) override;

 private:
  // Unconfined, nothing. Confined, why path cannot be worked on: it lies
  // outside the start folder (or climbs out of it), or a folder on its way
  // is missing, a link or no folder; nullptr when it can, its folders then
  // held in chain.
  const char* Locate(const std::string& path, FolderChain& chain) const;
  // Whether path may be looked at: outside the start folder it may (the
  // folders above it, say), inside only when Locate reaches it or finds a
  // folder on the way missing (which makes the path missing).
  bool MayLook(const std::string& path) const;
  // Calls visit with each entry of folder, confined as Locate allows.
  void ForEachEntryOf(const std::string& folder,
                      const std::function<void(const wchar_t*, unsigned long)>& visit);

  // The start folder of the batch while confined ("" when not), and its
  // handle, held so that it stays where it is (no system header here).
  std::string start_folder_;
  std::shared_ptr<void> start_handle_;
};

}  // namespace tb::win32
