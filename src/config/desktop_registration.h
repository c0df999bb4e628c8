#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/desktop_files.h"

// The program's place on a freedesktop desktop: its context action in each
// file manager's folder for such actions, and its settings menu item. Only
// these files of the program's own are ever written or removed (and in
// Thunar's shared actions file only the program's own actions); the
// desktop's choice of default applications is only read.
namespace tb {

// The MIME type of MP3 files.
inline constexpr char kMp3MimeType[] = "audio/mpeg";

// An action file of the program's own, below the user's data folder (the
// first of DesktopFolders::data).
struct DesktopActionFile {
  std::string path;
  std::string text;
  bool executable;
};
std::vector<DesktopActionFile> DesktopActionFiles(const DesktopFolders& folders,
                                                  const std::string& programPath);
// Thunar's actions file, shared with the user's own actions.
std::string ThunarActionsPath(const DesktopFolders& folders);
// The settings menu item of the user's own; none is written while the
// desktop's other folders hold one (the package's).
std::string SettingsMenuEntryPath(const DesktopFolders& folders);

// Writes every action and the menu item for the running program. Returns a
// line for each file that could not be written, naming it and the reason.
std::vector<std::string> RegisterDesktopActions(DesktopFiles& desktop);

// Removes what RegisterDesktopActions writes; returns a line for each file
// that stays.
std::vector<std::string> RemoveDesktopActions(DesktopFiles& desktop);

// The Exec line of the desktop's default application for mimeType: the
// default the mimeapps.list files name, in the order the desktop reads them,
// else the first application the mimeinfo.cache files list; of each list the
// first entry that exists and has an Exec line.
std::optional<std::string> DesktopDefaultCommand(DesktopFiles& desktop,
                                                 const std::string& mimeType);

}  // namespace tb
