#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tb {

// Where a freedesktop desktop keeps its files, most important first, as the
// base directory rules name them. Paths are UTF-8.
struct DesktopFolders {
  std::vector<std::string> config;    // $XDG_CONFIG_HOME, then $XDG_CONFIG_DIRS
  std::vector<std::string> data;      // $XDG_DATA_HOME, then $XDG_DATA_DIRS
  std::vector<std::string> desktops;  // $XDG_CURRENT_DESKTOP, lower case
};

// The files of a desktop that keeps its context actions and default
// applications as files. Texts and paths are UTF-8; paths are absolute.
class DesktopFiles {
 public:
  virtual ~DesktopFiles() = default;

  virtual const DesktopFolders& Folders() const = 0;
  // The full path of the running program file.
  virtual std::string ProgramPath() const = 0;

  // The whole text of a regular file; nothing when it is absent or cannot be read.
  virtual std::optional<std::string> Read(const std::string& path) = 0;
  // Replaces the file as a whole (a reader sees the old or the new text,
  // never a part), making its folders; an executable file gets the x bits.
  // Throws std::runtime_error naming the file and the reason.
  virtual void Write(const std::string& path, const std::string& text, bool executable) = 0;
  // Removes the file; true when it existed. Throws std::runtime_error when it stays.
  virtual bool Remove(const std::string& path) = 0;
};

}  // namespace tb
