#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/file_system.h"

namespace tb {

// What a batch over an overlay would have done to one file or folder.
struct PlannedChange {
  // PutBack: a file left under a temporary name (from) by a change of case
  // cut short goes back under the name it stands for (to).
  enum class Kind { NewFolder, PutBack, File };
  Kind kind = Kind::File;
  std::string from;  // the path before the batch
  std::string to;    // the path after it; equal to from when only the contents change
  // How the last 128 bytes changed: "", "tag added", "tag removed", "tag rewritten"
  // or "contents changed".
  std::string contents;
};

// A file layer that reads through to another and keeps every change in
// memory: renames, moves, created folders, attribute changes and writes and
// cuts of file contents. Reads, searches and existence checks see the
// simulated state, so a batch run over it takes the same decisions as a real
// one, while the layer below is only ever read. A name compares without
// regard to case where the layer below says its folder ignores case, asked
// once per folder; on Windows ("\\" separator) folder names always do. Searches list in the listing
// order (core/listing_order.h).
class OverlayFileSystem : public FileSystem {
 public:
  explicit OverlayFileSystem(FileSystem& below);
  ~OverlayFileSystem() override;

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
  void ForceDirectoryPath(const std::string& dir) override;
  bool RemoveEmptyDirectory(const std::string& dir) override;
  std::string FolderPath(const std::string& dir) override;
  FolderListing ListFiles(const std::string& folder, const std::string& mask) override;
  std::vector<std::string> ListSubfolders(const std::string& folder) override;
  // Renames over the overlay, each shown by the plan as a put-back.
  std::vector<std::string> PutBackTemporaries(const std::string& folder) override;
  std::string AbsolutePath(const std::string& path) override;

  // Every change: folders in the order they were made, then the files put
  // back, then files by their former path (a file put back by the name it
  // has again); a file whose end state equals its start is left out.
  std::vector<PlannedChange> Plan();

  // A file's contents from the first kept byte of the layer below on: the
  // file is below's bytes up to keep, then tail.
  struct Contents {
    std::int64_t keep = 0;
    std::string tail;
  };

 private:
  // A file now at another path than below's.
  struct Moved {
    std::string path;    // where it is now, as spelled
    std::string origin;  // where it is below
  };

  std::string Key(const std::string& absolute) const;
  bool IgnoresCaseIn(const std::string& folder) const;
  std::string Absolute(const std::string& path) const;
  // Whether path lies directly in the folder whose key is folderKey.
  bool InFolder(const std::string& path, const std::string& folderKey) const;
  std::size_t RootLength(const std::string& absolute) const;
  // The path below of the file now at absolute; empty when there is none.
  std::string OriginOf(const std::string& absolute);
  bool DirectoryExists(const std::string& absolute);
  bool IsRefusedName(const std::string& name) const;
  // Whether a file other than source holds target's name in another letter case.
  bool HoldsCaseTwin(const std::string& source, const std::string& target);
  std::string SpelledAsFolders(const std::string& path);
  std::string FolderSpelling(const std::string& parent, const std::string& name);
  std::string CurrentContentsEnd(const std::string& origin);
  // Why the run could change no entry of folder, asked below of the nearest
  // folder that exists there; "" when it could.
  std::string WhyUnwritableBelow(const std::string& folder);
  friend class OverlayBinaryFile;

  FileSystem& below_;
  const char separator_;
  std::string start_;                   // the folder confined to, as absolute path; "" when not
  std::map<std::string, Moved> moved_;  // by key of the path now
  std::set<std::string> vacated_;       // keys of origins moved away
  std::map<std::string, std::uint32_t> attributes_;  // by key of origin
  std::map<std::string, Contents> contents_;         // by key of origin
  std::map<std::string, std::string> origin_path_;   // origin as spelled, by its key
  std::map<std::string, std::string> put_back_;      // name given back, by key of origin
  std::vector<std::string> created_folders_;
  std::set<std::string> created_keys_;
  mutable std::map<std::string, bool> ignores_case_;  // by folder, as below answered
  std::map<std::string, std::vector<std::string>> below_subfolders_;  // by key of parent
  std::map<std::string, std::string> unwritable_;  // by key of folder, as below answered
};

}  // namespace tb
