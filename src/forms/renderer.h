#pragma once

#include <cstdint>
#include <string>

#include "forms/component.h"

namespace tb {

class TApplication;

enum class MessageKind {
  Plain,         // OK button, no icon
  Information,   // OK button, information icon
  Confirmation,  // Yes and No buttons, question icon
  // Yes and No buttons, warning icon, No the default: a question before
  // something that cannot be taken back.
  ConfirmationNoByDefault,
  Warning,  // OK button, warning icon
  Error,    // OK button, error icon: an error nobody caught
};

// A front end: maps the form model to native windows and runs the message
// loop. It holds no behaviour; everything it learns of the model comes
// through the application's forms and the change notifications.
//
// A form's window is built when the form first becomes visible, from the
// form's state at that moment; later changes arrive through
// ComponentChanged. Events (clicks, timers) go back into the model through
// TApplication::HandleEvent, so an error in a handler is shown, not fatal.
// Whether the kind asks Yes or No.
inline bool IsQuestion(MessageKind kind) {
  return kind == MessageKind::Confirmation || kind == MessageKind::ConfirmationNoByDefault;
}

class Renderer : public ChangeListener {
 public:
  virtual ~Renderer() = default;

  // The application title changed (taskbar text, instance lookup).
  virtual void TitleChanged(const std::string& title) = 0;

  // Shows a modal message box and returns true for OK or Yes.
  virtual bool ShowMessageBox(MessageKind kind, const std::string& caption,
                              const std::string& text) = 0;

  // Runs until QuitMessageLoop. At the start it runs the clock of every
  // enabled timer of the application's forms. A front end with nothing a
  // user could act on may return as soon as no timer is left.
  virtual void RunMessageLoop(TApplication& application) = 0;
  // Ends the loop; called before the loop runs it makes the loop end at once.
  virtual void QuitMessageLoop() = 0;

  // Whether every line of a log reaches the user, as on a console that
  // prints each one; a small window's log sums long lists up instead.
  virtual bool ShowsWholeLog() const { return false; }
  // Before the message loop runs: lets the shown windows repaint and follow
  // the window manager during long work. No event handler runs meanwhile.
  virtual void ProcessMessages() = 0;
  // Milliseconds of a clock that never goes back (its zero is of no matter),
  // by which long work paces what it shows.
  virtual std::int64_t Milliseconds() = 0;
};

}  // namespace tb
