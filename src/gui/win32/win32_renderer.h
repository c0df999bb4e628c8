#pragma once

#include "platform/win32/windows_api.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "forms/form.h"
#include "forms/native_renderer.h"
#include "forms/timer.h"
#include "gui/win32/win32_dialog_keys.h"
#include "gui/win32/win32_window_builder.h"

namespace tb {

// The Win32 front end. A hidden top-level application window carries the
// application title (by which another copy finds this one) and the timers;
// each form becomes a top-level window when it is first shown, with its
// controls placed at the pixels the model computed.
class Win32Renderer : public NativeRenderer {
 public:
  static constexpr const wchar_t* kApplicationClass = L"TbRenameApplication";
  static constexpr const wchar_t* kFormClass = L"TbRenameForm";
  static constexpr const wchar_t* kPanelClass = L"TbRenamePanel";

  explicit Win32Renderer(HINSTANCE instance);
  ~Win32Renderer() override;
  Win32Renderer(const Win32Renderer&) = delete;
  Win32Renderer& operator=(const Win32Renderer&) = delete;

  void TitleChanged(const std::string& title) override;
  bool ShowMessageBox(MessageKind kind, const std::string& caption,
                      const std::string& text) override;
  void RunMessageLoop(TApplication& application) override;
  void QuitMessageLoop() override;
  void ProcessMessages() override;
  std::int64_t Milliseconds() override;

  HWND ApplicationWindow() const { return application_window_; }
  // The window built for a form or control; null before its form was shown.
  HWND WindowOf(const TComponent& component) const;

 private:
  // Posted by the application window to itself when another copy asks for it.
  static constexpr UINT kBringFormsForward = WM_APP + 1;

  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

  static int Scaled(HWND window, int pixels);
  HFONT FormFont(const TForm& form, HWND window);
  void ChangeDpi(TForm& form, const RECT& suggested);
  void RelayOut(const TControl& parent, HFONT font);
  static void TakeFont(HWND window, const Win32Window& built, HFONT font);
  void UpdateTimer(TTimer& timer) override;
  bool IsBuilt(const TComponent& component) const override;
  void BuildWindow(TForm& form) override;
  void PlaceWindow(const TForm& form) override;
  void PlaceControl(const TControl& control) override;
  void ShowEnabled(const TControl& control) override;
  void ShowVisible(const TControl& control) override;
  void ShowCaption(const TForm& form) override;
  void UpdateControl(const TComponent& component, Property property) override;
  void BuildChildren(TControl& parent, HWND parent_window, HFONT font);
  void Paint(HWND window);
  void CloseForm(TForm& form);
  void BringFormsForward();
  // Sends a message on, letting a form's dialog keys (Tab, arrows) act first.
  void Dispatch(MSG& message);
  void RunHandler(const std::function<void()>& handler);
  TControl* ControlOf(HWND window) const;
  const Win32Window* BuiltOf(HWND window) const;

  HINSTANCE instance_;
  HWND application_window_ = nullptr;
  TApplication* application_ = nullptr;
  std::map<const TComponent*, HWND> windows_;
  std::map<HWND, TControl*> controls_;
  std::map<const TComponent*, Win32Window> built_;
  std::vector<HWND> form_windows_;
  std::map<TTimer*, UINT_PTR> timer_ids_;
  std::map<UINT_PTR, TTimer*> timers_;
  UINT_PTR next_timer_id_ = 1;
  // Alive until the windows that use them are gone.
  std::vector<win32::UniqueFont> fonts_;
  std::map<HWND, HFONT> panel_fonts_;
  Win32DialogKeys dialog_keys_{
      [this](const TComponent& component) { return WindowOf(component); },
      [this](const std::function<void()>& handler) { RunHandler(handler); }};
};

}  // namespace tb
