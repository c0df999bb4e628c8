/*
 * Provides the core's desktop files on POSIX. DesktopFoldersFromEnvironment builds the config,
 * data and desktop lists from $HOME and the XDG variables. PosixDesktopFiles reads, replaces and
 * removes single files. Write creates missing parent folders and writes the text to a temporary
 * file through WriteSyncedTemporary. It then sets that file's mode and moves it into place with
 * CommitTemporary. Failures are raised as runtime_error carrying the system's text.
 */
#include "platform/posix/posix_desktop_files.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/posix/posix_file_errors.h"
#include "platform/posix/reg_atomic_file.h"

namespace tb::posix {
namespace {

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

std::string HomeDirectory() {
  std::string home = Environment("HOME");
  if (!home.empty()) return home;
  const passwd* user = getpwuid(getuid());
  return user != nullptr ? user->pw_dir : "/";
}

// Empty items are dropped, so callers may use item.front().
std::vector<std::string> SplitList(const std::string& text, char separator) {
  std::vector<std::string> items;
  std::string item;
  std::istringstream in(text);
  while (std::getline(in, item, separator)) {
    if (!item.empty()) items.push_back(item);
  }
  return items;
}

std::string BaseDirectory(const char* name, const std::string& fallback) {
  const std::string value = Environment(name);
  return !value.empty() && value.front() == '/' ? value : fallback;
}

// An empty list uses the fallback, and relative entries are skipped.
void AppendAbsolute(std::vector<std::string>& directories, const std::string& list,
                    const std::string& fallback) {
  for (const std::string& item : SplitList(list.empty() ? fallback : list, ':')) {
    if (item.front() == '/') directories.push_back(item);
  }
}

}  // namespace

DesktopFolders DesktopFoldersFromEnvironment() {
  DesktopFolders folders;
  const std::string home = HomeDirectory();
  // The home-based folder heads each list, ahead of the system ones.
  folders.config.push_back(BaseDirectory("XDG_CONFIG_HOME", home + "/.config"));
  AppendAbsolute(folders.config, Environment("XDG_CONFIG_DIRS"), "/etc/xdg");
  folders.data.push_back(BaseDirectory("XDG_DATA_HOME", home + "/.local/share"));
  AppendAbsolute(folders.data, Environment("XDG_DATA_DIRS"), "/usr/local/share:/usr/share");
  for (std::string desktop : SplitList(Environment("XDG_CURRENT_DESKTOP"), ':')) {
    // Lower-cased to match the lower-case desktop names used in file names.
    for (char& c : desktop) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    folders.desktops.push_back(desktop);
  }
  return folders;
}

PosixDesktopFiles::PosixDesktopFiles(DesktopFolders folders, std::string programPath)
    : folders_(std::move(folders)), programPath_(std::move(programPath)) {}

std::optional<std::string> PosixDesktopFiles::Read(const std::string& path) {
  std::error_code error;
  // Missing files, folders and any other non-regular entry all read as nothing; the error_code
  // overload keeps this from throwing.
  if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  // Any read failure other than reaching the end of file gives nothing.
  if (!in && !in.eof()) return std::nullopt;
  return text.str();
}

void PosixDesktopFiles::Write(const std::string& path, const std::string& text, bool executable) {
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  std::error_code error;
  // A folder that already exists is not an error.
  std::filesystem::create_directories(folder, error);
  if (error) {
    throw std::runtime_error("cannot create the folder of " + path + ": " +
                             SystemErrorText(error.value()));
  }
  struct stat old {};
  // The old mode is read before the temporary is written, so that the replacement can take it
  // over.
  const bool existed = stat(path.c_str(), &old) == 0;
  const std::string temporary = WriteSyncedTemporary(path, text);
  // New files are readable by all, as the desktop's own are.
  mode_t mode = existed ? old.st_mode & 07777 : 0644;
  // Executable by whoever may read it.
  if (executable) mode |= ((mode & 0444) >> 2) | 0100;
  if (chmod(temporary.c_str(), mode) != 0) {
    const int code = errno;
    // The temporary file is removed, so a failed chmod leaves no stray file beside the target.
    unlink(temporary.c_str());
    throw std::runtime_error("cannot write " + path + ": " + SystemErrorText(code));
  }
  CommitTemporary(temporary, path);
}

bool PosixDesktopFiles::Remove(const std::string& path) {
  // Returns whether a file was removed: an absent file gives false, and any other failure throws.
  if (unlink(path.c_str()) == 0) return true;
  if (errno == ENOENT) return false;
  throw std::runtime_error("cannot remove " + path + ": " + SystemErrorText(errno));
}

}  // namespace tb::posix
