/*
 * Stands in for the desktop's files in tests. Read, Write and Remove act on the files map, and
 * Write also records executable paths. Any path in refused throws on a write or a removal instead
 * of changing anything.
 */
#pragma once

#include <map>
#include <set>
#include <stdexcept>
#include <string>

#include "core/desktop_files.h"

namespace tb::testing {

// A desktop's files in memory: user folders /home/u/.config and
// /home/u/.local/share, then the system's.
class MemoryDesktopFiles : public DesktopFiles {
 public:
  // Config folders come first, then data folders; the third list is left empty.
  DesktopFolders folders{{"/home/u/.config", "/etc/xdg"},
                         {"/home/u/.local/share", "/usr/local/share", "/usr/share"},
                         {}};
  std::string programPath = "/opt/tb rename/tb-rename";
  std::map<std::string, std::string> files;
  std::set<std::string> executables;
  // Paths whose writes and removals fail, as on a read-only folder.
  std::set<std::string> refused;

  const DesktopFolders& Folders() const override { return folders; }
  std::string ProgramPath() const override { return programPath; }
  std::optional<std::string> Read(const std::string& path) override {
    const auto found = files.find(path);
    if (found == files.end()) return std::nullopt;
    return found->second;
  }
  void Write(const std::string& path, const std::string& text, bool executable) override {
    // The check comes before any change, so a refused write leaves both files and executables as
    // they were.
    if (refused.count(path)) throw std::runtime_error("cannot write " + path + ": Read-only");
    files[path] = text;
    // A later non-executable write does not take a path out of executables; only Remove does.
    if (executable) executables.insert(path);
  }
  bool Remove(const std::string& path) override {
    if (refused.count(path)) throw std::runtime_error("cannot remove " + path + ": Read-only");
    executables.erase(path);
    // True only when the path held a file: removing a path never written returns false unless it
    // is refused.
    return files.erase(path) > 0;
  }
};

}  // namespace tb::testing
