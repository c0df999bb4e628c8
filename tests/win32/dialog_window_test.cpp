#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>

#include <cstdlib>
#include <string>

#include "app/program.h"
#include "fake_shell_integration.h"
#include "gui/win32/win32_renderer.h"
#include "platform/platform.h"
#include "registry/tree_registry_store.h"

namespace tb {
namespace {

// The Win32 front end with the message boxes answered at once.
class UnattendedWin32Renderer : public Win32Renderer {
 public:
  using Win32Renderer::Win32Renderer;
  bool ShowMessageBox(MessageKind kind, const std::string&, const std::string&) override {
    return kind != MessageKind::Confirmation;
  }
};

HWND FindChild(HWND parent, const wchar_t* text) {
  struct Search {
    const wchar_t* text;
    HWND found;
  } search{text, nullptr};
  EnumChildWindows(
      parent,
      [](HWND window, LPARAM data) -> BOOL {
        auto* s = reinterpret_cast<Search*>(data);
        wchar_t caption[256] = {};
        GetWindowTextW(window, caption, 256);
        if (std::wstring(caption) != s->text) return TRUE;
        s->found = window;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

RECT PlaceInParent(HWND window) {
  RECT place;
  GetWindowRect(window, &place);
  MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&place), 2);
  return place;
}

struct Inspection {
  bool done = false;
  HWND dialog = nullptr;
  RECT cancel{};
  bool genreEnabled = true;
  bool lowBitrateEnabledAfterRecursion = true;
  bool pageAboveTabControl = false;
};
Inspection inspection;

// Runs inside the program's message loop: opens the dialog as a user would,
// reads it, clicks through it and leaves by Cancel.
void CALLBACK Inspect(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  const HWND main = FindWindowW(Win32Renderer::kFormClass, L"tarnBrooklet - rename v0.91.2");
  SendMessageW(FindChild(main, L"Configuration"), BM_CLICK, 0, 0);
  HWND dialog = nullptr;
  for (HWND window = FindWindowW(Win32Renderer::kFormClass, nullptr); window != nullptr;
       window = FindWindowExW(nullptr, window, Win32Renderer::kFormClass, nullptr)) {
    if (IsWindowVisible(window)) dialog = window;
  }
  inspection.dialog = dialog;
  inspection.cancel = PlaceInParent(FindChild(dialog, L"&Cancel"));
  // The tab control spans the page control: the page must lie above it, or
  // it is clipped away and the tab shows empty.
  const HWND tabs =
      FindWindowExW(GetParent(FindChild(dialog, L"Normal")), nullptr, WC_TABCONTROLW, nullptr);
  RECT area;
  GetClientRect(GetParent(tabs), &area);
  const HWND atMiddle = ChildWindowFromPointEx(GetParent(tabs), {area.right / 2, area.bottom / 2},
                                               CWP_SKIPINVISIBLE | CWP_SKIPTRANSPARENT);
  inspection.pageAboveTabControl = atMiddle != nullptr && atMiddle != tabs;
  inspection.genreEnabled = IsWindowEnabled(FindChild(
      dialog, L"Add ID3TAG 'Directory' Genre (if mp3-file is in ./Blues/ add Blues as genre)"));
  SendMessageW(FindChild(dialog, L"Recurse Subdirectories."), BM_CLICK, 0, 0);
  inspection.lowBitrateEnabledAfterRecursion = IsWindowEnabled(
      FindChild(dialog, L"Move files with bitrate less than 128 to 'lowbitrate' directory."));
  inspection.done = true;
  SendMessageW(FindChild(dialog, L"&Cancel"), BM_CLICK, 0, 0);
}

// The DPI the windows are drawn at: TB_TEST_DPI where a test runs this one
// again at another, else the system's 96.
int ExpectedDpi() {
  const char* dpi = std::getenv("TB_TEST_DPI");
  return dpi != nullptr ? std::atoi(dpi) : 96;
}

TEST(DialogWindowTest, ConfigurationButtonOpensTheDialogWhoseControlsDriveTheHandlers) {
  // As the program's manifest makes it.
  SetThreadDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
  const int dpi = ExpectedDpi();
  const auto scaled = [dpi](int pixels) { return MulDiv(pixels, dpi, 96); };
  UnattendedWin32Renderer renderer(GetModuleHandleW(nullptr));
  auto files = MakePlatformFileSystem();
  auto registry = MakeMemoryRegistryStore();
  testing::FakeShellIntegration shell;
  SetTimer(nullptr, 0, 500, &Inspect);
  RunProgram(renderer, *files, *registry, shell, {});

  ASSERT_TRUE(inspection.done);
  ASSERT_NE(inspection.dialog, nullptr);
  RECT client;
  GetClientRect(inspection.dialog, &client);
  EXPECT_EQ(static_cast<int>(GetDpiForWindow(inspection.dialog)), dpi);
  EXPECT_EQ(client.right, scaled(408));
  EXPECT_EQ(client.bottom, scaled(321));
  EXPECT_EQ(GetWindowLongPtrW(inspection.dialog, GWL_STYLE) & WS_SYSMENU, 0);
  EXPECT_EQ(inspection.cancel.left, scaled(248));
  EXPECT_EQ(inspection.cancel.top, scaled(3));
  EXPECT_EQ(inspection.cancel.right - inspection.cancel.left, scaled(75));
  EXPECT_FALSE(inspection.genreEnabled);
  EXPECT_FALSE(inspection.lowBitrateEnabledAfterRecursion);
  EXPECT_TRUE(inspection.pageAboveTabControl);
  // Cancel stored nothing.
  EXPECT_EQ(registry->OpenKey(RootHive::LocalMachine, "Software\\tarnBrooklet\\tB-rename", false),
            nullptr);
}

// The same at 144 DPI, the setting a user picks for 150 %: this test again
// in a process of its own, which reads the setting as it starts.
TEST(DialogWindowTest, At144DpiEveryControlIsOneAndAHalfTimesAsLarge) {
  if (std::getenv("TB_TEST_DPI") != nullptr) GTEST_SKIP() << "runs inside the other DPI";
  constexpr wchar_t kDesktop[] = L"Control Panel\\Desktop";
  DWORD saved = 0;
  DWORD size = sizeof saved;
  const bool hadSetting = RegGetValueW(HKEY_CURRENT_USER, kDesktop, L"LogPixels", RRF_RT_REG_DWORD,
                                       nullptr, &saved, &size) == ERROR_SUCCESS;
  DWORD dpi = 144;
  ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, kDesktop, L"LogPixels", REG_DWORD, &dpi, sizeof dpi),
            ERROR_SUCCESS);
  wchar_t self[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring command =
      std::wstring(L"\"") + self + L"\" --gtest_filter=DialogWindowTest.ConfigurationButton*";
  SetEnvironmentVariableW(L"TB_TEST_DPI", L"144");
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  const BOOL started = CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                      nullptr, &startup, &process);
  SetEnvironmentVariableW(L"TB_TEST_DPI", nullptr);
  DWORD exitCode = 1;
  if (started) {
    WaitForSingleObject(process.hProcess, 120000);
    GetExitCodeProcess(process.hProcess, &exitCode);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
  }
  if (hadSetting) {
    RegSetKeyValueW(HKEY_CURRENT_USER, kDesktop, L"LogPixels", REG_DWORD, &saved, sizeof saved);
  } else {
    RegDeleteKeyValueW(HKEY_CURRENT_USER, kDesktop, L"LogPixels");
  }
  ASSERT_TRUE(started);
  EXPECT_EQ(exitCode, 0u) << "the test at 144 DPI failed; its output is above";
}

}  // namespace
}  // namespace tb
