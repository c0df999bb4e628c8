#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "core/shell_integration.h"
#include "core/windows1252.h"
#include "platform/platform.h"
#include "platform/posix/desktop_entry.h"

namespace tb {
namespace {

// The desktop keeps no verbs in the program's store: the store gets the MIME
// type of MP3 files as their file type, and a desktop entry under the user's
// applications puts the program into the file manager's "Open With" menu.
class PosixShellIntegration : public ShellIntegration {
 public:
  std::string ProgramPath() override {
    const std::string path = Utf8ProgramPath();
    // A path outside the code page cannot be written as it is; the entry,
    // written in UTF-8, still names the program correctly.
    std::optional<std::string> converted = Windows1252FromUtf8(path);
    return converted ? *converted : path;
  }

  std::string FallbackFileType() override { return posix::kMp3MimeType; }
  std::string AllMp3FilesKey() override { return ""; }

  std::optional<std::string> DesktopDefaultPlayer() override {
    const auto command = posix::DefaultApplicationCommand(
        posix::DesktopDirectoriesFromEnvironment(), posix::kMp3MimeType);
    if (!command) return std::nullopt;
    std::optional<std::string> converted = Windows1252FromUtf8(*command);
    return converted ? converted : command;
  }

  void InstallLauncher() override {
    const std::filesystem::path entry = EntryPath();
    std::error_code error;
    std::filesystem::create_directories(entry.parent_path(), error);
    // Written beside and renamed over, so a file manager never reads half an entry.
    const std::filesystem::path partial = entry.string() + ".new";
    {
      std::ofstream out(partial, std::ios::binary | std::ios::trunc);
      out << posix::LauncherDesktopEntry(Utf8ProgramPath());
      if (!out.flush()) {
        std::filesystem::remove(partial, error);
        return;
      }
    }
    std::filesystem::rename(partial, entry, error);
  }

  void RemoveLauncher() override {
    std::error_code error;
    std::filesystem::remove(EntryPath(), error);
  }

 private:
  static std::string Utf8ProgramPath() {
    std::error_code error;
    const std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : path.string();
  }

  static std::filesystem::path EntryPath() {
    return posix::DesktopDirectoriesFromEnvironment().data.front() +
           "/applications/tb-rename.desktop";
  }
};

}  // namespace

std::unique_ptr<ShellIntegration> MakePlatformShellIntegration() {
  return std::make_unique<PosixShellIntegration>();
}

}  // namespace tb
