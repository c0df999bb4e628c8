#include <windows.h>

#include "app/program.h"
#include "gui/win32/win32_renderer.h"
#include "platform/platform.h"
#include "platform/win32/win32_instance.h"

int main(int argc, char* argv[]) {
  // Before the program names itself: the mutex carries the executable's name.
  tb::win32::Win32InstanceServices instance;
  tb::TPreviousInstance previousInstance(instance);
  previousInstance.DetectPrevious(tb::DefaultApplicationTitle(tb::ExecutablePath()));

  std::unique_ptr<tb::FileSystem> files = tb::MakePlatformFileSystem();
  std::unique_ptr<tb::RegistryStore> registry = tb::MakePlatformRegistryStore();
  std::unique_ptr<tb::ShellIntegration> shell = tb::MakePlatformShellIntegration();
  tb::Win32Renderer renderer(GetModuleHandleW(nullptr));
  return tb::RunProgram(renderer, *files, *registry, *shell, tb::ProgramArguments(argc, argv),
                        previousInstance);
}
