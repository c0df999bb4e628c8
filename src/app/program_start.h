#pragma once

#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "app/command_line.h"
#include "core/file_system.h"
#include "core/instance_services.h"
#include "core/journal_store.h"
#include "core/registry_store.h"
#include "core/shell_integration.h"
#include "forms/renderer.h"

// The start both front ends' mains share: which mode the command line asks
// for, and what each mode is given.
namespace tb {

// What the platform gives a start, made by the main.
struct StartServices {
  FileSystem& files;
  RegistryStore& registry;
  ShellIntegration& shell;
  JournalStore& journal;
  InstanceServices& instance;
  // The executable's path, by whose name a previous copy is found.
  std::string executablePath;
};

// What the front end adds.
struct FrontEnd {
  std::ostream& out;
  std::ostream& errors;
  // Called before a mode that answers on the console rather than in a window.
  std::function<void()> useConsoleOutput;
  // Whether out, once in use, shows colours: a terminal that does.
  std::function<bool()> outputTakesColour;
  // The renderer of a run with a window; called once a previous copy is known.
  std::function<std::unique_ptr<Renderer>()> makeRenderer;
};

// Answers help, version and a wrong command line at once; runs a preview, an
// undo, a registration or its removal without a window, the guard only
// waiting for other copies' file work; otherwise detects a previous copy and
// runs the program. Returns the process exit code: 1 as well when an answer,
// a plan or a log printed on standard output could not be written, or when
// an error nobody else caught ended the start (one line on the errors stream
// says which).
int RunStart(const CommandLine& commandLine, StartServices& services, FrontEnd& frontEnd);

}  // namespace tb
