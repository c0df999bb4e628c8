#include <cstdlib>
#include <iostream>

#include "app/program.h"
#include "gui/console/console_renderer.h"
#include "gui/qt/qt_renderer.h"
#include "platform/platform.h"

namespace {

// Without any of these there is no display to open a window on (a plain
// SSH session, a service, CI), and the console front end takes over.
bool DisplayReachable() {
  for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') return true;
  }
  return false;
}

}  // namespace

int main(int argc, char* argv[]) {
  std::unique_ptr<tb::FileSystem> files = tb::MakePlatformFileSystem();
  std::unique_ptr<tb::RegistryStore> registry = tb::MakePlatformRegistryStore();
  if (!DisplayReachable()) {
    tb::ConsoleRenderer renderer(std::cout, std::cerr, std::cin, tb::StandardInputIsTerminal());
    return tb::RunProgram(renderer, *files, *registry, tb::ProgramArguments(argc, argv));
  }
  tb::QtRenderer renderer(argc, argv);
  return tb::RunProgram(renderer, *files, *registry, tb::ProgramArguments(argc, argv));
}
