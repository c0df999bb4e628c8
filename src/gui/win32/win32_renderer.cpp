#include "gui/win32/win32_renderer.h"

#include "forms/application.h"
#include "forms/controls.h"
#include "gui/win32/win32_layout_font.h"
#include "platform/win32/wide_text.h"

namespace tb {

namespace {

using win32::ToWidePath;

// A window with a title bar is an overlapped window, the kind the system
// finds a place for (CW_USEDEFAULT); one without is a pop-up.
DWORD StyleOf(const TForm& form) {
  DWORD style = WS_CLIPCHILDREN;
  switch (form.GetBorderStyle()) {
    case BorderStyle::None:
      style |= WS_POPUP;
      break;
    case BorderStyle::Single:
    case BorderStyle::Dialog:
      style |= WS_CAPTION;
      break;
    case BorderStyle::Sizeable:
      style |= WS_CAPTION | WS_THICKFRAME;
      break;
  }
  const BorderIcons& icons = form.GetBorderIcons();
  // Without a system menu there is no close, minimize or maximize box either.
  if (icons.systemMenu && form.GetBorderStyle() != BorderStyle::None) {
    style |= WS_SYSMENU;
    if (form.GetBorderStyle() != BorderStyle::Dialog) {
      if (icons.minimize) style |= WS_MINIMIZEBOX;
      if (icons.maximize) style |= WS_MAXIMIZEBOX;
    }
  }
  return style;
}

DWORD ExtendedStyleOf(const TForm& form) {
  DWORD style = 0;
  if (form.GetBorderStyle() == BorderStyle::Dialog) style |= WS_EX_DLGMODALFRAME;
  if (form.StaysOnTop()) style |= WS_EX_TOPMOST;
  return style;
}

UINT MessageBoxStyleOf(MessageKind kind) {
  switch (kind) {
    case MessageKind::Plain:
      return MB_OK;
    case MessageKind::Information:
      return MB_OK | MB_ICONINFORMATION;
    case MessageKind::Confirmation:
      return MB_YESNO | MB_ICONQUESTION;
    case MessageKind::ConfirmationNoByDefault:
      return MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2;
    case MessageKind::Warning:
      return MB_OK | MB_ICONWARNING;
    case MessageKind::Error:
      return MB_OK | MB_ICONERROR;
  }
  return MB_OK;
}

void RegisterClass(HINSTANCE instance, const wchar_t* name, WNDPROC procedure) {
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof window_class;
  window_class.lpfnWndProc = procedure;
  window_class.hInstance = instance;
  window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  window_class.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
  window_class.lpszClassName = name;
  // The icon resource of the executable, named in its resource script.
  window_class.hIcon = LoadIconW(instance, L"MAINICON");
  RegisterClassExW(&window_class);
}

}  // namespace

Win32Renderer::Win32Renderer(HINSTANCE instance) : instance_(instance) {
  for (const wchar_t* name : {kApplicationClass, kFormClass, kPanelClass}) {
    RegisterClass(instance, name, &WindowProc);
  }
  application_window_ = CreateWindowExW(0, kApplicationClass, L"", WS_POPUP | WS_CAPTION, 0, 0, 0,
                                        0, nullptr, nullptr, instance, this);
}

Win32Renderer::~Win32Renderer() {
  // The forms may be gone already: the windows are destroyed without them.
  windows_.clear();
  controls_.clear();
  for (HWND window : form_windows_) DestroyWindow(window);
  DestroyWindow(application_window_);
}

HWND Win32Renderer::WindowOf(const TComponent& component) const {
  const auto found = windows_.find(&component);
  return found == windows_.end() ? nullptr : found->second;
}

TControl* Win32Renderer::ControlOf(HWND window) const {
  const auto found = controls_.find(window);
  return found == controls_.end() ? nullptr : found->second;
}

LRESULT CALLBACK Win32Renderer::WindowProc(HWND window, UINT message, WPARAM wparam,
                                           LPARAM lparam) {
  if (message == WM_NCCREATE) {
    const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lparam);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
  }
  auto* renderer = reinterpret_cast<Win32Renderer*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (renderer == nullptr) return DefWindowProcW(window, message, wparam, lparam);
  return renderer->HandleMessage(window, message, wparam, lparam);
}

LRESULT Win32Renderer::HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_TIMER: {
      const auto timer = timers_.find(wparam);
      if (window == application_window_ && timer != timers_.end()) {
        TTimer* fired = timer->second;
        RunHandler([fired] { fired->Fire(); });
        return 0;
      }
      break;
    }
    case WM_COMMAND:
      if (lparam != 0) {
        const auto child = reinterpret_cast<HWND>(lparam);
        if (const Win32Window* built = BuiltOf(child); built != nullptr && built->command) {
          built->command(child, HIWORD(wparam));
          return 0;
        }
      }
      break;
    case WM_NOTIFY:
      // A tab control tells its parent, the page control's window.
      if (const Win32Window* built = BuiltOf(window); built != nullptr && built->command) {
        built->command(window, static_cast<WORD>(reinterpret_cast<const NMHDR*>(lparam)->code));
        return 0;
      }
      break;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
      if (const Win32Window* built = BuiltOf(reinterpret_cast<HWND>(lparam));
          built != nullptr && built->background >= 0) {
        SetBkColor(reinterpret_cast<HDC>(wparam), GetSysColor(built->background));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(built->background));
      }
      break;
    case WM_PAINT:
      if (const Win32Window* built = BuiltOf(window); built != nullptr && built->paint) {
        Paint(window);
        return 0;
      }
      break;
    case WM_WINDOWPOSCHANGING:
      // Another copy brings this one forward by restoring or raising the
      // application window, which nobody sees: it stays hidden, and the
      // forms come forward instead, once the other copy's call has returned.
      if (window == application_window_) {
        auto* position = reinterpret_cast<WINDOWPOS*>(lparam);
        if ((position->flags & SWP_SHOWWINDOW) != 0 || (position->flags & SWP_NOZORDER) == 0) {
          PostMessageW(application_window_, kBringFormsForward, 0, 0);
        }
        position->flags &= ~static_cast<UINT>(SWP_SHOWWINDOW);
        return 0;
      }
      break;
    case WM_ACTIVATE:
      if (window == application_window_ && LOWORD(wparam) != WA_INACTIVE) {
        BringFormsForward();
        return 0;
      }
      break;
    case kBringFormsForward:
      if (window == application_window_) {
        BringFormsForward();
        return 0;
      }
      break;
    case WM_DPICHANGED:
      if (auto* form = dynamic_cast<TForm*>(ControlOf(window))) {
        ChangeDpi(*form, *reinterpret_cast<const RECT*>(lparam));
        return 0;
      }
      break;
    case WM_SETFONT:
      // The renderer's own panels keep the font they are given, for their
      // painting and for the question WM_GETFONT asks.
      if (ControlOf(window) != nullptr) {
        panel_fonts_[window] = reinterpret_cast<HFONT>(wparam);
        return 0;
      }
      break;
    case WM_GETFONT:
      if (const auto font = panel_fonts_.find(window); font != panel_fonts_.end()) {
        return reinterpret_cast<LRESULT>(font->second);
      }
      break;
    case WM_CLOSE:
      if (auto* form = dynamic_cast<TForm*>(ControlOf(window))) {
        CloseForm(*form);
        return 0;
      }
      break;
    default:
      break;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

// The shown forms, restored when minimized; the last shown (the dialog over
// the main window) in front.
void Win32Renderer::BringFormsForward() {
  HWND front = nullptr;
  for (HWND form : form_windows_) {
    if (!IsWindowVisible(form)) continue;
    if (IsIconic(form)) ShowWindow(form, SW_RESTORE);
    front = form;
  }
  if (front == nullptr) return;
  BringWindowToTop(front);
  SetForegroundWindow(front);
}

void Win32Renderer::RunHandler(const std::function<void()>& handler) {
  if (application_ != nullptr) application_->HandleEvent(handler);
}

// Alt+F4 still reaches a window without a close box: the form goes, and the
// program with it once no form is left to act on.
void Win32Renderer::CloseForm(TForm& form) {
  RunHandler([&form] { form.Hide(); });
  if (application_ == nullptr) return;
  for (const TForm* other : application_->Forms()) {
    if (other->Visible()) return;
  }
  application_->Terminate();
}

void Win32Renderer::Paint(HWND window) {
  PAINTSTRUCT paint;
  const HDC dc = BeginPaint(window, &paint);
  BuiltOf(window)->paint(window, dc);
  EndPaint(window, &paint);
}

const Win32Window* Win32Renderer::BuiltOf(HWND window) const {
  const TControl* control = ControlOf(window);
  if (control == nullptr) return nullptr;
  const auto found = built_.find(control);
  return found == built_.end() ? nullptr : &found->second;
}

// The layout's pixels are those of 96 DPI; a window shows them at its own.
int Win32Renderer::Scaled(HWND window, int pixels) {
  return MulDiv(pixels, static_cast<int>(GetDpiForWindow(window)), USER_DEFAULT_SCREEN_DPI);
}

namespace {

void CollectCaptions(const TControl& parent, std::vector<std::wstring>& captions) {
  for (const TControl* control : parent.Controls()) {
    if (!control->Caption().empty()) captions.push_back(ToWidePath(control->Caption()));
    CollectCaptions(*control, captions);
  }
}

}  // namespace

HFONT Win32Renderer::FormFont(const TForm& form, HWND window) {
  std::vector<std::wstring> captions;
  CollectCaptions(form, captions);
  return fonts_.emplace_back(MakeLayoutFont(form.Font(), GetDpiForWindow(window), captions)).Get();
}

void Win32Renderer::BuildWindow(TForm& form) {
  const HWND window = CreateWindowExW(
      ExtendedStyleOf(form), kFormClass, ToWidePath(form.Caption()).c_str(), StyleOf(form),
      CW_USEDEFAULT, CW_USEDEFAULT, 0, 0, nullptr, nullptr, instance_, this);
  windows_[&form] = window;
  controls_[window] = &form;
  form_windows_.push_back(window);
  const HFONT font = FormFont(form, window);
  SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  PlaceWindow(form);
  BuildChildren(form, window, font);
}

// Moved to a monitor of another DPI: the window takes the place the system
// suggests, and its controls their scaled places and a font of that DPI.
void Win32Renderer::ChangeDpi(TForm& form, const RECT& suggested) {
  const HWND window = windows_.at(&form);
  SetWindowPos(window, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
               suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
  const HFONT font = FormFont(form, window);
  SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  RelayOut(form, font);
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void Win32Renderer::RelayOut(const TControl& parent, HFONT font) {
  for (const TControl* control : parent.Controls()) {
    const HWND window = WindowOf(*control);
    if (window == nullptr) continue;
    PlaceControl(*control);
    TakeFont(window, built_.at(control), font);
    RelayOut(*control, font);
  }
}

void Win32Renderer::TakeFont(HWND window, const Win32Window& built, HFONT font) {
  if (built.takeFont) {
    built.takeFont(window, font);
  } else {
    SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  }
}

void Win32Renderer::BuildChildren(TControl& parent, HWND parent_window, HFONT font) {
  Win32WindowBuilder builder([this](const std::function<void()>& handler) { RunHandler(handler); });
  for (TControl* control : parent.Controls()) {
    Win32Window built = builder.Build(*control);
    const bool ours = built.windowClass == nullptr;
    DWORD style = WS_CHILD | WS_CLIPSIBLINGS | built.style;
    if (control->Visible()) style |= WS_VISIBLE;
    if (!control->Enabled()) style |= WS_DISABLED;
    const Bounds& bounds = control->GetBounds();
    const auto scaled = [parent_window](int pixels) { return Scaled(parent_window, pixels); };
    const HWND window = CreateWindowExW(
        built.extendedStyle, ours ? kPanelClass : built.windowClass,
        ToWidePath(control->Caption()).c_str(), style, scaled(bounds.left), scaled(bounds.top),
        scaled(bounds.width), scaled(bounds.height + built.listHeight), parent_window, nullptr,
        instance_, ours ? this : nullptr);
    // Windows puts a new child below its siblings; the model, like the other
    // front ends, stacks each control above those before it. The pages above
    // the tab control that spans their page control depend on it.
    SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    windows_[control] = window;
    controls_[window] = control;
    if (built.created) built.created(window);
    TakeFont(window, built, font);
    built_[control] = std::move(built);
    BuildChildren(*control, window, font);
  }
}

// Only a window asked to be centred is moved: any other stays where the
// system put it, as a window of the desktop does, not at the layout's corner.
void Win32Renderer::PlaceWindow(const TForm& form) {
  const HWND window = windows_.at(&form);
  RECT frame{0, 0, Scaled(window, form.ClientWidth()), Scaled(window, form.ClientHeight())};
  AdjustWindowRectExForDpi(&frame, static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE)), FALSE,
                           static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE)),
                           GetDpiForWindow(window));
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
  int left = 0;
  int top = 0;
  if (form.ScreenCentered()) {
    left = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
    top = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
  } else {
    flags |= SWP_NOMOVE;
  }
  SetWindowPos(window, nullptr, left, top, width, height, flags);
}

void Win32Renderer::PlaceControl(const TControl& control) {
  const Bounds& bounds = control.GetBounds();
  const HWND window = windows_.at(&control);
  const Win32Window& built = built_.at(&control);
  MoveWindow(window, Scaled(window, bounds.left), Scaled(window, bounds.top),
             Scaled(window, bounds.width), Scaled(window, bounds.height + built.listHeight), TRUE);
  if (built.placed) built.placed(window);
}

void Win32Renderer::UpdateTimer(TTimer& timer) {
  // The message loop starts every clock it finds.
  if (application_ == nullptr) return;
  auto id = timer_ids_.find(&timer);
  if (id == timer_ids_.end()) {
    id = timer_ids_.emplace(&timer, next_timer_id_++).first;
    timers_[id->second] = &timer;
  }
  KillTimer(application_window_, id->second);
  if (timer.Enabled() && timer.Interval() > 0) {
    SetTimer(application_window_, id->second, static_cast<UINT>(timer.Interval()), nullptr);
  }
}

bool Win32Renderer::IsBuilt(const TComponent& component) const {
  return WindowOf(component) != nullptr;
}

void Win32Renderer::ShowEnabled(const TControl& control) {
  EnableWindow(WindowOf(control), control.Enabled());
}

void Win32Renderer::ShowVisible(const TControl& control) {
  const HWND window = WindowOf(control);
  const bool form = dynamic_cast<const TForm*>(&control) != nullptr;
  ShowWindow(window, control.Visible() ? (form ? SW_SHOWNORMAL : SW_SHOW) : SW_HIDE);
  if (form && control.Visible()) SetForegroundWindow(window);
}

void Win32Renderer::ShowCaption(const TForm& form) {
  SetWindowTextW(WindowOf(form), ToWidePath(form.Caption()).c_str());
}

void Win32Renderer::UpdateControl(const TComponent& component, Property property) {
  if (const auto built = built_.find(&component); built != built_.end() && built->second.update) {
    built->second.update(WindowOf(component), property);
  }
}

void Win32Renderer::TitleChanged(const std::string& title) {
  SetWindowTextW(application_window_, ToWidePath(title).c_str());
}

bool Win32Renderer::ShowMessageBox(MessageKind kind, const std::string& caption,
                                   const std::string& text) {
  // Owned by a shown form, so that it comes above a stay-on-top window.
  HWND owner = nullptr;
  for (HWND window : form_windows_) {
    if (IsWindowVisible(window)) owner = window;
  }
  const int answer = MessageBoxW(owner, ToWidePath(text).c_str(), ToWidePath(caption).c_str(),
                                 MessageBoxStyleOf(kind) | MB_SETFOREGROUND);
  return answer == IDOK || answer == IDYES;
}

void Win32Renderer::RunMessageLoop(TApplication& application) {
  application_ = &application;
  for (TForm* form : application.Forms()) {
    for (TTimer* timer : form->Timers()) UpdateTimer(*timer);
  }
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) Dispatch(message);
  for (const auto& [id, timer] : timers_) KillTimer(application_window_, id);
  application_ = nullptr;
}

void Win32Renderer::Dispatch(MSG& message) {
  // A form answers the keys of a dialog; the system's dialog navigation
  // is left the accelerators and the keys a control passes on.
  const HWND root = GetAncestor(message.hwnd, GA_ROOT);
  if (auto* form = root == nullptr ? nullptr : dynamic_cast<TForm*>(ControlOf(root));
      form != nullptr &&
      (dialog_keys_.Handle(*form, root, message) || IsDialogMessageW(root, &message))) {
    return;
  }
  TranslateMessage(&message);
  DispatchMessageW(&message);
}

void Win32Renderer::QuitMessageLoop() {
  PostQuitMessage(0);
}

// Repaints and answers what other windows and processes send; clicks, keys,
// timers and other posted messages wait for the loop, so that no handler
// runs before the work is done and a click on a button is not lost.
void Win32Renderer::ProcessMessages() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE | PM_QS_PAINT | PM_QS_SENDMESSAGE)) {
    Dispatch(message);
  }
}

std::int64_t Win32Renderer::Milliseconds() {
  return static_cast<std::int64_t>(GetTickCount64());
}

}  // namespace tb
