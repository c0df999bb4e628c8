// Renders the main window (without and with a file) and every tab of the
// configuration dialog into PNG files for review: tb_win32_screenshots DIR.
// At a DPI other than 96 (the prefix's LogPixels) the names end in it, as
// "dialog-tab1-144dpi.png".
#include "platform/win32/windows_api.h"

#include <commctrl.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/program.h"
#include "fake_shell_integration.h"
#include "gui/win32/win32_renderer.h"
#include "platform/platform.h"
#include "png_file.h"
#include "registry/tree_registry_store.h"

namespace {

// Message boxes are answered at once: nobody is there to click them.
class UnattendedWin32Renderer : public tb::Win32Renderer {
 public:
  using Win32Renderer::Win32Renderer;
  bool ShowMessageBox(tb::MessageKind kind, const std::string&, const std::string&) override {
    return kind != tb::MessageKind::Confirmation;
  }
};

// The form window on show: one at a time, as the main window hides when the
// dialog opens.
HWND ShownForm() {
  for (HWND window = FindWindowW(tb::Win32Renderer::kFormClass, nullptr); window != nullptr;
       window = FindWindowExW(nullptr, window, tb::Win32Renderer::kFormClass, nullptr)) {
    if (IsWindowVisible(window)) return window;
  }
  return nullptr;
}

HWND FindChild(HWND parent, const std::function<bool(HWND)>& wanted) {
  struct Search {
    const std::function<bool(HWND)>& wanted;
    HWND found;
  } search{wanted, nullptr};
  EnumChildWindows(
      parent,
      [](HWND window, LPARAM data) -> BOOL {
        auto* s = reinterpret_cast<Search*>(data);
        if (!s->wanted(window)) return TRUE;
        s->found = window;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

bool HasClass(HWND window, const wchar_t* name) {
  wchar_t found[64] = {};
  GetClassNameW(window, found, 64);
  return _wcsicmp(found, name) == 0;
}

// Paints the window now and copies its client area, what the program draws.
void Save(HWND window, const std::wstring& path) {
  if (window == nullptr) {
    std::fwprintf(stderr, L"no window for %ls\n", path.c_str());
    return;
  }
  RedrawWindow(window, nullptr, nullptr,
               RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  RECT client;
  GetClientRect(window, &client);
  const int width = client.right;
  const int height = client.bottom;
  const HDC source = GetDC(window);
  const HDC copy = CreateCompatibleDC(source);
  BITMAPINFO format{};
  format.bmiHeader.biSize = sizeof format.bmiHeader;
  format.bmiHeader.biWidth = width;
  format.bmiHeader.biHeight = -height;  // top row first
  format.bmiHeader.biPlanes = 1;
  format.bmiHeader.biBitCount = 32;
  format.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  const HBITMAP bitmap = CreateDIBSection(copy, &format, DIB_RGB_COLORS, &bits, nullptr, 0);
  const HGDIOBJ old = SelectObject(copy, bitmap);
  BitBlt(copy, 0, 0, width, height, source, 0, 0, SRCCOPY);
  GdiFlush();
  const auto* bgrx = static_cast<const uint8_t*>(bits);
  std::vector<uint8_t> rgb;
  rgb.reserve(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
  for (size_t pixel = 0; pixel < static_cast<size_t>(width) * static_cast<size_t>(height);
       ++pixel) {
    rgb.insert(rgb.end(), {bgrx[pixel * 4 + 2], bgrx[pixel * 4 + 1], bgrx[pixel * 4]});
  }
  SelectObject(copy, old);
  DeleteObject(bitmap);
  DeleteDC(copy);
  ReleaseDC(window, source);
  if (!tb::testing::WritePng(path, width, height, rgb)) {
    std::fwprintf(stderr, L"cannot save %ls\n", path.c_str());
  }
}

std::function<void()> grabNow;

void CALLBACK Grab(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  grabNow();
  PostQuitMessage(0);
}

// Renders one program run: grab runs once its windows are up, then ends it.
// Each run has a renderer of its own: a renderer knows windows by the address
// of their form, and the next run's forms may sit where this run's did.
void RenderRun(const std::vector<std::string>& arguments, std::function<void()> grab) {
  UnattendedWin32Renderer renderer(GetModuleHandleW(nullptr));
  std::unique_ptr<tb::FileSystem> files = tb::MakePlatformFileSystem();
  std::unique_ptr<tb::RegistryStore> registry = tb::MakeMemoryRegistryStore();
  tb::testing::FakeShellIntegration shell;
  grabNow = std::move(grab);
  SetTimer(nullptr, 0, 500, &Grab);
  tb::RunProgram(renderer, *files, *registry, shell, arguments);
}

// Chooses each tab as a click would: the tab control selects it and tells
// its parent.
void SaveEveryTab(HWND dialog, const std::wstring& out, const std::wstring& suffix) {
  const HWND tabs = FindChild(dialog, [](HWND w) { return HasClass(w, WC_TABCONTROLW); });
  const int count =
      tabs != nullptr ? static_cast<int>(SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0)) : 0;
  for (int tab = 0; tab < count; ++tab) {
    SendMessageW(tabs, TCM_SETCURSEL, static_cast<WPARAM>(tab), 0);
    NMHDR change{tabs, static_cast<UINT_PTR>(GetDlgCtrlID(tabs)), static_cast<UINT>(TCN_SELCHANGE)};
    SendMessageW(GetParent(tabs), WM_NOTIFY, change.idFrom, reinterpret_cast<LPARAM>(&change));
    Save(dialog, out + L"\\dialog-tab" + std::to_wstring(tab + 1) + suffix + L".png");
  }
}

}  // namespace

int wmain(int argc, wchar_t* argv[]) {
  if (argc != 2) {
    std::fwprintf(stderr, L"usage: tb_win32_screenshots DIR\n");
    return 2;
  }
  const std::wstring out = argv[1];
  std::filesystem::create_directories(out);
  // As the program's manifest makes it.
  SetThreadDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
  const UINT dpi = GetDpiForSystem();
  const std::wstring suffix = dpi == 96 ? L"" : L"-" + std::to_wstring(dpi) + L"dpi";

  RenderRun({}, [&] {
    const HWND main = ShownForm();
    Save(main, out + L"\\main-without-file" + suffix + L".png");
    const HWND configuration = FindChild(main, [](HWND w) { return HasClass(w, L"Button"); });
    if (configuration == nullptr) return;
    SendMessageW(configuration, BM_CLICK, 0, 0);
    SaveEveryTab(ShownForm(), out, suffix);
  });

  const auto folder = std::filesystem::temp_directory_path() / "tb_screenshots_music";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "the_cure-a_forest.mp3") << "x";
  RenderRun({(folder / "the_cure-a_forest.mp3").string()},
            [&] { Save(ShownForm(), out + L"\\main-with-file" + suffix + L".png"); });
  // The search leaves the program standing in the folder, and Windows keeps
  // a current folder from being removed.
  std::filesystem::current_path(folder.parent_path());
  std::filesystem::remove_all(folder);
  return 0;
}
