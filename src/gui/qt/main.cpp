#include <cstdlib>
#include <iostream>
#include <string>

#include "app/program.h"
#include "gui/console/console_renderer.h"
#include "gui/qt/qt_renderer.h"
#include "platform/platform.h"
#include "platform/posix/display_probe.h"

namespace {

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// Qt ends the program when it cannot open its display, so a stale DISPLAY (an
// ended SSH session, a closed virtual display) or none at all (a service, CI)
// means the console front end. A platform named on purpose (offscreen) is
// trusted.
bool DisplayReachable() {
  if (!Environment("QT_QPA_PLATFORM").empty()) return true;
  return tb::posix::WaylandDisplayReachable(Environment("WAYLAND_DISPLAY"),
                                            Environment("XDG_RUNTIME_DIR")) ||
         tb::posix::XDisplayReachable(Environment("DISPLAY"));
}

}  // namespace

int main(int argc, char* argv[]) {
  std::unique_ptr<tb::FileSystem> files = tb::MakePlatformFileSystem();
  std::unique_ptr<tb::RegistryStore> registry = tb::MakePlatformRegistryStore();
  std::unique_ptr<tb::ShellIntegration> shell = tb::MakePlatformShellIntegration();
  if (!DisplayReachable()) {
    tb::ConsoleRenderer renderer(std::cout, std::cerr, std::cin, tb::StandardInputIsTerminal());
    return tb::RunProgram(renderer, *files, *registry, *shell, tb::ProgramArguments(argc, argv));
  }
  tb::QtRenderer renderer(argc, argv);
  return tb::RunProgram(renderer, *files, *registry, *shell, tb::ProgramArguments(argc, argv));
}
