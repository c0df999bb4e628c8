#pragma once

#include <optional>
#include <string>

#include "core/desktop_files.h"

namespace tb::posix {

// The desktop's folders from $HOME and the XDG variables, as the base
// directory rules name them: relative values are ignored.
DesktopFolders DesktopFoldersFromEnvironment();

// The desktop's files on this machine. A file is replaced by writing a
// flushed temporary file beside it and renaming it over, keeping the
// permissions of the file it replaces.
class PosixDesktopFiles : public DesktopFiles {
 public:
  PosixDesktopFiles(DesktopFolders folders, std::string programPath);

  const DesktopFolders& Folders() const override { return folders_; }
  std::string ProgramPath() const override { return programPath_; }
  std::optional<std::string> Read(const std::string& path) override;
  void Write(const std::string& path, const std::string& text, bool executable) override;
  bool Remove(const std::string& path) override;

 private:
  DesktopFolders folders_;
  std::string programPath_;
};

}  // namespace tb::posix
