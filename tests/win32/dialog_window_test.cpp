#include <gtest/gtest.h>
#include "platform/win32/windows_api.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "app/program.h"
#include "fake_shell_integration.h"
#include "gui/win32/gdi_handles.h"
#include "gui/win32/win32_renderer.h"
#include "platform/platform.h"
#include "platform/win32/wide_text.h"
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
  LONG_PTR mainStyle = 0;
  HWND dialog = nullptr;
  RECT dialogFrame{};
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
  inspection.mainStyle = GetWindowLongPtrW(main, GWL_STYLE);
  SendMessageW(FindChild(main, L"Configuration"), BM_CLICK, 0, 0);
  HWND dialog = nullptr;
  for (HWND window = FindWindowW(Win32Renderer::kFormClass, nullptr); window != nullptr;
       window = FindWindowExW(nullptr, window, Win32Renderer::kFormClass, nullptr)) {
    if (IsWindowVisible(window)) dialog = window;
  }
  inspection.dialog = dialog;
  GetWindowRect(dialog, &inspection.dialogFrame);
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
  // The main window is an overlapped window, the kind the system places:
  // a pop-up would stay at the corner.
  EXPECT_EQ(inspection.mainStyle & WS_POPUP, 0);
  ASSERT_NE(inspection.dialog, nullptr);
  // The dialog is centred on the screen.
  const RECT& frame = inspection.dialogFrame;
  EXPECT_LE(std::abs(frame.left + frame.right - GetSystemMetrics(SM_CXSCREEN)), 1);
  EXPECT_LE(std::abs(frame.top + frame.bottom - GetSystemMetrics(SM_CYSCREEN)), 1);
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

std::wstring ClassOf(HWND window) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  return name;
}

std::wstring TextOf(HWND window) {
  std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(
      static_cast<size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

// A button shows "&C" as an underlined C.
std::wstring WithoutMnemonics(const std::wstring& text) {
  std::wstring shown;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == L'&' && i + 1 < text.size()) ++i;
    shown += text[i];
  }
  return shown;
}

// The font a window draws its text in, selected into a device context.
class FontDc {
 public:
  explicit FontDc(HWND window)
      : window_(window),
        dc_(GetDC(window)),
        old_(SelectObject(dc_, reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0)))) {}
  ~FontDc() {
    SelectObject(dc_, old_);
    ReleaseDC(window_, dc_);
  }
  FontDc(const FontDc&) = delete;
  FontDc& operator=(const FontDc&) = delete;

  int Width(const std::wstring& text) const {
    SIZE size{};
    GetTextExtentPoint32W(dc_, text.c_str(), static_cast<int>(text.size()), &size);
    return size.cx;
  }
  std::wstring Face() const {
    wchar_t face[LF_FACESIZE] = {};
    GetTextFaceW(dc_, LF_FACESIZE, face);
    return face;
  }
  // Whether the font has outlines: a face of bitmaps has none to give.
  bool Scalable() const {
    GLYPHMETRICS metrics{};
    constexpr MAT2 kIdentity{{0, 1}, {0, 0}, {0, 0}, {0, 1}};
    return GetGlyphOutlineW(dc_, L'-', GGO_NATIVE, &metrics, 0, nullptr, &kIdentity) != GDI_ERROR;
  }
  // How many runs of inked columns the text makes, drawn black on white.
  int InkRuns(const std::wstring& text) const {
    const int width = Width(text);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc_, &metrics);
    const int height = metrics.tmHeight;
    BITMAPINFO info{};
    info.bmiHeader = {sizeof info.bmiHeader, width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    const win32::UniqueMemoryDc memory(CreateCompatibleDC(dc_));
    const win32::UniqueBitmap bitmap(
        CreateDIBSection(memory.Get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    const win32::Selected drawnOn(memory.Get(), bitmap.Get());
    const win32::Selected drawnIn(memory.Get(), GetCurrentObject(dc_, OBJ_FONT));
    RECT all{0, 0, width, height};
    FillRect(memory.Get(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SetTextColor(memory.Get(), RGB(0, 0, 0));
    SetBkMode(memory.Get(), TRANSPARENT);
    TextOutW(memory.Get(), 0, 0, text.c_str(), static_cast<int>(text.size()));
    GdiFlush();
    const auto* pixels = static_cast<const DWORD*>(bits);
    int runs = 0;
    bool inked = false;
    for (int x = 0; x < width; ++x) {
      bool column = false;
      for (int y = 0; y < height && !column; ++y) {
        column = (pixels[y * width + x] & 0xFFFFFF) != 0xFFFFFF;
      }
      if (column && !inked) ++runs;
      inked = column;
    }
    return runs;
  }

 private:
  HWND window_;
  HDC dc_;
  HGDIOBJ old_;
};

bool HasTabControl(HWND window) {
  return FindWindowExW(window, nullptr, WC_TABCONTROLW, nullptr) != nullptr;
}

// What a control's caption needs, measured with the font it is drawn in: the
// text, plus the box of a check box and the gap the button leaves after it
// (half a digit), plus the frame of a push button or the indent of a group
// box's caption; nothing for a control without a caption.
int NeededWidth(HWND window) {
  const std::wstring text = TextOf(window);
  if (text.empty()) return 0;
  const FontDc font(window);
  const int dpi = static_cast<int>(GetDpiForWindow(window));
  const std::wstring kind = ClassOf(window);
  if (_wcsicmp(kind.c_str(), L"Button") == 0) {
    const LONG_PTR type = GetWindowLongPtrW(window, GWL_STYLE) & BS_TYPEMASK;
    const int shown = font.Width(WithoutMnemonics(text));
    if (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON) return shown + MulDiv(8, dpi, 96);
    return MulDiv(13, dpi, 96) + font.Width(L"0") / 2 + shown;
  }
  if (_wcsicmp(kind.c_str(), L"Static") == 0) return font.Width(text);
  // The renderer's own panels: a group box draws its caption, a tab sheet
  // (beside the tab control of its page control) does not.
  if (kind == Win32Renderer::kPanelClass && !HasTabControl(GetParent(window))) {
    return font.Width(text) + MulDiv(16, dpi, 96);
  }
  return 0;
}

// The room a control gives its caption: up to its own right edge (a label,
// sized to its text, up to its parent's), inside the frame a group box draws
// along its edge, and never under a shown neighbour that begins to its right
// on the same rows.
int Room(HWND window) {
  const RECT own = PlaceInParent(window);
  RECT parent;
  GetClientRect(GetParent(window), &parent);
  constexpr LONG kFrame = 2;
  LONG right = _wcsicmp(ClassOf(window).c_str(), L"Static") == 0 ? parent.right : own.right;
  right = std::min(right, parent.right - kFrame);
  for (HWND sibling = GetWindow(GetParent(window), GW_CHILD); sibling != nullptr;
       sibling = GetWindow(sibling, GW_HWNDNEXT)) {
    if (sibling == window || !IsWindowVisible(sibling)) continue;
    const RECT other = PlaceInParent(sibling);
    // Sharing half a row at least: a label one pixel into a box's edge covers no text.
    const LONG shared = std::min(own.bottom, other.bottom) - std::max(own.top, other.top);
    const LONG lower = std::min(own.bottom - own.top, other.bottom - other.top);
    if (other.left > own.left && 2 * shared > lower) right = std::min(right, other.left);
  }
  return right - own.left;
}

// Pixels left free after a caption, at any DPI.
constexpr int kCaptionMargin = 2;

struct CaptionFit {
  std::wstring caption;
  std::wstring face;
  bool scalable;
  int hyphenRuns;
  int needed;
  int room;
};
std::vector<CaptionFit> fits;
bool everyPageSeen = false;

void MeasureShownCaptions(HWND form, std::set<HWND>& seen) {
  EnumChildWindows(
      form,
      [](HWND window, LPARAM data) -> BOOL {
        auto& seenWindows = *reinterpret_cast<std::set<HWND>*>(data);
        // A tab's page is measured while it is shown.
        if (!IsWindowVisible(window) || seenWindows.count(window) != 0) return TRUE;
        const int needed = NeededWidth(window);
        if (needed == 0) return TRUE;
        seenWindows.insert(window);
        const FontDc font(window);
        fits.push_back({TextOf(window), font.Face(), font.Scalable(), font.InkRuns(L"--"), needed,
                        Room(window)});
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&seen));
}

// Runs inside the program's message loop: measures the main window, opens the
// dialog and measures each of its tabs, chosen as a click chooses them.
void MeasureEveryCaption(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  std::set<HWND> seen;
  const HWND main = FindWindowW(Win32Renderer::kFormClass, L"tarnBrooklet - rename v0.91.2");
  MeasureShownCaptions(main, seen);
  SendMessageW(FindChild(main, L"Configuration"), BM_CLICK, 0, 0);
  HWND dialog = nullptr;
  for (HWND window = FindWindowW(Win32Renderer::kFormClass, nullptr); window != nullptr;
       window = FindWindowExW(nullptr, window, Win32Renderer::kFormClass, nullptr)) {
    if (IsWindowVisible(window)) dialog = window;
  }
  const HWND tabs =
      FindWindowExW(GetParent(FindChild(dialog, L"Normal")), nullptr, WC_TABCONTROLW, nullptr);
  const int count = static_cast<int>(SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0));
  for (int tab = 0; tab < count; ++tab) {
    SendMessageW(tabs, TCM_SETCURSEL, static_cast<WPARAM>(tab), 0);
    NMHDR change{tabs, static_cast<UINT_PTR>(GetDlgCtrlID(tabs)), static_cast<UINT>(TCN_SELCHANGE)};
    SendMessageW(GetParent(tabs), WM_NOTIFY, change.idFrom, reinterpret_cast<LPARAM>(&change));
    MeasureShownCaptions(dialog, seen);
  }
  everyPageSeen = count == 6;
  SendMessageW(FindChild(dialog, L"&Cancel"), BM_CLICK, 0, 0);
  PostQuitMessage(0);
}

// Every caption of both windows fits its room with a margin: a last letter
// against a frame reads as cut off. At 96 DPI the captions are drawn in the
// face the layouts name, at its own size; at any other in a scalable face,
// since the layouts' face of bitmaps scaled up joins two hyphens into one
// dash ("--undo").
TEST(DialogWindowTest, EveryCaptionFitsItsControl) {
  SetThreadDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
  UnattendedWin32Renderer renderer(GetModuleHandleW(nullptr));
  auto files = MakePlatformFileSystem();
  auto registry = MakeMemoryRegistryStore();
  testing::FakeShellIntegration shell;
  SetTimer(nullptr, 0, 500, &MeasureEveryCaption);
  RunProgram(renderer, *files, *registry, shell, {});

  EXPECT_TRUE(everyPageSeen);
  EXPECT_GT(fits.size(), 40u);
  for (const CaptionFit& fit : fits) {
    const std::string caption = win32::FromWideLossy(fit.caption);
    if (GetDpiForSystem() == USER_DEFAULT_SCREEN_DPI) {
      EXPECT_EQ(fit.face, L"MS Sans Serif") << caption;
    } else {
      EXPECT_NE(fit.face, L"MS Sans Serif") << caption;
      EXPECT_TRUE(fit.scalable) << caption;
    }
    EXPECT_EQ(fit.hyphenRuns, 2) << "\"--\" in the font of \"" << caption << "\"";
    EXPECT_LE(fit.needed + kCaptionMargin, fit.room) << "\"" << caption << "\"";
  }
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
  // Not this test itself: its skip there would read as a skip here.
  std::wstring command = std::wstring(L"\"") + self +
                         L"\" --gtest_filter=DialogWindowTest.*:-DialogWindowTest.At144Dpi*";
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
