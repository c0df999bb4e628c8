#include "gui/console/console_renderer.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "core/path_escape.h"
#include "core/shown_text.h"
#include "forms/application.h"

namespace tb {
namespace {

// A name in a log line or a setting shown in it must not move the cursor or
// fake a line of its own.
std::string Shown(const std::string& coreText) {
  return TerminalText(Utf8OfCoreText(coreText));
}

// A message's own line breaks ("\r\n") stay line breaks.
std::string ShownMessage(const std::string& coreText) {
  std::string shown;
  std::size_t start = 0;
  for (std::size_t end; (end = coreText.find("\r\n", start)) != std::string::npos;
       start = end + 2) {
    shown += Shown(coreText.substr(start, end - start)) + "\n";
  }
  return shown + Shown(coreText.substr(start));
}

}  // namespace

ConsoleRenderer::ConsoleRenderer(std::ostream& out, std::ostream& err, std::istream& in,
                                 bool interactive, bool outIsTerminal, std::string leftOpenNote)
    : out_(out),
      err_(err),
      in_(in),
      interactive_(interactive),
      out_is_terminal_(outIsTerminal),
      left_open_note_(std::move(leftOpenNote)) {}

void ConsoleRenderer::ComponentChanged(TComponent& component, Property property) {
  if (property == Property::Visible) {
    if (auto* form = dynamic_cast<TForm*>(&component); form != nullptr && form->Visible()) {
      PrintForm(*form);
    }
  } else if (property == Property::Lines) {
    auto& memo = static_cast<TMemo&>(component);
    if (memo.OwnerForm() != nullptr && memo.OwnerForm()->Visible()) PrintNewLines(memo);
  } else if (property == Property::Timer && running_) {
    auto& timer = static_cast<TTimer&>(component);
    due_[&timer] = now_ + timer.Interval();
  }
}

void ConsoleRenderer::TitleChanged(const std::string&) {}

bool ConsoleRenderer::ShowMessageBox(MessageKind kind, const std::string& caption,
                                     const std::string& text) {
  // Not after the progress, on the same line of the terminal.
  RewriteStatus("");
  err_ << Shown(caption) << ": " << ShownMessage(text);
  if (!IsQuestion(kind)) {
    err_ << '\n' << std::flush;
    return true;
  }
  if (!interactive_) {
    err_ << " [y/N] no (not a terminal)\n" << std::flush;
    return false;
  }
  err_ << " [y/N] " << std::flush;
  std::string answer;
  std::getline(in_, answer);
  return answer == "y" || answer == "Y" || answer == "yes" || answer == "Yes" || answer == "YES";
}

void ConsoleRenderer::PrintForm(const TForm& form) {
  for (const auto& component : form.Components()) {
    if (const auto* memo = dynamic_cast<const TMemo*>(component.get())) PrintNewLines(*memo);
  }
}

// Nobody can press a button here, so the dialog behind one never opens. Said
// once the log is complete: a form is shown while its work still goes on.
void ConsoleRenderer::PrintNoDialogLine(const TApplication& application) {
  for (const TForm* form : application.Forms()) {
    if (!form->Visible()) continue;
    for (const auto& component : form->Components()) {
      const auto* button = dynamic_cast<const TButton*>(component.get());
      if (button != nullptr && button->Visible()) {
        out_ << kNoDialogLine << '\n' << std::flush;
        return;
      }
    }
  }
}

void ConsoleRenderer::PrintNewLines(const TMemo& memo) {
  std::size_t& printed = lines_printed_[&memo];
  if (printed < memo.Lines().size()) RewriteStatus("");
  for (; printed < memo.Lines().size(); ++printed) {
    out_ << Shown(memo.Lines()[printed]) << '\n';
  }
  out_ << std::flush;
  RewriteStatus(Shown(memo.StatusLine()));
}

// Back to the line's start; the new text covers the old, and blanks cover
// what is left of it.
void ConsoleRenderer::RewriteStatus(const std::string& status) {
  if (!out_is_terminal_ || status == status_) return;
  out_ << '\r' << status;
  if (status_.size() > status.size()) {
    out_ << std::string(status_.size() - status.size(), ' ') << '\r' << status;
  }
  out_ << std::flush;
  status_ = status;
}

std::int64_t ConsoleRenderer::Milliseconds() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void ConsoleRenderer::ScheduleTimers(TApplication& application) {
  for (TForm* form : application.Forms()) {
    for (const auto& component : form->Components()) {
      if (auto* timer = dynamic_cast<TTimer*>(component.get())) {
        due_[timer] = now_ + timer->Interval();
      }
    }
  }
}

void ConsoleRenderer::RunMessageLoop(TApplication& application) {
  running_ = true;
  PrintNoDialogLine(application);
  ScheduleTimers(application);
  while (!quit_) {
    auto next = std::min_element(due_.begin(), due_.end(), [](const auto& a, const auto& b) {
      if (a.first->Enabled() != b.first->Enabled()) return a.first->Enabled();
      return a.second < b.second;
    });
    if (next == due_.end() || !next->first->Enabled()) break;
    now_ = next->second;
    TTimer& timer = *next->first;
    next->second += std::max(1, timer.Interval());
    application.HandleEvent([&] { timer.Fire(); });
  }
  running_ = false;
  if (!quit_ && !left_open_note_.empty()) err_ << left_open_note_ << '\n' << std::flush;
}

void ConsoleRenderer::QuitMessageLoop() {
  quit_ = true;
}

}  // namespace tb
