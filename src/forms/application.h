#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "core/user_dialogs.h"
#include "forms/form.h"
#include "forms/renderer.h"

namespace tb {

// The application object: title, forms, message loop, message boxes and the
// display of errors that no handler caught.
class TApplication : public UserDialogs {
 public:
  explicit TApplication(Renderer& renderer) : renderer_(renderer) {}

  const std::string& Title() const { return title_; }
  void SetTitle(const std::string& title);

  // The front end follows the form from now on.
  void AddForm(TForm& form);
  const std::vector<TForm*>& Forms() const { return forms_; }

  // The message loop; returns once Terminate was called, at once when that
  // was before.
  void Run();
  void Terminate();
  bool Terminated() const { return terminated_; }

  // Lets the shown windows repaint during long work before the message loop
  // runs; no event handler runs meanwhile.
  void ProcessMessages() { renderer_.ProcessMessages(); }
  // The front end's clock, in milliseconds (Renderer::Milliseconds).
  std::int64_t Milliseconds() { return renderer_.Milliseconds(); }

  // Runs an event handler; an error escaping it is shown, and the program goes on.
  void HandleEvent(const std::function<void()>& handler);
  void ShowException(const std::exception& error);
  // Whether the front end shows every line of a log (Renderer::ShowsWholeLog).
  bool ShowsWholeLog() const { return renderer_.ShowsWholeLog(); }

  void ShowMessage(const std::string& text) override;
  void ShowInformation(const std::string& text) override;
  void ShowWarning(const std::string& text) override;
  bool Confirm(const std::string& text) override;
  bool ConfirmNoByDefault(const std::string& text) override;

 private:
  Renderer& renderer_;
  std::string title_;
  std::vector<TForm*> forms_;
  bool terminated_ = false;
  bool running_ = false;
};

}  // namespace tb
