#include "app/program.h"

#include "app/form1.h"
#include "forms/application.h"
#include "rename/memory_word_lists.h"

namespace tb {

int RunProgram(Renderer& renderer, FileSystem& files, const std::vector<std::string>& arguments) {
  TApplication application(renderer);
  application.SetTitle(kApplicationTitle);
  // No settings are read yet, so every word list is empty.
  MemoryWordLists wordLists;
  TForm1 form1(application, files, wordLists, arguments);
  // An error escaping the batch is shown; the window still appears and stays.
  application.HandleEvent([&] { form1.FormCreate(); });
  form1.Show();
  application.Run();
  return 0;
}

}  // namespace tb
