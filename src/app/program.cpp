#include "app/program.h"

#include "app/form1.h"
#include "forms/application.h"

namespace tb {

int RunProgram(Renderer& renderer, FileSystem& files, RegistryStore& registry,
               const std::vector<std::string>& arguments,
               const TPreviousInstance& previousInstance) {
  TApplication application(renderer);
  application.SetTitle(kApplicationTitle);
  TForm1 form1(application, files, registry, arguments, previousInstance);
  // An error escaping the batch is shown; the window still appears and stays.
  // The exit code tells a script that the batch stopped short.
  int exitCode = 0;
  try {
    form1.FormCreate();
  } catch (const std::exception& error) {
    application.ShowException(error);
    exitCode = 1;
  }
  form1.Show();
  application.Run();
  return exitCode;
}

}  // namespace tb
