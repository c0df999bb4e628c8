#pragma once

#include <cstdint>
#include <istream>
#include <map>
#include <ostream>
#include <string>

#include "forms/controls.h"
#include "forms/renderer.h"
#include "forms/timer.h"

namespace tb {

inline constexpr char kNoDialogLine[] =
    "(The console has no configuration dialog: start tb-rename on a desktop to change the "
    "settings.)";

// The front end for a terminal, or for no display at all: a shown form's log
// goes to `out`, message boxes go to `err`, and a Yes/No question is read
// from `in` when it is a terminal and answered No otherwise, so nothing ever
// waits for a window that nobody sees. With no timer left there is nothing
// to wait for, and the message loop returns; where a window would have
// stayed open (no file given, or an error stopped the batch), leftOpenNote
// then goes to `err` as one line, so the user learns why nothing more comes.
// Its clock does not wait: a window lingers so that its log can be read, but
// the console has printed every line already, so timers fire at once, in
// the order they fall due. A memo's status line (the progress of long work)
// is shown only when `out` is a terminal (outIsTerminal), as one line
// rewritten in place; a pipe or a file gets the log lines alone.
class ConsoleRenderer : public Renderer {
 public:
  ConsoleRenderer(std::ostream& out, std::ostream& err, std::istream& in, bool interactive,
                  bool outIsTerminal, std::string leftOpenNote = "");

  void ComponentChanged(TComponent& component, Property property) override;
  void TitleChanged(const std::string& title) override;
  bool ShowMessageBox(MessageKind kind, const std::string& caption,
                      const std::string& text) override;
  void RunMessageLoop(TApplication& application) override;
  void QuitMessageLoop() override;
  bool ShowsWholeLog() const override { return true; }
  void ProcessMessages() override {}
  // The real time, which long work paces its progress by.
  std::int64_t Milliseconds() override;

 private:
  void PrintNewLines(const TMemo& memo);
  void RewriteStatus(const std::string& status);
  void PrintForm(const TForm& form);
  void PrintNoDialogLine(const TApplication& application);
  void ScheduleTimers(TApplication& application);

  std::ostream& out_;
  std::ostream& err_;
  std::istream& in_;
  bool interactive_;
  bool out_is_terminal_;
  // The status line as it stands on the terminal.
  std::string status_;
  std::string left_open_note_;
  bool running_ = false;
  bool quit_ = false;
  std::map<const TMemo*, std::size_t> lines_printed_;
  // Milliseconds of the loop's own clock, which runs only from one due
  // timer to the next.
  std::int64_t now_ = 0;
  std::map<TTimer*, std::int64_t> due_;
};

}  // namespace tb
