/*
 * Wraps another FileSystem by reference and forwards every call to it unchanged, except that
 * ListSubfolders first runs the beforeEnter callback with the folder about to be listed. A test
 * sets beforeEnter to add, remove or rename entries at that moment, so the search goes on over the
 * changed tree. The wrapped layer must outlive this object.
 */
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/file_system.h"

namespace tb::testing {

// The real file layer, every call passed on, with beforeEnter(folder) called
// just before each folder's sub-folders are listed: a test's way to change
// the tree at a chosen moment of a search, as another process could.
class EnterHookFileSystem : public FileSystem {
 public:
  explicit EnterHookFileSystem(FileSystem& real) : real_(real) {}

  // When left empty, ListSubfolders behaves exactly like the real layer's. Otherwise it runs once
  // per ListSubfolders call, before the listing, so its changes show in the returned names.
  std::function<void(const std::string& dir)> beforeEnter;

  char Separator() const override { return real_.Separator(); }
  std::unique_ptr<BinaryFile> OpenBinary(const std::string& path, OpenMode mode) override {
    return real_.OpenBinary(path, mode);
  }
  std::unique_ptr<TextFile> OpenText(const std::string& path) override {
    return real_.OpenText(path);
  }
  std::int64_t GetAttributes(const std::string& path) override { return real_.GetAttributes(path); }
  bool SetAttributes(const std::string& path, std::uint32_t attributes) override {
    return real_.SetAttributes(path, attributes);
  }
  bool FileExists(const std::string& path) override { return real_.FileExists(path); }
  // Forwarded so that the real layer's confinement also holds for calls made through this wrapper.
  void ConfineTo(const std::string& folder) override { real_.ConfineTo(folder); }
  PathKind KindOf(const std::string& path) override { return real_.KindOf(path); }
  bool NameFits(const std::string& name) const override { return real_.NameFits(name); }
  bool IsValidFolderName(const std::string& name) const override {
    return real_.IsValidFolderName(name);
  }
  RenameResult RenameFile(const std::string& from, const std::string& to) override {
    return real_.RenameFile(from, to);
  }
  bool IsSameFile(const std::string& a, const std::string& b) override {
    return real_.IsSameFile(a, b);
  }
  void BeginRenames() override { real_.BeginRenames(); }
  void EndRenames() override { real_.EndRenames(); }
  void ForceDirectoryPath(const std::string& dir) override { real_.ForceDirectoryPath(dir); }
  bool RemoveEmptyDirectory(const std::string& dir) override {
    return real_.RemoveEmptyDirectory(dir);
  }
  std::string FolderPath(const std::string& dir) override { return real_.FolderPath(dir); }
  bool IgnoresCase(const std::string& dir) override { return real_.IgnoresCase(dir); }
  // Listing files does not run the hook; only sub-folder listings do.
  FolderListing ListFiles(const std::string& folder, const std::string& mask) override {
    return real_.ListFiles(folder, mask);
  }
  std::vector<std::string> ListSubfolders(const std::string& folder) override {
    if (beforeEnter) beforeEnter(folder);
    return real_.ListSubfolders(folder);
  }
  std::vector<std::string> PutBackTemporaries(const std::string& folder) override {
    return real_.PutBackTemporaries(folder);
  }
  std::string AbsolutePath(const std::string& path) override { return real_.AbsolutePath(path); }

 private:
  // Held by reference: the real layer is neither copied nor owned or destroyed here.
  FileSystem& real_;
};

}  // namespace tb::testing
