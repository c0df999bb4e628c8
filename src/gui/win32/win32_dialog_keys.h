#pragma once

#include "platform/win32/windows_api.h"

#include <functional>
#include <vector>

#include "forms/form.h"

namespace tb {

// The keys of a dialog on a form's windows, in the order of its layout: the
// windows are stacked so that a later control lies above an earlier one,
// the reverse of the order the system's dialog navigation walks.
//   Tab, Shift+Tab, arrows  the next or previous control that takes the
//                           focus (shown, enabled, a tab stop), round the form
//   Ctrl+Tab, Ctrl+PgDn     the next page of the page control with the focus
//   Ctrl+Shift+Tab, Ctrl+PgUp  the previous one
//   Enter                   the focused push button, else the default button
//   Escape                  the cancel button
// A control that uses a key itself (an edit its arrows, a dropped-down list
// Enter and Escape) keeps it. Moving by keyboard shows the focus rectangle.
class Win32DialogKeys {
 public:
  // The window built for a model's control; null when there is none.
  using WindowLookup = std::function<HWND(const TComponent&)>;
  // Runs a handler of the model the way the application runs events.
  using EventRunner = std::function<void(const std::function<void()>&)>;

  Win32DialogKeys(WindowLookup windowOf, EventRunner runEvent)
      : window_of_(std::move(windowOf)), run_event_(std::move(runEvent)) {}

  // Acts on a key message for a window of form (whose window is root); false
  // leaves the message to the system.
  bool Handle(TForm& form, HWND root, const MSG& message) const;

  // The windows that take the focus by Tab, in the layout's order.
  std::vector<HWND> TabStops(const TForm& form, HWND root) const;

 private:
  void AddInLayoutOrder(const TControl& parent, std::vector<HWND>& windows) const;
  void MoveFocus(const TForm& form, HWND root, bool backwards) const;
  bool ChangePage(TForm& form, HWND root, int step) const;
  HWND ButtonWindow(const TControl& parent, bool cancel) const;

  WindowLookup window_of_;
  EventRunner run_event_;
};

}  // namespace tb
