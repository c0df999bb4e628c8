#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "components/just_one32.h"
#include "core/file_system.h"
#include "core/journal_store.h"
#include "core/registry_store.h"
#include "core/shell_integration.h"
#include "forms/renderer.h"

namespace tb {

inline constexpr const char* kApplicationTitle = "tarnBrooklet - rename";

// The program: sets the application title, creates the main window, runs its
// start-up batch, shows the window and runs the message loop until the
// program ends. arguments: the command line after the program's name, as
// Windows-1252 texts; previousInstance: what start-up learned about other
// copies; undoJournal: where a batch is journaled when the settings ask for
// it (none: never); wholeFileList: where the whole list of files left alone
// or failed on goes when the window sums it up (none: nowhere). Returns the
// process exit code: 1 when an error stopped the batch or a change it tried
// failed (a refusal by design, such as a taken name, is no failure),
// otherwise 0.
int RunProgram(Renderer& renderer, FileSystem& files, RegistryStore& registry,
               ShellIntegration& shell, const std::vector<std::string>& arguments,
               const TPreviousInstance& previousInstance = LonePreviousInstance(),
               JournalStore* undoJournal = nullptr, std::ostream* wholeFileList = nullptr);

}  // namespace tb
