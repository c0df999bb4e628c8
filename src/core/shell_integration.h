#pragma once

#include <string>

#include "core/desktop_files.h"

namespace tb {

// What the context-menu verb needs of the desktop beyond the registry: the
// program's own path, and on a desktop without a system-wide file-type
// registry the files that put the program into the file managers' menus.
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

  // The classes key whose verbs the shell shows on every folder, and below
  // it "Background", those on a folder's empty space; empty where the
  // desktop's own files offer folders.
  virtual std::string AllFoldersKey() = 0;

  // The desktop's files, where its context actions and default applications
  // are files; none where the registry verb is the menu.
  virtual DesktopFiles* Desktop() = 0;
};

}  // namespace tb
