#pragma once

#include "platform/win32/windows_api.h"

#include <functional>
#include <memory>
#include <string>

#include "forms/control.h"
#include "gui/win32/gdi_handles.h"

namespace tb {

// How a control becomes a child window: its class and styles, what to do
// once the window exists, and how it follows the control's own properties
// and reports the user's input. Place, size, enabled state and visibility
// are the renderer's, for every control alike.
struct Win32Window {
  const wchar_t* windowClass = nullptr;  // null: the renderer's own panel class
  DWORD style = 0;
  DWORD extendedStyle = 0;
  // Extra height beyond the control's (a combo box's drop-down list).
  int listHeight = 0;
  std::function<void(HWND)> created;
  std::function<void(HWND, Property)> update;
  // A WM_COMMAND notification from the window.
  std::function<void(HWND, WORD)> command;
  // The system colour (COLOR_...) a read-only edit or static text is drawn
  // on; -1 for the system's choice.
  int background = -1;
  // WM_PAINT of the renderer's own panel class.
  std::function<void(HWND, HDC)> paint;
  // Takes the form's font, once the window exists and again whenever the
  // form's DPI changes; null: the window is given it with WM_SETFONT.
  std::function<void(HWND, HFONT)> takeFont;
  // The window was moved or sized to the control's place.
  std::function<void(HWND)> placed;
};

// One Visit per control class.
class Win32WindowBuilder : public ControlVisitor {
 public:
  // runEvent runs a handler of the model the way the application runs events.
  explicit Win32WindowBuilder(std::function<void(std::function<void()>)> runEvent)
      : run_event_(std::move(runEvent)) {}

  Win32Window Build(TControl& control);

  void Visit(TForm& form) override;
  void Visit(TPanel& panel) override;
  void Visit(TMemo& memo) override;
  void Visit(TButton& button) override;
  void Visit(TLabel& label) override;
  void Visit(TCheckBox& checkBox) override;
  void Visit(TEdit& edit) override;
  void Visit(TComboBox& comboBox) override;
  void Visit(TGroupBox& groupBox) override;
  void Visit(TPageControl& pageControl) override;
  void Visit(TTabSheet& tabSheet) override;
  void Visit(TBanner& banner) override;

 private:
  std::function<void(std::function<void()>)> run_event_;
  Win32Window built_;
};

}  // namespace tb
