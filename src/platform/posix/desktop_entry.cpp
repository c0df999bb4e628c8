/*
 * Reads the freedesktop environment into search directories, parses desktop-entry and
 * mimeapps.list texts, and builds the program's launcher entry. DesktopDirectoriesFromEnvironment
 * fills the config, data and desktop lists. DefaultApplicationCommand walks the lists that
 * MimeappsLists builds from them and reads each one's [Default Applications] value for the MIME
 * type through DesktopEntryValue. It then turns each named desktop ID into its Exec line with
 * ExecOfDesktopFile. Missing or unreadable files are skipped rather than treated as errors.
 * LauncherDesktopEntry puts the quoted argument from DesktopExecArgument on its Exec line,
 * followed by the %f field code.
 */
#include "platform/posix/desktop_entry.h"

#include <pwd.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace tb::posix {
namespace {

// Gives nothing when the file cannot be opened; binary mode hands line ends to the parser
// unchanged.
std::optional<std::string> ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// An unset variable and an empty one both give "".
std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// $HOME wins; otherwise the password database's entry for the real user is used, and "/" when
// there is none.
std::string HomeDirectory() {
  std::string home = Environment("HOME");
  if (!home.empty()) return home;
  const passwd* user = getpwuid(getuid());
  return user != nullptr ? user->pw_dir : "/";
}

// Empty items are dropped, so "a::b:" gives {"a", "b"} and "" gives nothing; callers rely on this
// when they read item.front().
std::vector<std::string> SplitList(const std::string& text, char separator) {
  std::vector<std::string> items;
  std::string item;
  std::istringstream in(text);
  while (std::getline(in, item, separator)) {
    if (!item.empty()) items.push_back(item);
  }
  return items;
}

// A base directory variable; relative values are ignored, as the base
// directory rules ask.
std::string BaseDirectory(const char* name, const std::string& fallback) {
  const std::string value = Environment(name);
  return !value.empty() && value.front() == '/' ? value : fallback;
}

// An empty list uses the fallback, and items not starting with '/' are dropped, so
// "rel:/opt/share" adds only "/opt/share".
void AppendAbsolute(std::vector<std::string>& directories, const std::string& list,
                    const std::string& fallback) {
  std::vector<std::string> items = SplitList(list.empty() ? fallback : list, ':');
  for (const std::string& item : items) {
    if (item.front() == '/') directories.push_back(item);
  }
}

// Strips spaces, tabs and carriage returns from both ends, so files with CRLF line ends parse too;
// an all-blank text gives "".
std::string Trimmed(const std::string& text) {
  const auto begin = text.find_first_not_of(" \t\r");
  if (begin == std::string::npos) return "";
  return text.substr(begin, text.find_last_not_of(" \t\r") - begin + 1);
}

// The mimeapps.list files in the order they are consulted.
std::vector<std::string> MimeappsLists(const DesktopDirectories& directories) {
  // Within each directory, every desktop-specific list comes before the generic one, and all
  // config directories come before the data ones. For example, desktops {"gnome"} and config
  // {"/h/.config"} give "/h/.config/gnome-mimeapps.list" and then "/h/.config/mimeapps.list".
  std::vector<std::string> files;
  const auto addDirectory = [&](const std::string& directory) {
    for (const std::string& desktop : directories.desktops) {
      files.push_back(directory + "/" + desktop + "-mimeapps.list");
    }
    files.push_back(directory + "/mimeapps.list");
  };
  for (const std::string& directory : directories.config) addDirectory(directory);
  for (const std::string& directory : directories.data) addDirectory(directory + "/applications");
  return files;
}

std::optional<std::string> ExecOfDesktopFile(const DesktopDirectories& directories,
                                             const std::string& desktopId) {
  // The first data directory that holds the file decides: its Exec value is returned, or nothing
  // when it has none, without looking in later directories.
  for (const std::string& directory : directories.data) {
    const auto text = ReadWholeFile(directory + "/applications/" + desktopId);
    if (!text) continue;
    return DesktopEntryValue(*text, "Desktop Entry", "Exec");
  }
  return std::nullopt;
}

}  // namespace

std::string DesktopExecArgument(const std::string& argument) {
  // First layer: wraps the argument in double quotes and backslash-escapes the four characters
  // that stay special inside them, so a"b becomes "a\"b".
  std::string quoted = "\"";
  for (char c : argument) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
    quoted += c;
  }
  quoted += '"';
  // The value is a string of the entry too: its own escapes come on top,
  // and "%" would start a field code.
  std::string value;
  // Second layer: doubles every backslash, escapes control characters and doubles '%', so "/x/50%"
  // ends up as "/x/50%%" inside its quotes.
  for (char c : quoted) {
    if (c == '\\') {
      value += "\\\\";
    } else if (c == '\n') {
      value += "\\n";
    } else if (c == '\t') {
      value += "\\t";
    } else if (c == '\r') {
      value += "\\r";
    } else if (c == '%') {
      value += "%%";
    } else {
      value += c;
    }
  }
  return value;
}

std::string LauncherDesktopEntry(const std::string& programPath) {
  return "[Desktop Entry]\n"
         "Type=Application\n"
         "Name=tB-rename\n"
         "Comment=Tidy the names of the MP3 files in this folder or this file's folder\n"
         "Exec=" +
         DesktopExecArgument(programPath) +
         " %f\n"
         "MimeType=audio/mpeg;inode/directory;\n"
         "NoDisplay=true\n"
         "Terminal=false\n";
}

// A group starts at its exact header line and ends at the next header. Blank lines and comment
// lines are skipped, and keys and values are trimmed. The first matching key wins, and a localized
// key such as Exec[de] never equals key.
std::optional<std::string> DesktopEntryValue(const std::string& text, const std::string& group,
                                             const std::string& key) {
  std::istringstream in(text);
  std::string line;
  bool inGroup = false;
  while (std::getline(in, line)) {
    line = Trimmed(line);
    if (line.empty() || line.front() == '#') continue;
    if (line.front() == '[') {
      inGroup = line == "[" + group + "]";
      continue;
    }
    if (!inGroup) continue;
    const auto equals = line.find('=');
    // Lines without '=' are ignored.
    if (equals == std::string::npos || Trimmed(line.substr(0, equals)) != key) continue;
    return Trimmed(line.substr(equals + 1));
  }
  return std::nullopt;
}

DesktopDirectories DesktopDirectoriesFromEnvironment() {
  DesktopDirectories directories;
  // The home-based directory heads each list, ahead of the system ones.
  const std::string home = HomeDirectory();
  directories.config.push_back(BaseDirectory("XDG_CONFIG_HOME", home + "/.config"));
  AppendAbsolute(directories.config, Environment("XDG_CONFIG_DIRS"), "/etc/xdg");
  directories.data.push_back(BaseDirectory("XDG_DATA_HOME", home + "/.local/share"));
  AppendAbsolute(directories.data, Environment("XDG_DATA_DIRS"), "/usr/local/share:/usr/share");
  for (std::string desktop : SplitList(Environment("XDG_CURRENT_DESKTOP"), ':')) {
    // Lower-cased to match the desktop-specific mimeapps.list names that MimeappsLists builds.
    for (char& c : desktop) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    directories.desktops.push_back(desktop);
  }
  return directories;
}

std::optional<std::string> DefaultApplicationCommand(const DesktopDirectories& directories,
                                                     const std::string& mimeType) {
  // A list that names the type, but none of whose entries resolve to an Exec line, lets the later
  // lists be tried.
  for (const std::string& list : MimeappsLists(directories)) {
    const auto text = ReadWholeFile(list);
    if (!text) continue;
    const auto defaults = DesktopEntryValue(*text, "Default Applications", mimeType);
    if (!defaults) continue;
    for (const std::string& desktopId : SplitList(*defaults, ';')) {
      if (auto command = ExecOfDesktopFile(directories, desktopId)) return command;
    }
  }
  return std::nullopt;
}

}  // namespace tb::posix
