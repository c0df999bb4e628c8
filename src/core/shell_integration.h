#pragma once

#include <optional>
#include <string>

namespace tb {

// What the context-menu verb needs of the desktop beyond the registry: the
// program's own path, and on a desktop without a system-wide file-type
// registry the entry that puts the program into the file manager's menu.
class ShellIntegration {
 public:
  virtual ~ShellIntegration() = default;

  // The full path of the running program file, Windows-1252.
  virtual std::string ProgramPath() = 0;

  // The file type the settings store gets for .mp3 when it names none;
  // empty where the store is the system's own registry, which is left alone.
  virtual std::string FallbackFileType() = 0;

  // The classes key whose verbs the shell shows on every .mp3 file, whatever
  // file type owns the extension and whichever player the user chose;
  // empty where the shell has none.
  virtual std::string AllMp3FilesKey() = 0;

  // The command of the desktop's default player for MP3 files, when the
  // desktop keeps that outside the registry and names one.
  virtual std::optional<std::string> DesktopDefaultPlayer() = 0;

  // Puts the program into the file manager's "Open With" menu for MP3 files,
  // and takes it away again; nothing where the registry verb is the menu.
  virtual void InstallLauncher() = 0;
  virtual void RemoveLauncher() = 0;
};

}  // namespace tb
