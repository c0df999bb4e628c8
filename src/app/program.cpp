#include "app/program.h"

#include "app/form1.h"
#include "app/form2.h"
#include "forms/application.h"

namespace tb {

int RunProgram(Renderer& renderer, FileSystem& files, RegistryStore& registry,
               ShellIntegration& shell, const std::vector<std::string>& arguments,
               const TPreviousInstance& previousInstance) {
  TApplication application(renderer);
  application.SetTitle(kApplicationTitle);
  TForm1 form1(application, files, registry, shell, arguments, previousInstance);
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
  TForm2 form2(application, form1.RegistryEnhanced1, shell);
  form1.SetConfigurationDialog(form2);
  application.Run();
  return exitCode;
}

}  // namespace tb
