#include "forms/application.h"

namespace tb {

void TApplication::SetTitle(const std::string& title) {
  title_ = title;
  renderer_.TitleChanged(title_);
}

void TApplication::AddForm(TForm& form) {
  form.SetListener(&renderer_);
  forms_.push_back(&form);
}

void TApplication::Run() {
  if (terminated_) return;
  running_ = true;
  renderer_.RunMessageLoop(*this);
  running_ = false;
}

void TApplication::Terminate() {
  if (terminated_) return;
  terminated_ = true;
  // Before the loop runs, the request waits for it: a quit already queued
  // would close every message box of the start-up sequence at once, as if
  // the user had answered it.
  if (running_) renderer_.QuitMessageLoop();
}

void TApplication::HandleEvent(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const std::exception& error) {
    ShowException(error);
  }
}

void TApplication::ShowException(const std::exception& error) {
  renderer_.ShowMessageBox(MessageKind::Error, title_, error.what());
}

void TApplication::ShowMessage(const std::string& text) {
  renderer_.ShowMessageBox(MessageKind::Plain, title_, text);
}

void TApplication::ShowInformation(const std::string& text) {
  renderer_.ShowMessageBox(MessageKind::Information, "Information", text);
}

void TApplication::ShowWarning(const std::string& text) {
  renderer_.ShowMessageBox(MessageKind::Warning, "Warning", text);
}

bool TApplication::Confirm(const std::string& text) {
  return renderer_.ShowMessageBox(MessageKind::Confirmation, "Confirm", text);
}

bool TApplication::ConfirmNoByDefault(const std::string& text) {
  return renderer_.ShowMessageBox(MessageKind::ConfirmationNoByDefault, "Confirm", text);
}

}  // namespace tb
