#pragma once

#include <QObject>
#include <QPointer>

class QPushButton;
class QWidget;

namespace tb {

// Enter and Escape of one window, as in any dialog: a key the control with
// the focus leaves unused reaches the window, where Enter clicks the default
// button and Escape the cancel button, when they can be clicked. A focused
// button answers Enter itself. Owned by the window.
class DialogKeys : public QObject {
 public:
  explicit DialogKeys(QWidget& window);

  void SetDefaultButton(QPushButton& button);
  void SetCancelButton(QPushButton& button);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QPointer<QPushButton> default_button_;
  QPointer<QPushButton> cancel_button_;
};

}  // namespace tb
