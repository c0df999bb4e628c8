#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "core/file_system.h"
#include "platform/platform.h"

namespace tb::testing {

// A fresh temporary folder per test, unique so that build trees can test side
// by side, and removed afterwards. Files are written through the file layer's
// name conversion, so any Windows-1252 name works on every platform.
class ScratchFolder {
 public:
  ScratchFolder()
      : root_(std::filesystem::temp_directory_path() /
              ("tb_names_" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
               std::to_string(std::random_device{}()))),
        files_(MakePlatformFileSystem()) {
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::permissions(root_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(root_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  FileSystem& Files() { return *files_; }

  // The folder (or a sub-folder given with '/') as the file layer writes
  // it, ending in its separator, as CurrentFileDir does.
  std::string Dir(const std::string& sub = "") {
    std::filesystem::create_directories(root_ / sub);
    std::string dir = files_->AbsolutePath((root_ / sub).make_preferred().string());
    if (dir.back() != files_->Separator()) dir += files_->Separator();
    return dir;
  }

  // Writes bytes to a file given relative with '/'; returns its path text.
  // The file name may hold any Windows-1252 text: it is given through the
  // file layer, which converts it as the platform needs.
  std::string Write(const std::string& relative, const std::string& bytes) {
    const std::size_t slash = relative.rfind('/');
    const std::string sub = slash == std::string::npos ? "" : relative.substr(0, slash);
    const std::string name = relative.substr(slash + 1);
    const auto staging = (root_ / sub / "staging.tmp").make_preferred();
    std::filesystem::create_directories(staging.parent_path());
    std::ofstream(staging, std::ios::binary) << bytes;
    const std::string path = Dir(sub) + name;
    const std::string staged = files_->AbsolutePath(staging.string());
    if (files_->FileExists(path) && path != staged) RemoveThrough(path);
    EXPECT_TRUE(files_->RenameFile(staged, path)) << path;
    return path;
  }

 private:
  // Makes room for a rewrite: the rename never replaces a file.
  void RemoveThrough(const std::string& path) {
    files_->SetAttributes(path, attr::kArchive);
    const auto gone = (root_ / "gone.tmp").make_preferred();
    std::filesystem::remove(gone);
    files_->RenameFile(path, files_->AbsolutePath(gone.string()));
    std::filesystem::remove(gone);
  }

  std::filesystem::path root_;
  std::unique_ptr<FileSystem> files_;
};

}  // namespace tb::testing
