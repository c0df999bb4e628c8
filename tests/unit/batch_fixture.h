#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "batch/batch_context.h"
#include "components/file_find.h"
#include "components/registry_enhanced.h"
#include "config/settings.h"
#include "forms/application.h"
#include "recording_renderer.h"
#include "registry/tree_registry_store.h"
#include "scratch_folder.h"

namespace tb::testing {

// A batch over a scratch folder as the main window sets it up: the finder on
// "*.mp?" in the folder, the settings in memory with their key set, message
// boxes recorded, log lines collected.
class BatchFixture {
 public:
  BatchFixture() : files(folder.Files()), finder(files), registry(*store) {
    finder.SetFilePattern("*.mp?");
    finder.SetRecursive(false);
    SearchIn("");
    registry.SetRootKey(TRootKey::hkLocalMachine);
    registry.SetKey(kSettingsKey);
  }
  // The finder leaves the process in the folder searched last, which goes.
  ~BatchFixture() { std::filesystem::current_path(std::filesystem::temp_directory_path()); }

  BatchContext& Context() { return context_; }

  // Points the finder at a sub-folder given with '/' ("" for the folder itself).
  void SearchIn(const std::string& sub) {
    const std::string dir = folder.Dir(sub);
    finder.SetStartDir(dir.substr(0, dir.size() - 1));
  }

  // The whole content of a file given relative with '/'.
  std::string Read(const std::string& relative) {
    std::ifstream in(std::filesystem::path(folder.Dir()) / relative, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }
  bool Exists(const std::string& relative) {
    return std::filesystem::exists(std::filesystem::path(folder.Dir()) / relative);
  }

  ScratchFolder folder;
  FileSystem& files;
  TFileFind finder;
  std::unique_ptr<RegistryStore> store = MakeMemoryRegistryStore();
  RecordingRenderer renderer;
  TApplication application{renderer};
  std::vector<std::string> log;
  TRegistryEnhanced registry;

 private:
  BatchContext context_{.finder = finder,
                        .files = files,
                        .registry = registry,
                        .dialogs = application,
                        .logLine = [this](const std::string& text) { log.push_back(text); }};
};

}  // namespace tb::testing
