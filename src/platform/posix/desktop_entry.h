#pragma once

#include <optional>
#include <string>
#include <vector>

// Freedesktop desktop entries and the mimeapps.list files that pick the
// default application of a MIME type. Texts here are UTF-8.
namespace tb::posix {

// The MIME type of MP3 files.
inline constexpr char kMp3MimeType[] = "audio/mpeg";

// One argument of an Exec line: quoted, with the characters that quoting
// does not protect escaped, and written as a desktop-entry string value.
std::string DesktopExecArgument(const std::string& argument);

// The entry that offers the program under "Open With" for MP3 files only.
std::string LauncherDesktopEntry(const std::string& programPath);

// The value of key in the [group] section of a desktop entry or
// mimeapps.list text; nothing when absent.
std::optional<std::string> DesktopEntryValue(const std::string& text, const std::string& group,
                                             const std::string& key);

// Where the desktop looks for its files, most important first.
struct DesktopDirectories {
  std::vector<std::string> config;    // $XDG_CONFIG_HOME, then $XDG_CONFIG_DIRS
  std::vector<std::string> data;      // $XDG_DATA_HOME, then $XDG_DATA_DIRS
  std::vector<std::string> desktops;  // $XDG_CURRENT_DESKTOP, lower case
};
DesktopDirectories DesktopDirectoriesFromEnvironment();

// The Exec line of the default application of mimeType, as the mimeapps.list
// files name it: the first listed entry that exists and has an Exec line.
std::optional<std::string> DefaultApplicationCommand(const DesktopDirectories& directories,
                                                     const std::string& mimeType);

}  // namespace tb::posix
