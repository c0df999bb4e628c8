#include "gui/qt/qt_dialog_keys.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QWidget>

namespace tb {

namespace {

// Clicks the button as a click of the user would, when it is there to be clicked.
bool ClickIfShown(QPushButton* button) {
  if (button == nullptr || !button->isVisible() || !button->isEnabled()) return false;
  button->click();
  return true;
}

}  // namespace

DialogKeys::DialogKeys(QWidget& window) : QObject(&window) {
  window.installEventFilter(this);
}

void DialogKeys::SetDefaultButton(QPushButton& button) {
  default_button_ = &button;
  button.setDefault(true);
}

void DialogKeys::SetCancelButton(QPushButton& button) {
  cancel_button_ = &button;
}

bool DialogKeys::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
  const auto* key = static_cast<QKeyEvent*>(event);
  // Enter of the keypad too; any other modifier makes it another key.
  const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
  if (modifiers != Qt::NoModifier) return false;
  switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return ClickIfShown(default_button_);
    case Qt::Key_Escape:
      return ClickIfShown(cancel_button_);
    default:
      return false;
  }
}

}  // namespace tb
