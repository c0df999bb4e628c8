#include <windows.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "app/preview_command.h"
#include "app/program.h"
#include "app/undo_command.h"
#include "gui/win32/win32_renderer.h"
#include "platform/platform.h"
#include "platform/win32/win32_instance.h"

namespace {

// A windowed program started from a console has no standard output unless
// it was redirected; the plan then goes to the console it was started from.
void AttachConsoleOutput() {
  const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  if ((output == nullptr || output == INVALID_HANDLE_VALUE) &&
      AttachConsole(ATTACH_PARENT_PROCESS)) {
    std::freopen("CONOUT$", "w", stdout);
    std::freopen("CONOUT$", "w", stderr);
  }
  SetConsoleOutputCP(CP_UTF8);
}

}  // namespace

int main(int argc, char* argv[]) {
  const std::vector<std::string> arguments = tb::ProgramArguments(argc, argv);
  if (tb::IsPreviewCommand(arguments)) {
    AttachConsoleOutput();
    // No guard: a preview shows no window and activates none; it only waits
    // for other copies' file work.
    tb::win32::Win32InstanceServices instance;
    return tb::RunPreviewCommand(arguments, *tb::MakePlatformFileSystem(),
                                 *tb::MakePlatformRegistryStore(), instance,
                                 {std::cout, std::cerr, tb::StandardOutputTakesColour()});
  }
  const std::unique_ptr<tb::JournalStore> journal = tb::MakePlatformJournalStore();
  if (tb::IsUndoCommand(arguments)) {
    AttachConsoleOutput();
    // Like a preview: no window, only the wait for other copies' file work.
    tb::win32::Win32InstanceServices instance;
    return tb::RunUndoCommand(
        arguments,
        {*tb::MakePlatformFileSystem(), *tb::MakePlatformRegistryStore(), *journal, instance},
        std::cout, std::cerr);
  }
  // Before the program names itself: the mutex carries the executable's name.
  tb::win32::Win32InstanceServices instance;
  tb::TPreviousInstance previousInstance(instance);
  previousInstance.DetectPrevious(tb::DefaultApplicationTitle(tb::ExecutablePath()));

  std::unique_ptr<tb::FileSystem> files = tb::MakePlatformFileSystem();
  std::unique_ptr<tb::RegistryStore> registry = tb::MakePlatformRegistryStore();
  std::unique_ptr<tb::ShellIntegration> shell = tb::MakePlatformShellIntegration();
  tb::Win32Renderer renderer(GetModuleHandleW(nullptr));
  return tb::RunProgram(renderer, *files, *registry, *shell, arguments, previousInstance,
                        journal.get());
}
