#include <gtest/gtest.h>
#include "platform/win32/windows_api.h"

#include <commctrl.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/program.h"
#include "fake_shell_integration.h"
#include "gui/win32/win32_renderer.h"
#include "platform/platform.h"
#include "registry/tree_registry_store.h"

// The settings dialog driven by the keyboard alone: keys are posted to the
// window with the focus and pass through the program's message loop, one
// press per turn of the loop.
namespace tb::dialog_keyboard_test {
namespace {

class UnattendedWin32Renderer : public Win32Renderer {
 public:
  using Win32Renderer::Win32Renderer;
  bool ShowMessageBox(MessageKind kind, const std::string&, const std::string&) override {
    return kind != MessageKind::Confirmation;
  }
};

constexpr wchar_t kTabRow[] = L"(tab row)";
constexpr wchar_t kClosed[] = L"(program ended)";

constexpr wchar_t kFirstBox[] = L"Change space to underscore (default is underscore to space).";

struct Press {
  UINT key;
  bool control;
  bool shift;
  // Afterwards: the focused control, by its caption, and the page shown
  // (-1 once the dialog is closed).
  std::wstring focus;
  int page;
};

// What the keys did: the focus and the page after each press, and the state
// of the first check box while the dialog was open.
struct Seen {
  std::vector<std::wstring> focus;
  std::vector<int> pages;
  bool firstBoxChecked = false;
};

HWND ChildWithText(HWND parent, const wchar_t* text) {
  for (HWND child = GetWindow(parent, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    wchar_t caption[256] = {};
    GetWindowTextW(child, caption, 256);
    if (std::wstring(caption) == text) return child;
    if (const HWND found = ChildWithText(child, text); found != nullptr) return found;
  }
  return nullptr;
}

// The shown window of the program that holds a control of that caption.
HWND FormWith(const wchar_t* caption) {
  for (HWND window = FindWindowW(Win32Renderer::kFormClass, nullptr); window != nullptr;
       window = FindWindowExW(nullptr, window, Win32Renderer::kFormClass, nullptr)) {
    if (IsWindowVisible(window) && ChildWithText(window, caption) != nullptr) return window;
  }
  return nullptr;
}

HWND Main() {
  return FormWith(L"Configuration");
}

HWND Dialog() {
  return FormWith(L"Normal");
}

HWND TabRow(HWND dialog) {
  const HWND normal = ChildWithText(dialog, L"Normal");
  return normal == nullptr ? nullptr
                           : FindWindowExW(GetParent(normal), nullptr, WC_TABCONTROLW, nullptr);
}

std::wstring FocusDescription() {
  const HWND dialog = Dialog();
  if (dialog == nullptr) return kClosed;
  const HWND focus = GetFocus();
  if (focus == nullptr) return L"(none)";
  if (focus == TabRow(dialog)) return kTabRow;
  wchar_t caption[256] = {};
  GetWindowTextW(focus, caption, 256);
  return caption;
}

// Keys and modifiers as the window with the focus receives them.
void PostKey(UINT key, bool control, bool shift) {
  BYTE state[256] = {};
  GetKeyboardState(state);
  state[VK_CONTROL] = control ? 0x80 : 0;
  state[VK_SHIFT] = shift ? 0x80 : 0;
  SetKeyboardState(state);
  HWND target = GetFocus();
  if (target == nullptr) target = Dialog();
  PostMessageW(target, WM_KEYDOWN, key, 1);
  PostMessageW(target, WM_KEYUP, key, 0xC0000001);
}

const std::vector<Press>* presses = nullptr;
std::size_t next = 0;
Seen seen;

// One turn per press: records what the previous press left, then presses
// the next key; a timer fires only once the posted keys are handled.
void CALLBACK Step(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  if (next == 0) {
    // The main window comes up in a turn of the loop of its own.
    const HWND main = Main();
    if (main == nullptr) {
      SetTimer(nullptr, 0, 1, &Step);
      return;
    }
    SendMessageW(ChildWithText(main, L"Configuration"), BM_CLICK, 0, 0);
  } else {
    seen.focus.push_back(FocusDescription());
    const HWND dialog = Dialog();
    seen.pages.push_back(dialog == nullptr
                             ? -1
                             : static_cast<int>(SendMessageW(TabRow(dialog), TCM_GETCURSEL, 0, 0)));
    if (dialog != nullptr) {
      seen.firstBoxChecked =
          SendMessageW(ChildWithText(dialog, kFirstBox), BM_GETCHECK, 0, 0) == BST_CHECKED;
    }
  }
  if (next == presses->size()) {
    PostKey(0, false, false);  // releases the modifiers
    PostQuitMessage(0);
    return;
  }
  const Press& press = (*presses)[next++];
  if (press.key == VK_SPACE) {
    // The check box's own key: handed to it as the loop hands it on (under
    // Wine a posted Space leaves the box pushed but unclicked).
    SendMessageW(GetFocus(), WM_KEYDOWN, VK_SPACE, 1);
    SendMessageW(GetFocus(), WM_KEYUP, VK_SPACE, 0xC0000001);
    SetTimer(nullptr, 0, 1, &Step);
    return;
  }
  PostKey(press.key, press.control, press.shift);
  SetTimer(nullptr, 0, 1, &Step);
}

// Runs the program with the dialog opened and the keys pressed in it.
std::unique_ptr<RegistryStore> RunWithKeys(const std::vector<Press>& keys) {
  SetThreadDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
  UnattendedWin32Renderer renderer(GetModuleHandleW(nullptr));
  auto files = MakePlatformFileSystem();
  auto registry = MakeMemoryRegistryStore();
  testing::FakeShellIntegration shell;
  presses = &keys;
  next = 0;
  seen = {};
  SetTimer(nullptr, 0, 1, &Step);
  RunProgram(renderer, *files, *registry, shell, {});
  // OK and Cancel end the program: what the last press did is that it ended.
  if (seen.focus.size() < keys.size()) {
    seen.focus.emplace_back(kClosed);
    seen.pages.push_back(-1);
  }
  return registry;
}

template <typename Column>
std::vector<Column> Expected(const std::vector<Press>& keys, Column Press::*column) {
  std::vector<Column> values;
  for (const Press& press : keys) values.push_back(press.*column);
  return values;
}

std::optional<RegistryReading> StoredSpaceToUnderscore(RegistryStore& registry) {
  return registry.ReadValue(RootHive::LocalMachine, "Software\\tarnBrooklet\\tB-rename",
                            "spaceToUnderscore");
}

// Tab visits the tab row, then every enabled control of the page shown and
// the buttons below, in the order of the layout, and comes round again;
// Shift+Tab goes back. Disabled controls and those of hidden pages are
// passed over. Ctrl+Tab and Ctrl+PgDn/PgUp change the page (0 Normal ...
// 3 ID3TAG/4DOS, 5 About), Space checks a box, and Enter keeps the settings
// as OK does.
TEST(DialogKeyboardTest, TabSpaceCtrlTabAndEnterWorkTheDialog) {
  const std::vector<Press> keys = {
      {VK_TAB, false, false, kTabRow, 0},
      {VK_TAB, false, false, kFirstBox, 0},
      {VK_TAB, false, false, L"Add spaces before and after separators (default is to remove them).",
       0},
      {VK_TAB, false, false, L"Always lowercase all words.", 0},
      {VK_TAB, false, false,
       L"Move the 'the' (renames from: 'The Artistname' to 'Artistname, the').", 0},
      {VK_TAB, false, false, L"Uppercase the words after a separator.", 0},
      {VK_TAB, false, false, L"Uppercase Artist (uppercases the words before the first separator)",
       0},
      {VK_TAB, false, false, L"Un&install", 0},
      {VK_TAB, false, false, L"&Cancel", 0},
      {VK_TAB, false, false, L"&OK", 0},
      {VK_TAB, false, false, kTabRow, 0},
      {VK_TAB, true, true, kTabRow, 5},
      {VK_NEXT, true, false, kTabRow, 0},
      {VK_TAB, true, false, kTabRow, 1},
      {VK_NEXT, true, false, kTabRow, 2},
      {VK_TAB, true, false, kTabRow, 3},
      {VK_TAB, false, false, L"Rename from 4DOS-Description", 3},
      {VK_TAB, false, false,
       L"Rename from ID3TAG (Only if the ID3TAG is longer than the filename).", 3},
      {VK_TAB, false, false, L"Strip ID3TAGs", 3},
      {VK_TAB, false, false, L"Add ID3TAG (Artist/Song) to file after rename", 3},
      {VK_TAB, false, false, L"Add ID3TAG Comment:", 3},
      // Its text box is disabled while the box is off, as are the genre choices.
      {VK_TAB, false, false, L"Un&install", 3},
      {VK_TAB, false, true, L"Add ID3TAG Comment:", 3},
      {VK_PRIOR, true, false, kTabRow, 2},  // the focus's page went: the tab row takes it
      {VK_PRIOR, true, false, kTabRow, 1},
      {VK_TAB, false, false, L"Recurse Subdirectories.", 1},
      {VK_PRIOR, true, false, kTabRow, 0},
      {VK_TAB, false, true, L"&OK", 0},  // round backwards
      {VK_TAB, false, true, L"&Cancel", 0},
      {VK_TAB, false, false, L"&OK", 0},
      {VK_TAB, false, false, kTabRow, 0},
      {VK_TAB, false, false, kFirstBox, 0},
      {VK_SPACE, false, false, kFirstBox, 0},
      {VK_RETURN, false, false, kClosed, -1},
  };
  const auto registry = RunWithKeys(keys);
  EXPECT_EQ(seen.focus, Expected(keys, &Press::focus));
  EXPECT_EQ(seen.pages, Expected(keys, &Press::page));
  EXPECT_TRUE(seen.firstBoxChecked);
  const auto stored = StoredSpaceToUnderscore(*registry);
  ASSERT_TRUE(stored.has_value()) << "Enter kept nothing";
  EXPECT_EQ(stored->type, REG_DWORD);
  EXPECT_EQ(stored->number, 1u);
}

// Escape leaves as Cancel does: a box checked by Space is not kept.
TEST(DialogKeyboardTest, EscapeCancelsTheDialog) {
  const std::vector<Press> keys = {
      {VK_TAB, false, false, kTabRow, 0},
      {VK_TAB, false, false, kFirstBox, 0},
      {VK_SPACE, false, false, kFirstBox, 0},
      {VK_ESCAPE, false, false, kClosed, -1},
  };
  const auto registry = RunWithKeys(keys);
  EXPECT_EQ(seen.focus, Expected(keys, &Press::focus));
  EXPECT_TRUE(seen.firstBoxChecked);
  EXPECT_FALSE(StoredSpaceToUnderscore(*registry).has_value());
}

}  // namespace
}  // namespace tb::dialog_keyboard_test
