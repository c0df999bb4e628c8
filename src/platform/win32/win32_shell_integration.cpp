#include "platform/win32/windows_api.h"

#include "core/shell_integration.h"
#include "platform/platform.h"
#include "platform/win32/wide_text.h"

namespace tb {
namespace {

std::wstring ModulePath() {
  std::wstring path(MAX_PATH, L'\0');
  while (true) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    path.resize(path.size() * 2);
  }
}

// Explorer's own registry is the menu: the verb is all it takes.
class Win32ShellIntegration : public ShellIntegration {
 public:
  std::string ProgramPath() override {
    const std::wstring path = ModulePath();
    if (auto text = win32::FromWide(path)) return *text;
    // A folder name outside the code page: the short form names the same
    // file in ASCII, where the volume keeps short names.
    std::wstring shortPath(path.size() + 1, L'\0');
    const DWORD length =
        GetShortPathNameW(path.c_str(), shortPath.data(), static_cast<DWORD>(shortPath.size()));
    if (length > 0 && length < shortPath.size()) {
      shortPath.resize(length);
      if (auto text = win32::FromWide(shortPath)) return *text;
    }
    return win32::FromWideLossy(path);
  }
  std::string FallbackFileType() override { return ""; }
  std::string AllMp3FilesKey() override { return "SystemFileAssociations\\.mp3"; }
  std::string AllFoldersKey() override { return "Directory"; }
  DesktopFiles* Desktop() override { return nullptr; }
};

}  // namespace

std::unique_ptr<ShellIntegration> MakePlatformShellIntegration() {
  return std::make_unique<Win32ShellIntegration>();
}

}  // namespace tb
