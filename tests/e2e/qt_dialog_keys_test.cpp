/*
 * Keyboard and assistive-technology tests of the settings dialog. Each test schedules a callback
 * 500 ms ahead that opens the dialog through the fixture, drives it with QTest key clicks or
 * accessible actions and then ends it, while RunProgram runs the event loop that fires the
 * callback. A second timer exits the loop after 30 s, so a dialog that never closes fails the test
 * instead of blocking it. Pages, ShownPage and FirstBoxOnShownPage find the dialog's pages as the
 * plain widgets beside the tab bar.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <vector>

#include "app/program.h"
#include "qt_window_fixture.h"

namespace tb {
namespace {

// The settings key under the LocalMachine hive; the ending-key tests check whether it exists and
// the last test reads values from it.
const char kSettingsPath[] = "Software\\tarnBrooklet\\tB-rename";

// The pages of the dialog's page control in tab order: the plain widgets
// beside its tab row.
std::vector<QWidget*> Pages(QTabBar& tabs) {
  std::vector<QWidget*> pages;
  for (QObject* object : tabs.parentWidget()->children()) {
    auto* widget = qobject_cast<QWidget*>(object);
    // Only an exact QWidget meta-object matches, so subclasses such as the tab bar itself are left
    // out; pages come in the order of children().
    if (widget != nullptr && widget->metaObject() == &QWidget::staticMetaObject) {
      pages.push_back(widget);
    }
  }
  return pages;
}

// The one page shown; -1 when there is not exactly one.
int ShownPage(QTabBar& tabs) {
  int shown = -1;
  const std::vector<QWidget*> pages = Pages(tabs);
  for (std::size_t page = 0; page < pages.size(); ++page) {
    if (!pages[page]->isVisible()) continue;
    // A second visible page makes the answer -1, as does none at all.
    if (shown != -1) return -1;
    shown = static_cast<int>(page);
  }
  return shown;
}

// The first check box of the page shown.
QCheckBox* FirstBoxOnShownPage(QTabBar& tabs) {
  const int shown = ShownPage(tabs);
  // Null when no single page is shown; otherwise the first check box found anywhere below that
  // page.
  return shown < 0 ? nullptr
                   : Pages(tabs)[static_cast<std::size_t>(shown)]->findChild<QCheckBox*>();
}

// The tab row and the keys that step through the pages, pressed where the
// focus is: the tab that is current is the page shown.
TEST_F(QtWindowTest, TabsFollowArrowsAndControlKeysAndShowTheirPage) {
  // Where each key is pressed: on the tab bar, or on the first check box of the page then shown,
  // so Control keys are checked from inside a page as well.
  enum class Focus { TabRow, PageBox };
  const struct {
    Focus focus;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    // The page index expected to be current and shown after the key.
    int page;
  } steps[] = {
      {Focus::TabRow, Qt::Key_Right, Qt::NoModifier, 1},
      {Focus::TabRow, Qt::Key_Right, Qt::NoModifier, 2},
      {Focus::TabRow, Qt::Key_Left, Qt::NoModifier, 1},
      {Focus::TabRow, Qt::Key_Tab, Qt::ControlModifier, 2},
      {Focus::PageBox, Qt::Key_Tab, Qt::ControlModifier, 3},
      {Focus::PageBox, Qt::Key_PageDown, Qt::ControlModifier, 4},
      {Focus::TabRow, Qt::Key_PageUp, Qt::ControlModifier, 3},
      {Focus::PageBox, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 2},
      {Focus::TabRow, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 1},
      {Focus::TabRow, Qt::Key_PageUp, Qt::ControlModifier, 0},
      // Round the row, both ways.
      {Focus::TabRow, Qt::Key_PageUp, Qt::ControlModifier, 5},
      {Focus::TabRow, Qt::Key_Tab, Qt::ControlModifier, 0},
  };
  bool inspected = false;
  QTimer::singleShot(500, [&] {
    QWidget* dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    auto* tabs = dialog->findChild<QTabBar*>();
    ASSERT_NE(tabs, nullptr);
    // Six tabs are what the last two steps need to wrap from 0 to 5 and back.
    ASSERT_EQ(tabs->count(), 6);
    ASSERT_EQ(ShownPage(*tabs), 0);
    for (const auto& step : steps) {
      SCOPED_TRACE(::testing::Message() << "key " << step.key << " to page " << step.page);
      QWidget* focus = tabs;
      // Looked up again each step, because the shown page changes with every key.
      if (step.focus == Focus::PageBox) focus = FirstBoxOnShownPage(*tabs);
      ASSERT_NE(focus, nullptr);
      focus->setFocus();
      // An ASSERT here returns from the callback only; inspected then stays false, and the check
      // after RunProgram fails.
      ASSERT_TRUE(focus->hasFocus());
      QTest::keyClick(focus, step.key, step.modifiers);
      EXPECT_EQ(tabs->currentIndex(), step.page);
      EXPECT_EQ(ShownPage(*tabs), step.page);
    }
    inspected = true;
    // Cancel ends the dialog and so the program, letting RunProgram return.
    qobject_cast<QPushButton*>(Child(dialog, "&Cancel"))->click();
  });
  // The watchdog ends the event loop if the dialog is still open after 30 seconds.
  QTimer::singleShot(30000, [] { QCoreApplication::exit(0); });
  RunProgram(renderer_, *files_, *registry_, shell_, {});
  EXPECT_TRUE(inspected);
}

// Whether next comes after previous in reading order: on a lower row, or on
// the same row (sharing half its height) further right.
bool ReadsAfter(const QRect& previous, const QRect& next) {
  // The overlap of the two vertical extents. For tops 10 and 15 with heights 20, the bottoms are
  // 29 and 34, so shared is 14; 28 is more than 20, so both are one row and the left edges decide.
  const int shared =
      std::min(previous.bottom(), next.bottom()) - std::max(previous.top(), next.top());
  if (2 * shared > std::min(previous.height(), next.height())) {
    return next.left() > previous.left();
  }
  // On different rows, the next control must start lower.
  return next.top() > previous.top();
}

QRect OnScreen(const QWidget& widget) {
  // Global coordinates, so controls with different parents can be compared.
  return {widget.mapToGlobal(QPoint(0, 0)), widget.size()};
}

// Tab visits every control of the page shown that takes input, the tab row
// and the buttons, in reading order, and comes back round to the tab row.
TEST_F(QtWindowTest, TabVisitsEveryControlInReadingOrder) {
  bool inspected = false;
  QTimer::singleShot(500, [&] {
    QWidget* dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    auto* tabs = dialog->findChild<QTabBar*>();
    ASSERT_NE(tabs, nullptr);
    for (int page = 0; page < tabs->count(); ++page) {
      SCOPED_TRACE(::testing::Message() << "page " << page);
      tabs->setCurrentIndex(page);
      ASSERT_EQ(ShownPage(*tabs), page);
      tabs->setFocus();
      // The tab bar starts the list, so the first pair compares it with the first control Tab
      // reaches.
      std::vector<QWidget*> visited{tabs};
      // At most 100 presses, so a focus cycle that never returns to the tab bar ends the loop.
      for (int press = 0; press < 100; ++press) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        if (QApplication::focusWidget() == tabs) break;
        visited.push_back(QApplication::focusWidget());
      }
      ASSERT_EQ(QApplication::focusWidget(), tabs) << "Tab comes back round";
      for (std::size_t i = 1; i < visited.size(); ++i) {
        EXPECT_TRUE(ReadsAfter(OnScreen(*visited[i - 1]), OnScreen(*visited[i])))
            << visited[i - 1]->metaObject()->className() << " then "
            << visited[i]->metaObject()->className();
      }
      // A control counts as reached when it or any widget inside it had the focus.
      const auto reached = [&](QWidget* control) {
        for (QWidget* focused : visited) {
          if (focused == control || control->isAncestorOf(focused)) return true;
        }
        return false;
      };
      int inputs = 0;
      for (QWidget* control : dialog->findChildren<QWidget*>()) {
        const bool takesInput = qobject_cast<QCheckBox*>(control) ||
                                qobject_cast<QPushButton*>(control) ||
                                qobject_cast<QComboBox*>(control) ||
                                (qobject_cast<QLineEdit*>(control) &&
                                 !qobject_cast<QComboBox*>(control->parentWidget()));
        // Hidden controls, such as those on other pages, and disabled ones need not be reached.
        if (!takesInput || !control->isVisible() || !control->isEnabled()) continue;
        ++inputs;
        EXPECT_TRUE(reached(control))
            << control->metaObject()->className() << " \""
            << control->property("text").toString().toStdString() << "\" never has the focus";
      }
      EXPECT_GE(inputs, 3) << "the three buttons at least";
    }
    inspected = true;
    qobject_cast<QPushButton*>(Child(dialog, "&Cancel"))->click();
  });
  QTimer::singleShot(30000, [] { QCoreApplication::exit(0); });
  RunProgram(renderer_, *files_, *registry_, shell_, {});
  EXPECT_TRUE(inspected);
}

// Enter is OK and Escape Cancel wherever the focus is, except that a focused
// button answers Enter itself. Each way ends the program; only OK stores.
struct EndingKey {
  const char* name;
  // Found by Child from this caption.
  const char* focus;  // the caption of the control with the focus
  Qt::Key key;
  Qt::KeyboardModifiers modifiers;
  // Whether the settings key exists after the program ends.
  bool stored;
};

// Makes gtest print the case's name instead of its bytes.
void PrintTo(const EndingKey& ending, std::ostream* out) {
  *out << ending.name;
}

class QtDialogEndingKeyTest : public QtWindowTest,
                              public ::testing::WithParamInterface<EndingKey> {};

TEST_P(QtDialogEndingKeyTest, EndsTheDialog) {
  const EndingKey& ending = GetParam();
  bool pressed = false;
  // Set only by the watchdog, so true means the key did not end the dialog.
  bool hung = false;
  QTimer::singleShot(500, [&] {
    QWidget* dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    QWidget* focus = Child(dialog, ending.focus);
    ASSERT_NE(focus, nullptr);
    focus->setFocus();
    ASSERT_TRUE(focus->hasFocus());
    pressed = true;
    QTest::keyClick(focus, ending.key, ending.modifiers);
  });
  QTimer::singleShot(30000, [&] {
    hung = true;
    QCoreApplication::exit(0);
  });
  RunProgram(renderer_, *files_, *registry_, shell_, {});
  EXPECT_TRUE(pressed);
  EXPECT_FALSE(hung) << "the key ended the dialog";
  // The key exists only when the dialog ended by OK.
  EXPECT_EQ(registry_->OpenKey(RootHive::LocalMachine, kSettingsPath, false) != nullptr,
            ending.stored);
}

// Each case is named by its name field.
INSTANTIATE_TEST_SUITE_P(
    Keys, QtDialogEndingKeyTest,
    ::testing::Values(
        EndingKey{"EnterOnACheckBoxIsOk",
                  "Change space to underscore (default is underscore to space).", Qt::Key_Return,
                  Qt::NoModifier, true},
        EndingKey{"KeypadEnterOnACheckBoxIsOk",
                  "Add spaces before and after separators (default is to remove them).",
                  Qt::Key_Enter, Qt::KeypadModifier, true},
        EndingKey{"EscapeOnACheckBoxIsCancel",
                  "Change space to underscore (default is underscore to space).", Qt::Key_Escape,
                  Qt::NoModifier, false},
        EndingKey{"EscapeOnOkIsCancel", "&OK", Qt::Key_Escape, Qt::NoModifier, false},
        EndingKey{"EnterOnCancelIsCancel", "&Cancel", Qt::Key_Return, Qt::NoModifier, false}),
    [](const ::testing::TestParamInfo<EndingKey>& info) { return info.param.name; });

// A check box's state and whether it can be changed.
struct BoxState {
  bool checked;
  bool enabled;
  // The defaulted comparison lets EXPECT_EQ compare whole states; PrintTo below makes a mismatch
  // readable.
  bool operator==(const BoxState&) const = default;
};

BoxState StateOf(const QCheckBox& box) {
  return {box.isChecked(), box.isEnabled()};
}

void PrintTo(const BoxState& state, std::ostream* out) {
  *out << (state.checked ? "checked" : "unchecked") << (state.enabled ? "" : ", greyed");
}

// What a screen reader does: the Toggle action of the check box's accessible
// interface. The setting and the dialog's rules follow, as after a click,
// and the boxes a rule changes show it.
TEST_F(QtWindowTest, CheckBoxesToggledByAssistiveTechnologyRunTheRulesAndAreStored) {
  // The enum indexes both captions and boxes.
  enum Box { kRecurse, kLowBitrate, kArtistFolder };
  const char* const captions[] = {
      "Recurse Subdirectories.",
      "Move files with bitrate less than 128 to 'lowbitrate' directory.",
      "After renaming, move files to 'Artist Subdirectory'",
  };
  // Recursion excludes both moves, the low-bitrate move excludes recursion.
  const struct {
    Box toggled;
    BoxState recurse;
    BoxState lowBitrate;
    BoxState artistFolder;
  } steps[] = {
      {kArtistFolder, {false, true}, {false, true}, {true, true}},
      {kRecurse, {true, true}, {false, false}, {false, false}},
      {kRecurse, {false, true}, {false, true}, {false, true}},
      {kLowBitrate, {false, false}, {true, true}, {false, true}},
  };
  bool inspected = false;
  QTimer::singleShot(500, [&] {
    QWidget* dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    // Shows page 1 before its boxes are looked up and toggled.
    dialog->findChild<QTabBar*>()->setCurrentIndex(1);
    QCheckBox* boxes[3] = {};
    for (int box = kRecurse; box <= kArtistFolder; ++box) {
      boxes[box] = qobject_cast<QCheckBox*>(Child(dialog, captions[box]));
      ASSERT_NE(boxes[box], nullptr) << captions[box];
    }
    for (const auto& step : steps) {
      SCOPED_TRACE(captions[step.toggled]);
      QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(boxes[step.toggled]);
      ASSERT_NE(accessible, nullptr);
      QAccessibleActionInterface* actions = accessible->actionInterface();
      ASSERT_NE(actions, nullptr);
      // The box must offer Toggle, or doAction would prove nothing.
      ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::toggleAction()));
      actions->doAction(QAccessibleActionInterface::toggleAction());
      EXPECT_EQ(StateOf(*boxes[kRecurse]), step.recurse);
      EXPECT_EQ(StateOf(*boxes[kLowBitrate]), step.lowBitrate);
      EXPECT_EQ(StateOf(*boxes[kArtistFolder]), step.artistFolder);
    }
    inspected = true;
    // Return on a check box is OK, so the states the steps left are stored and the program ends.
    QTest::keyClick(boxes[kLowBitrate], Qt::Key_Return);
  });
  QTimer::singleShot(30000, [] { QCoreApplication::exit(0); });
  RunProgram(renderer_, *files_, *registry_, shell_, {});
  EXPECT_TRUE(inspected);
  // -1 stands for a value that was not stored.
  const auto stored = [&](const char* name) {
    const std::optional<RegistryReading> reading =
        registry_->ReadValue(RootHive::LocalMachine, kSettingsPath, name);
    return reading ? static_cast<int>(reading->number) : -1;
  };
  // The last step left the low-bitrate move on and the other two boxes off, and that is what is
  // stored.
  EXPECT_EQ(stored("lessThan128"), 1);
  EXPECT_EQ(stored("recurseSub"), 0);
  EXPECT_EQ(stored("moveToArtistDir"), 0);
}

}  // namespace
}  // namespace tb
