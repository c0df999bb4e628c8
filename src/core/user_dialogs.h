#pragma once

#include <string>

namespace tb {

// The message boxes the program's logic shows, so that the logic needs no
// window of its own; the application object of the form layer provides them.
class UserDialogs {
 public:
  virtual ~UserDialogs() = default;

  virtual void ShowMessage(const std::string& text) = 0;
  virtual void ShowInformation(const std::string& text) = 0;
  virtual void ShowWarning(const std::string& text) = 0;
  // True when the user answers Yes.
  virtual bool Confirm(const std::string& text) = 0;
  // The same before something that cannot be taken back: No is the answer
  // Enter gives.
  virtual bool ConfirmNoByDefault(const std::string& text) = 0;
};

}  // namespace tb
