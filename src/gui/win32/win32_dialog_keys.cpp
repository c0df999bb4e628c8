/*
 * Acts on the dialog keys of a form built from Win32 windows. Handle takes each WM_KEYDOWN and
 * either moves the focus, changes the page of a page control, or clicks a button; when it returns
 * false, the system handles the key. The tab stops are worked out anew on every key. The model's
 * control tree is walked in layout order, each control is mapped to its window through window_of_,
 * and only the windows with WS_TABSTOP that are reachable are kept. Nothing is cached, so hiding
 * or disabling a control takes effect on the next key. Changes to the model go through run_event_.
 */
#include "gui/win32/win32_dialog_keys.h"

#include <commctrl.h>

#include <algorithm>
#include <set>

#include "forms/containers.h"
#include "forms/controls.h"

namespace tb {

namespace {

bool KeyDown(int key) {
  // GetKeyState sets the high bit of its SHORT result while the key is down, which makes the value
  // negative.
  return GetKeyState(key) < 0;
}

// Shown and enabled up to the form: a control inside a disabled or hidden
// container takes no focus either.
bool Reachable(HWND window, HWND root) {
  for (HWND step = window; step != nullptr && step != root; step = GetParent(step)) {
    if (!IsWindowVisible(step) || !IsWindowEnabled(step)) return false;
  }
  return true;
}

bool IsPushButton(HWND window) {
  wchar_t name[16] = {};
  GetClassNameW(window, name, 16);
  // Check boxes and radio buttons also have the Button class; the style type check excludes them.
  const LONG_PTR type = GetWindowLongPtrW(window, GWL_STYLE) & BS_TYPEMASK;
  return _wcsicmp(name, L"Button") == 0 && (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON);
}

bool Click(HWND button, HWND root) {
  if (button == nullptr || !Reachable(button, root)) return false;
  SendMessageW(button, BM_CLICK, 0, 0);
  return true;
}

// The system hides focus rectangles until the keyboard is used.
void ShowFocusCues(HWND root) {
  SendMessageW(root, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
}

// The position of the stop that holds the focus (a combo box holds it in
// its edit); stops.size() for none.
std::size_t FocusIndex(const std::vector<HWND>& stops, HWND root) {
  // Walks up from the focused window, so a focused child such as a combo box's edit counts as its
  // combo box's stop.
  for (HWND window = GetFocus(); window != nullptr && window != root; window = GetParent(window)) {
    const auto found = std::find(stops.begin(), stops.end(), window);
    if (found != stops.end()) return static_cast<std::size_t>(found - stops.begin());
  }
  return stops.size();
}

}  // namespace

// A control's window, then the windows of its own inside it (the tab row of
// a page control), then its children's.
void Win32DialogKeys::AddInLayoutOrder(const TControl& parent, std::vector<HWND>& windows) const {
  std::set<HWND> children;
  // A set of the model children's windows, so that the windows a control made for itself can be
  // told apart from its children's.
  for (const TControl* child : parent.Controls()) children.insert(window_of_(*child));
  // The form's own window is the root, not a stop. A control with no window is skipped together
  // with its whole subtree.
  if (dynamic_cast<const TForm*>(&parent) == nullptr) {
    const HWND window = window_of_(parent);
    if (window == nullptr) return;
    windows.push_back(window);
    for (HWND own = GetWindow(window, GW_CHILD); own != nullptr;
         own = GetWindow(own, GW_HWNDNEXT)) {
      if (children.count(own) == 0) windows.push_back(own);
    }
  }
  for (const TControl* child : parent.Controls()) AddInLayoutOrder(*child, windows);
}

std::vector<HWND> Win32DialogKeys::TabStops(const TForm& form, HWND root) const {
  std::vector<HWND> windows;
  AddInLayoutOrder(form, windows);
  std::vector<HWND> stops;
  for (HWND window : windows) {
    if ((GetWindowLongPtrW(window, GWL_STYLE) & WS_TABSTOP) != 0 && Reachable(window, root)) {
      stops.push_back(window);
    }
  }
  return stops;
}

void Win32DialogKeys::MoveFocus(const TForm& form, HWND root, bool backwards) const {
  const std::vector<HWND> stops = TabStops(form, root);
  if (stops.empty()) return;
  const std::size_t count = stops.size();
  const std::size_t at = FocusIndex(stops, root);
  std::size_t next = backwards ? count - 1 : 0;
  // The additions use count - 1 in place of -1 to stay unsigned. With 4 stops: forward from 3
  // gives 0; backward from 0 gives (0 + 3) % 4 = 3. With no focused stop, forward takes the first
  // stop and backward the last.
  if (at < count) next = (at + (backwards ? count - 1 : 1)) % count;
  const HWND target = stops[next];
  // As a dialog does, a text box is entered with its text selected.
  if ((SendMessageW(target, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) != 0) {
    SendMessageW(target, EM_SETSEL, 0, -1);
  }
  SetFocus(target);
  ShowFocusCues(root);
}

// The page control that holds the focus, else the form's first shown one.
bool Win32DialogKeys::ChangePage(TForm& form, HWND root, int step) const {
  std::vector<TPageControl*> pageControls;
  const std::function<void(const TControl&)> collect = [&](const TControl& parent) {
    for (TControl* child : parent.Controls()) {
      if (auto* pages = dynamic_cast<TPageControl*>(child)) pageControls.push_back(pages);
      collect(*child);
    }
  };
  collect(form);
  TPageControl* chosen = nullptr;
  for (TPageControl* pages : pageControls) {
    const HWND window = window_of_(*pages);
    if (window == nullptr || !Reachable(window, root)) continue;
    // The first reachable page control is the fallback. A later one replaces it only when it
    // contains the focus.
    if (chosen == nullptr || IsChild(window, GetFocus())) chosen = pages;
  }
  if (chosen == nullptr) return false;
  const int count = static_cast<int>(chosen->Pages().size());
  if (count == 0) return false;
  // The double modulo keeps the index non-negative: active page 0, a step of -1 and 3 pages give
  // ((-1 % 3) + 3) % 3 = 2.
  const int index = ((chosen->ActivePageIndex() + step) % count + count) % count;
  run_event_([chosen, index] { chosen->SetActivePageIndex(index); });
  // A control of the page that went is hidden with it: the tab row takes over.
  const std::vector<HWND> stops = TabStops(form, root);
  // The stops are worked out after the model's change, since the page's controls are hidden by
  // then.
  if (FocusIndex(stops, root) == stops.size()) {
    const HWND tabs = FindWindowExW(window_of_(*chosen), nullptr, WC_TABCONTROLW, nullptr);
    if (tabs != nullptr) SetFocus(tabs);
  }
  ShowFocusCues(root);
  return true;
}

HWND Win32DialogKeys::ButtonWindow(const TControl& parent, bool cancel) const {
  for (const TControl* child : parent.Controls()) {
    if (const auto* button = dynamic_cast<const TButton*>(child);
        button != nullptr && (cancel ? button->IsCancel() : button->IsDefault())) {
      // Depth-first in the model's order, so the first matching button in the layout wins. Its
      // window may be null, and Click then declines.
      return window_of_(*button);
    }
    if (const HWND found = ButtonWindow(*child, cancel); found != nullptr) return found;
  }
  return nullptr;
}

bool Win32DialogKeys::Handle(TForm& form, HWND root, const MSG& message) const {
  if (message.message != WM_KEYDOWN) return false;
  const bool control = KeyDown(VK_CONTROL);
  const bool shift = KeyDown(VK_SHIFT);
  const HWND focus = GetFocus();
  // The focused control is asked with the message itself, so it can claim one key and not others.
  const LRESULT wants = focus == nullptr ? 0
                                         : SendMessageW(focus, WM_GETDLGCODE, message.wParam,
                                                        reinterpret_cast<LPARAM>(&message));
  switch (message.wParam) {
    case VK_TAB:
      // With Ctrl, Tab goes only to the page change; when there is no page control, false leaves
      // the key to the system.
      if (control) return ChangePage(form, root, shift ? -1 : 1);
      if ((wants & DLGC_WANTTAB) != 0) return false;
      MoveFocus(form, root, shift);
      return true;
    case VK_NEXT:
    case VK_PRIOR:
      return control && ChangePage(form, root, message.wParam == VK_NEXT ? 1 : -1);
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
      if (control || (wants & (DLGC_WANTARROWS | DLGC_WANTMESSAGE)) != 0) return false;
      MoveFocus(form, root, message.wParam == VK_LEFT || message.wParam == VK_UP);
      return true;
    case VK_RETURN:
      if (control || shift || (wants & DLGC_WANTMESSAGE) != 0) return false;
      // Only a push button inside this form is clicked directly; otherwise, Enter falls to the
      // default button.
      if (focus != nullptr && IsChild(root, focus) && IsPushButton(focus))
        return Click(focus, root);
      return Click(ButtonWindow(form, false), root);
    case VK_ESCAPE:
      if (control || shift || (wants & DLGC_WANTMESSAGE) != 0) return false;
      return Click(ButtonWindow(form, true), root);
    default:
      return false;
  }
}

}  // namespace tb
