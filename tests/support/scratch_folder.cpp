/*
 * Creates a uniquely named folder under a base, hands out paths inside it, and removes it on
 * destruction after restoring the current directory. The native helpers use std::filesystem
 * directly. Path, Dir and Write go through the FileSystem made in the constructor, so they give
 * core paths as the program under test spells them. Write stages the bytes natively, then renames
 * the staged file into place through that file layer.
 */
#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "platform/platform.h"

namespace tb::testing {
namespace {

std::filesystem::path NewFolderIn(const std::filesystem::path& base) {
  std::random_device random;
  for (;;) {
    const auto folder = base / ("tb-test-" + std::to_string(random()));
    // create_directory returns false when the folder already exists, so a clash with another
    // folder just draws a new random number; other failures throw.
    if (std::filesystem::create_directory(folder)) return folder;
  }
}

}  // namespace

ScratchFolder::ScratchFolder() : ScratchFolder(std::filesystem::temp_directory_path()) {}

ScratchFolder::ScratchFolder(const std::filesystem::path& base)
    : saved_directory_(std::filesystem::current_path()),
      root_(NewFolderIn(base)),
      files_(MakePlatformFileSystem()) {}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  // Restored first so the folder is no longer the current directory while RemoveTree deletes it; a
  // failure to restore is ignored.
  std::filesystem::current_path(saved_directory_, ignored);
  RemoveTree(root_);
}

std::filesystem::path ScratchFolder::Native(const std::filesystem::path& relative) const {
  // An empty relative gives the root unchanged. Otherwise make_preferred turns '/' into the
  // platform's separator, so "sub/a.mp3" becomes root\sub\a.mp3 on Windows.
  return relative.empty() ? root_ : (root_ / relative).make_preferred();
}

std::filesystem::path ScratchFolder::WriteNative(const std::filesystem::path& relative,
                                                 const std::string& bytes) const {
  const std::filesystem::path path = Native(relative);
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out << bytes;
  out.close();
  // Checked after close, so a failure to flush the bytes also raises.
  if (!out) throw std::runtime_error("cannot write test file " + path.string());
  return path;
}

std::string ScratchFolder::ReadNative(const std::filesystem::path& relative) const {
  std::ifstream in(Native(relative), std::ios::binary);
  std::ostringstream bytes;
  // A file that cannot be opened yields an empty string, because the unopened buffer gives no
  // bytes.
  bytes << in.rdbuf();
  return bytes.str();
}

std::string FileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::string FixtureBytes(const std::string& fixture) {
  return FileBytes(std::filesystem::path(TB_FIXTURES_DIR) / fixture);
}

std::filesystem::path ScratchFolder::MakeDir(const std::filesystem::path& relative) const {
  const std::filesystem::path path = Native(relative);
  std::filesystem::create_directories(path);
  return path;
}

std::filesystem::path ScratchFolder::CopyFixture(const std::string& fixture,
                                                 const std::filesystem::path& relative) const {
  const std::filesystem::path target = Native(relative);
  std::filesystem::create_directories(target.parent_path());
  // With the default options, copy_file throws when the target already exists, so a fixture never
  // overwrites a file.
  std::filesystem::copy_file(std::filesystem::path(TB_FIXTURES_DIR) / fixture, target);
  return target;
}

std::string ScratchFolder::Path() const {
  return files_->AbsolutePath(root_.string());
}

std::string ScratchFolder::Dir(const std::string& sub) const {
  std::filesystem::create_directories(Native(sub));
  std::string dir = files_->AbsolutePath(Native(sub).string());
  // Adds the separator only when AbsolutePath did not already end in one.
  if (dir.back() != files_->Separator()) dir += files_->Separator();
  return dir;
}

std::string ScratchFolder::Write(const std::string& relative, const std::string& bytes) {
  const std::size_t slash = relative.rfind('/');
  const std::string sub = slash == std::string::npos ? "" : relative.substr(0, slash);
  // With no slash, npos + 1 wraps to 0, so the whole text is the name; "sub/deep.mp3" gives sub
  // "sub" and name "deep.mp3".
  const std::string name = relative.substr(slash + 1);
  // The bytes are staged as staging.tmp in the target's own sub-folder, so the rename stays within
  // one folder.
  const std::string staged =
      files_->AbsolutePath(WriteNative(std::filesystem::path(sub) / "staging.tmp", bytes).string());
  const std::string path = Dir(sub) + name;
  // When the name is staging.tmp itself, the staged file is the target and must not be removed.
  if (files_->FileExists(path) && path != staged) RemoveThrough(path);
  // A failed rename fails the expectation but does not stop the test, and the path is still
  // returned.
  EXPECT_TRUE(files_->RenameFile(staged, path)) << path;
  return path;
}

void ScratchFolder::RemoveThrough(const std::string& path) {
  files_->SetAttributes(path, attr::kArchive);
  const std::filesystem::path gone = Native("gone.tmp");
  // An old gone.tmp is cleared first, since the rename would not replace it.
  std::filesystem::remove(gone);
  files_->RenameFile(path, files_->AbsolutePath(gone.string()));
  // The file is deleted under the plain name gone.tmp, which needs no name conversion.
  std::filesystem::remove(gone);
}

}  // namespace tb::testing
