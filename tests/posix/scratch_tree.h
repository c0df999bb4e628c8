/*
 * Gives a test a fresh directory under the system temp folder, made by mkdtemp, and builds paths
 * in it by joining the root and a relative name with '/'. Write, Read and MakeDir all go through
 * operator/, and Write and MakeDir create any missing parent folders. The destructor first returns
 * to the working directory saved at construction and then removes the whole tree, so a test may
 * change into the tree.
 */
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace tb::posix {

// A temporary directory for one test; the current directory is restored and
// the tree removed afterwards. Relative names use '/' and are UTF-8.
class ScratchTree {
 public:
  ScratchTree() : saved_cwd_(std::filesystem::current_path()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "tb_posix_XXXXXX").string();
    // mkdtemp replaces the six X's in place, so pattern must be a writable copy.
    root_ = ::mkdtemp(pattern.data());
  }
  ~ScratchTree() {
    std::filesystem::current_path(saved_cwd_);
    std::filesystem::remove_all(root_);
  }
  ScratchTree(const ScratchTree&) = delete;
  ScratchTree& operator=(const ScratchTree&) = delete;

  const std::string& Root() const { return root_; }
  std::string operator/(const std::string& relative) const { return root_ + "/" + relative; }

  std::string Write(const std::string& relative, const std::string& content = "") const {
    const std::filesystem::path path = *this / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
    return path.string();
  }
  std::string Read(const std::string& relative) const {
    std::ifstream in(*this / relative, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
  }
  std::string MakeDir(const std::string& relative) const {
    std::filesystem::create_directories(*this / relative);
    return *this / relative;
  }

 private:
  std::filesystem::path saved_cwd_;
  std::string root_;
};

}  // namespace tb::posix
