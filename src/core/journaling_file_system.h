#pragma once

#include <memory>
#include <string>

#include "core/file_system.h"
#include "core/journal_store.h"
#include "core/undo_journal.h"

namespace tb {

// A file layer that journals every change a batch makes through it, so that
// the batch can be undone: renames and moves, the folders it creates, and
// each write or cut of a file opened for writing with the bytes it replaces.
// Each record is with the operating system before its operation starts, so
// that a batch killed at any moment is taken back exactly; an operation that
// then fails is marked so. The journal is put on the disk (synced) before it
// replaces the last one, after every linesPerSync lines and when the layer
// is destroyed after the batch: a power cut during a batch takes at most
// the lines since the last sync. A new journal is begun when the first change is
// about to happen and replaces the last batch's once a change has been made,
// so a batch that changes nothing, or whose every change fails, leaves the
// one before it undoable. A journal that cannot be written stops
// the operation with IoError. Reads go straight through. The journal names
// the folder the batch was started on, so that its undo touches nothing
// outside it: the folder it is confined to, as the layer below spells it
// and so as the records spell their paths, however the user typed it;
// startFolder where the batch is not confined.
class JournalingFileSystem : public FileSystem {
 public:
  // Each sync waits for the disk, which is nearly all the journal costs; this
  // many lines between two keep a batch of any size near the cost of one
  // without the journal.
  static constexpr std::size_t kLinesPerSync = 4096;

  JournalingFileSystem(FileSystem& below, JournalStore& journal, std::string startFolder,
                       std::size_t linesPerSync = kLinesPerSync);

  char Separator() const override;
  std::unique_ptr<BinaryFile> OpenBinary(const std::string& path, OpenMode mode) override;
  std::unique_ptr<TextFile> OpenText(const std::string& path) override;
  std::int64_t GetAttributes(const std::string& path) override;
  bool SetAttributes(const std::string& path, std::uint32_t attributes) override;
  bool FileExists(const std::string& path) override;
  void ConfineTo(const std::string& folder) override;
  PathKind KindOf(const std::string& path) override;
  bool IsValidFolderName(const std::string& name) const override;
  bool NameFits(const std::string& name) const override;
  RenameResult RenameFile(const std::string& from, const std::string& to) override;
  bool MayRename(const std::string& path) override;
  bool IsSameFile(const std::string& a, const std::string& b) override;
  void BeginRenames() override;
  void EndRenames() override;
  void ForceDirectoryPath(const std::string& dir) override;
  bool RemoveEmptyDirectory(const std::string& dir) override;
  std::string FolderPath(const std::string& dir) override;
  FolderListing ListFiles(const std::string& folder, const std::string& mask) override;
  std::vector<std::string> ListSubfolders(const std::string& folder) override;
  // Not journaled: undo has no use for a file's temporary name.
  std::vector<std::string> PutBackTemporaries(const std::string& folder) override;
  std::string AbsolutePath(const std::string& path) override;

 private:
  friend class JournalingBinaryFile;
  void Append(const std::string& lines);
  // A journaled operation went through.
  void Done();
  bool IsDirectory(const std::string& path);
  // Whether a rename from source would find target taken by another entry.
  bool IsTaken(const std::string& source, const std::string& target);

  FileSystem& below_;
  JournalStore& store_;
  std::string start_folder_;
  std::unique_ptr<JournalAppender> journal_;
  bool taken_over_ = false;
  std::size_t lines_per_sync_;
  std::size_t lines_since_sync_ = 0;
};

}  // namespace tb
