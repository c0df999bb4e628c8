#pragma once

#include <functional>
#include <string>

#include "enter_hook_file_system.h"

namespace tb::testing {

// The real file layer, every call passed on, with beforeRename(from, to)
// called just before each rename or move: a test's way to look at the
// program at the moment its file work changes a file.
class RenameHookFileSystem : public EnterHookFileSystem {
 public:
  using EnterHookFileSystem::EnterHookFileSystem;

  std::function<void(const std::string& from, const std::string& to)> beforeRename;

  RenameResult RenameFile(const std::string& from, const std::string& to) override {
    if (beforeRename) beforeRename(from, to);
    return EnterHookFileSystem::RenameFile(from, to);
  }
};

}  // namespace tb::testing
