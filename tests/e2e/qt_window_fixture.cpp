/*
 * Finds the program's windows among Qt's top-level widgets for end-to-end tests: the main window
 * by its title, a button or label by exact caption, and the configuration dialog opened by the
 * main window's Configuration button, which needs the main window already built.
 */
#include "qt_window_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "tb_version.h"

namespace tb {

QWidget* MainWindow() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->windowTitle() == QString("tarnBrooklet - rename v") + kVersion) return widget;
  }
  return nullptr;
}

QWidget* Child(QWidget* window, const char* caption) {
  // Captions must match exactly, mnemonic ampersand included; the first match in findChildren
  // order wins.
  for (QWidget* widget : window->findChildren<QWidget*>()) {
    if (auto* button = qobject_cast<QAbstractButton*>(widget);
        button && button->text() == caption) {
      return button;
    }
    if (auto* label = qobject_cast<QLabel*>(widget); label && label->text() == caption)
      return label;
  }
  return nullptr;
}

QWidget* OpenDialog() {
  QWidget* main = MainWindow();
  auto* configuration = main ? qobject_cast<QPushButton*>(Child(main, "Configuration")) : nullptr;
  if (configuration == nullptr) return nullptr;
  configuration->click();
  QWidget* dialog = nullptr;
  int shown = 0;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->isVisible() && widget->windowTitle() == "tarnBrooklet - rename v0.91.2") {
      dialog = widget;
      ++shown;
    }
  }
  // Zero or several visible windows with that title give null.
  if (shown != 1) return nullptr;
  dialog->activateWindow();
  // Null when the dialog is not active within QTest's default wait.
  return QTest::qWaitForWindowActive(dialog) ? dialog : nullptr;
}

}  // namespace tb
