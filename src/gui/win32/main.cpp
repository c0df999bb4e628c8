#include "platform/win32/windows_api.h"

#include <cstdio>
#include <iostream>
#include <memory>

#include "app/command_line.h"
#include "app/program_start.h"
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
  std::unique_ptr<tb::FileSystem> files = tb::MakePlatformFileSystem();
  const tb::CommandLine commandLine = tb::ReadCommandLine(tb::ProgramArguments(argc, argv), *files);
  std::unique_ptr<tb::RegistryStore> registry = tb::MakePlatformRegistryStore();
  std::unique_ptr<tb::ShellIntegration> shell = tb::MakePlatformShellIntegration();
  std::unique_ptr<tb::JournalStore> journal = tb::MakePlatformJournalStore();
  // Before the program names itself: the mutex carries the executable's name.
  tb::win32::Win32InstanceServices instance;
  tb::StartServices services{*files, *registry, *shell, *journal, instance, tb::ExecutablePath()};
  tb::FrontEnd frontEnd{
      std::cout, std::cerr, AttachConsoleOutput, tb::StandardOutputTakesColour,
      [] { return std::make_unique<tb::Win32Renderer>(GetModuleHandleW(nullptr)); }};
  return tb::RunStart(commandLine, services, frontEnd);
}
