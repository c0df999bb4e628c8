#include <gtest/gtest.h>
#include "platform/win32/windows_api.h"

#include <cstdint>
#include <string>

#include "app/form1.h"
#include "fake_shell_integration.h"
#include "gui/win32/win32_renderer.h"
#include "platform/win32/wide_text.h"
#include "registry/tree_registry_store.h"
#include "rename_hook_file_system.h"
#include "scratch_folder.h"

namespace tb {
namespace {

// The Win32 front end with the message boxes answered at once (No to a
// question) and a fake clock: each reading 5 ms after the one before.
class FakeClockWin32Renderer : public Win32Renderer {
 public:
  using Win32Renderer::Win32Renderer;
  bool ShowMessageBox(MessageKind kind, const std::string&, const std::string&) override {
    return kind != MessageKind::Confirmation;
  }
  std::int64_t Milliseconds() override { return now_ += 5; }

 private:
  std::int64_t now_ = 0;
};

std::wstring WindowText(HWND window) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), text.size())));
  return text;
}

// A large folder: the window is up before the first rename, and once the
// renaming has taken more than half a second the log control's last line
// says how far it is; at the end the log is the run's own. 200 files with
// 5 ms per file stand for more files at less (files are slow under Wine).
TEST(ProgressWindowTest, TheWindowShowsBeforeTheFirstRenameAndALongPassShowsItsProgress) {
  testing::ScratchFolder folder;
  for (int i = 0; i < 200; ++i) {
    folder.WriteNative("song_" + std::to_string(10000 + i) + ".mp3", "x");
  }
  testing::RenameHookFileSystem files(folder.Files());
  FakeClockWin32Renderer renderer(GetModuleHandleW(nullptr));
  TApplication application(renderer);
  const auto registry = MakeMemoryRegistryStore();
  testing::FakeShellIntegration shell;
  TForm1 form(application, files, *registry, shell, {folder.Dir()});
  const std::wstring log = win32::ToWidePath(
      "Welcome to tarnBrooklet - rename\r\n"
      "   Renaming Files In: " +
      folder.Dir());
  int renames = 0;
  bool shownAtFirstRename = false;
  std::wstring logAtFirstRename;
  std::wstring logAtRename150;
  files.beforeRename = [&](const std::string&, const std::string&) {
    ++renames;
    if (renames == 1) {
      shownAtFirstRename = IsWindowVisible(renderer.WindowOf(form)) != FALSE;
      logAtFirstRename = WindowText(renderer.WindowOf(form.Memo1));
    }
    if (renames == 150) logAtRename150 = WindowText(renderer.WindowOf(form.Memo1));
  };

  form.FormCreate();

  EXPECT_EQ(renames, 200);
  EXPECT_TRUE(shownAtFirstRename);
  EXPECT_EQ(logAtFirstRename, log);
  // The pass began at 5 ms and file k begins at 5 + 5k ms: shown from file
  // 101 on, then every 100 ms.
  EXPECT_EQ(logAtRename150, log + L"\r\n141 of 200 files");
  EXPECT_EQ(WindowText(renderer.WindowOf(form.Memo1)), log);
}

}  // namespace
}  // namespace tb
