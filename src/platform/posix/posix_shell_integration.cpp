#include <filesystem>

#include "core/shell_integration.h"
#include "core/windows1252.h"
#include "platform/platform.h"
#include "platform/posix/posix_desktop_files.h"

namespace tb {
namespace {

// The MIME type of MP3 files, the file type the store gets.
constexpr char kMp3MimeType[] = "audio/mpeg";

std::string Utf8ProgramPath() {
  std::error_code error;
  const std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string() : path.string();
}

// The desktop keeps no verbs in the program's store: the store gets the MIME
// type of MP3 files as their file type, and the file managers' menus are
// files of the desktop.
class PosixShellIntegration : public ShellIntegration {
 public:
  std::string ProgramPath() override {
    const std::string path = Utf8ProgramPath();
    // A path outside the code page cannot be written as it is; the desktop's
    // files, written in UTF-8, still name the program correctly.
    std::optional<std::string> converted = Windows1252FromUtf8(path);
    return converted ? *converted : path;
  }

  std::string FallbackFileType() override { return kMp3MimeType; }
  std::string AllMp3FilesKey() override { return ""; }
  std::string AllFoldersKey() override { return ""; }
  DesktopFiles* Desktop() override { return &desktop_; }

 private:
  posix::PosixDesktopFiles desktop_{posix::DesktopFoldersFromEnvironment(), Utf8ProgramPath()};
};

}  // namespace

std::unique_ptr<ShellIntegration> MakePlatformShellIntegration() {
  return std::make_unique<PosixShellIntegration>();
}

}  // namespace tb
