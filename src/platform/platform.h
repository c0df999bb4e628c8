#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/file_system.h"
#include "core/journal_store.h"
#include "core/registry_store.h"
#include "core/shell_integration.h"

namespace tb {

// The file layer of the platform this program is built for.
std::unique_ptr<FileSystem> MakePlatformFileSystem();

// The registry of the platform: the real one on Windows, a file-backed store
// of the same model elsewhere.
std::unique_ptr<RegistryStore> MakePlatformRegistryStore();

// The undo journal of the last batch, kept beside the settings.
std::unique_ptr<JournalStore> MakePlatformJournalStore();

// The program's place in the desktop's file manager.
std::unique_ptr<ShellIntegration> MakePlatformShellIntegration();

// The command line after the program's name, as Windows-1252 texts; what
// the code page lacks travels as a path escape (core/path_escape.h).
std::vector<std::string> ProgramArguments(int argc, char* argv[]);

// The running executable's path as a Windows-1252 text; a character the
// code page lacks becomes "?".
std::string ExecutablePath();

// Whether standard input is a terminal a user can answer from.
bool StandardInputIsTerminal();

// Whether standard output is a terminal that shows ANSI colours; a Windows
// console is switched to show them.
bool StandardOutputTakesColour();

}  // namespace tb
