#include <QCoreApplication>
#include <QDir>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/program.h"
#include "app/program_start.h"
#include "gui/console/console_renderer.h"
#include "gui/qt/qt_renderer.h"
#include "platform/platform.h"
#include "platform/posix/display_probe.h"
#include "platform/posix/posix_instance.h"
#include "platform/posix/posix_terminal.h"
#include "platform/posix/reg_file_store.h"

namespace {

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// Whether Qt can load the platform plugin of that name ("xcb", "wayland"):
// without it Qt ends the program instead of failing softly.
bool PlatformPluginPresent(const std::string& name) {
  const QString prefix = QString::fromStdString("libq" + name);
  for (const QString& path : QCoreApplication::libraryPaths()) {
    const QDir platforms(path + "/platforms");
    if (!platforms.entryList({prefix + "*.so"}, QDir::Files).isEmpty()) {
      return true;
    }
  }
  return false;
}

// The window system Qt is to use, or nothing for the console. Qt ends the
// program when it cannot open its display, and waits forever for one that
// accepts but never answers, so a stale DISPLAY (an ended SSH session, a
// closed virtual display), a hung server or none at all (a service, CI)
// means the console front end, and so does a display whose plugin is not
// installed. A platform named on purpose (offscreen) is trusted.
std::optional<std::string> ChosenPlatform() {
  const std::string named = Environment("QT_QPA_PLATFORM");
  if (!named.empty()) return named;
  // The display first: without one, as for a batch run by a script, Qt
  // is not asked anything.
  if (tb::posix::WaylandDisplayReachable(Environment("WAYLAND_DISPLAY"),
                                         Environment("XDG_RUNTIME_DIR")) &&
      PlatformPluginPresent("wayland")) {
    return "wayland";
  }
  if (tb::posix::XDisplayReachable(Environment("DISPLAY")) && PlatformPluginPresent("xcb")) {
    return "xcb";
  }
  return std::nullopt;
}

}  // namespace

int main(int argc, char* argv[]) {
  std::unique_ptr<tb::FileSystem> files = tb::MakePlatformFileSystem();
  const tb::CommandLine commandLine = tb::ReadCommandLine(tb::ProgramArguments(argc, argv), *files);
  std::unique_ptr<tb::RegistryStore> registry = tb::MakePlatformRegistryStore();
  std::unique_ptr<tb::ShellIntegration> shell = tb::MakePlatformShellIntegration();
  std::unique_ptr<tb::JournalStore> journal = tb::MakePlatformJournalStore();
  // Before the program names itself: the lock carries the executable's name.
  tb::posix::PosixInstanceServices instance(tb::kApplicationTitle);
  tb::StartServices services{*files, *registry, *shell, *journal, instance, tb::ExecutablePath()};
  tb::FrontEnd frontEnd{std::cout, std::cerr, [] {}, tb::StandardOutputTakesColour,
                        [&]() -> std::unique_ptr<tb::Renderer> {
                          const std::optional<std::string> platform = ChosenPlatform();
                          if (!platform) {
                            return std::make_unique<tb::ConsoleRenderer>(
                                std::cout, std::cerr, std::cin, tb::StandardInputIsTerminal(),
                                tb::posix::StandardOutputIsTerminal(),
                                "The settings dialog needs a display; the settings are kept in " +
                                    tb::posix::DefaultRegistryFilePath());
                          }
                          // The plugin probed, not one Qt would pick by itself.
                          setenv("QT_QPA_PLATFORM", platform->c_str(), 1);
                          auto renderer = std::make_unique<tb::QtRenderer>(argc, argv);
                          if (instance.ActivationSocket() >= 0) {
                            renderer->BringForwardWhenAsked(instance.ActivationSocket(), [&] {
                              return instance.TakeActivationRequests();
                            });
                          }
                          return renderer;
                        }};
  return tb::RunStart(commandLine, services, frontEnd);
}
