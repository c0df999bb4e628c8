#include <gtest/gtest.h>

#include <unistd.h>
#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include "app/form1.h"
#include "app/program.h"
#include "platform/posix/posix_instance.h"
#include "qt_window_fixture.h"
#include "rename_hook_file_system.h"
#include "scratch_folder.h"

namespace tb {
namespace {

TEST_F(QtWindowTest, WithoutArgumentTheWindowStaysUpWithTheConfigurationButton) {
  bool inspected = false;
  // Later than a run on a file would end; the window must still be there.
  QTimer::singleShot(2500, [&] {
    inspected = true;
    QCoreApplication::exit(0);
    QWidget* window = MainWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    const Qt::WindowFlags flags = window->windowFlags();
    EXPECT_TRUE(flags & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(flags & (Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_FALSE(window->testAttribute(Qt::WA_Moved)) << "placed by the window manager";
    EXPECT_EQ(window->size(), QSize(330, 84));
    EXPECT_EQ(window->minimumSize(), window->maximumSize());

    auto* button = window->findChild<QPushButton*>();
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isVisible());
    EXPECT_EQ(button->text(), "Configuration");
    EXPECT_EQ(button->geometry(), QRect(-3, 0, 331, 25));

    auto* memo = window->findChild<QPlainTextEdit*>();
    ASSERT_NE(memo, nullptr);
    EXPECT_TRUE(memo->isReadOnly());
    EXPECT_EQ(memo->lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_EQ(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(memo->toPlainText(),
              "Welcome to tarnBrooklet - rename\n   Trying to find your mp3-player....\n"
              "   Player = NOT FOUND, ERROR #01");
  });
  RunProgram(renderer_, *files_, *registry_, shell_, {});
  EXPECT_TRUE(inspected);
}

// The Configuration button opens the dialog; clicks on its widgets drive the
// dialog's handlers, and Cancel ends the program without storing anything.
TEST_F(QtWindowTest, ConfigurationDialogIsBuiltFromItsLayoutAndDrivesTheHandlers) {
  bool inspected = false;
  QTimer::singleShot(500, [&] {
    // The main window is gone for good; the dialog is the one window shown.
    QWidget* dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->size(), QSize(408, 321));
    // Centred up to the frame the platform draws around it.
    const QPoint offCentre = dialog->frameGeometry().center() -
                             QGuiApplication::primaryScreen()->availableGeometry().center();
    EXPECT_LE(std::abs(offCentre.x()), 3);
    EXPECT_LE(std::abs(offCentre.y()), 3);
    EXPECT_FALSE(dialog->windowFlags() & Qt::WindowSystemMenuHint);

    const struct {
      const char* caption;
      QRect geometry;
      bool enabled;
    } expected[] = {
        {"Un&install", {3, 3, 75, 25}, true},
        {"&Cancel", {248, 3, 75, 25}, true},
        {"&OK", {326, 3, 75, 25}, true},
        {"Change space to underscore (default is underscore to space).", {8, 15, 377, 17}, true},
        {"Recurse Subdirectories.", {8, 8, 201, 17}, true},
        {"Add ID3TAG 'Directory' Genre (if mp3-file is in ./Blues/ add Blues as genre)",
         {8, 102, 377, 17},
         false},
    };
    for (const auto& control : expected) {
      SCOPED_TRACE(control.caption);
      QWidget* widget = Child(dialog, control.caption);
      ASSERT_NE(widget, nullptr);
      EXPECT_EQ(widget->geometry(), control.geometry);
      EXPECT_EQ(widget->isEnabled(), control.enabled);
    }
    auto* pages = dialog->findChild<QTabBar*>();
    ASSERT_NE(pages, nullptr);
    EXPECT_EQ(pages->count(), 6);
    EXPECT_EQ(pages->tabText(3), "ID3TAG/4DOS");
    EXPECT_EQ(pages->tabText(4), "Extras");

    // Recursion excludes the low-bitrate move: a click on one greys the other.
    auto* lowBitrate =
        Child(dialog, "Move files with bitrate less than 128 to 'lowbitrate' directory.");
    ASSERT_NE(lowBitrate, nullptr);
    EXPECT_FALSE(lowBitrate->isVisible());  // on the second tab
    QTest::mouseClick(pages, Qt::LeftButton, {}, pages->tabRect(1).center());
    EXPECT_TRUE(lowBitrate->isVisible());
    qobject_cast<QAbstractButton*>(Child(dialog, "Recurse Subdirectories."))->click();
    EXPECT_FALSE(lowBitrate->isEnabled());

    inspected = true;
    qobject_cast<QPushButton*>(Child(dialog, "&Cancel"))->click();
  });
  QTimer::singleShot(30000, [] { QCoreApplication::exit(0); });
  RunProgram(renderer_, *files_, *registry_, shell_, {});
  EXPECT_TRUE(inspected);
  EXPECT_EQ(registry_->OpenKey(RootHive::LocalMachine, "Software\\tarnBrooklet\\tB-rename", false),
            nullptr);
}

// What a control's caption needs, measured with the font the control is
// drawn in: the text, plus the box of a check box or radio button, plus the
// frame of a button; nothing for a control without a caption.
int NeededWidth(QWidget* widget) {
  const QFontMetrics metrics(widget->font());
  const auto textWidth = [&](const QString& text) {
    return metrics.size(Qt::TextShowMnemonic, text).width();
  };
  QStyle* style = widget->style();
  if (auto* box = qobject_cast<QCheckBox*>(widget)) {
    return style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, box) +
           style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, box) +
           textWidth(box->text());
  }
  if (auto* radio = qobject_cast<QRadioButton*>(widget)) {
    return style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, radio) +
           style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, radio) +
           textWidth(radio->text());
  }
  if (auto* button = qobject_cast<QPushButton*>(widget)) {
    return button->text().isEmpty() ? 0 : textWidth(button->text()) + 8;
  }
  if (auto* label = qobject_cast<QLabel*>(widget)) {
    return label->pixmap().isNull() ? textWidth(label->text()) : 0;
  }
  if (auto* group = qobject_cast<QGroupBox*>(widget)) {
    return group->title().isEmpty() ? 0 : textWidth(group->title()) + 16;
  }
  return 0;
}

// Layout pixels left free after a caption.
constexpr int kCaptionMargin = 2;

// The room a control gives its caption: up to its own right edge (a label,
// sized to its text, up to its parent's), inside the frame a group box draws
// along its edge, and never under a shown neighbour that begins to its right
// on the same rows.
int Room(QWidget* widget) {
  const QRect own = widget->geometry();
  QWidget* parent = widget->parentWidget();
  constexpr int kFrame = 2;
  int right = qobject_cast<QLabel*>(widget) ? parent->width() : own.left() + own.width();
  right = std::min(right, parent->width() - kFrame);
  for (QObject* object : parent->children()) {
    auto* sibling = qobject_cast<QWidget*>(object);
    if (sibling == nullptr || sibling == widget || sibling->isHidden()) continue;
    const QRect other = sibling->geometry();
    // Sharing half a row at least: a label one pixel into a box's edge covers no text.
    const int shared = std::min(own.bottom(), other.bottom()) - std::max(own.top(), other.top());
    if (other.left() > own.left() && 2 * shared > std::min(own.height(), other.height())) {
      right = std::min(right, other.left());
    }
  }
  return right - own.left();
}

// The height in device pixels of a capital drawn in the window's font, as
// the window draws it at its device pixel ratio.
int CapitalHeight(const QWidget& window) {
  const double ratio = window.devicePixelRatioF();
  const int side = 4 * QFontMetrics(window.font()).height();
  QImage image(QSize(side, side) * ratio, QImage::Format_RGB32);
  image.setDevicePixelRatio(ratio);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setFont(window.font());
  painter.setPen(Qt::black);
  painter.drawText(QRect(0, 0, side, side), Qt::AlignCenter, "H");
  painter.end();
  int inked = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (qGray(image.pixel(x, y)) < 128) {
        ++inked;
        break;
      }
    }
  }
  return inked;
}

// How many runs of inked columns "--" makes in the window's font, drawn at
// its device pixel ratio: two hyphens drawn apart make two.
int HyphenRuns(const QWidget& window) {
  const double ratio = window.devicePixelRatioF();
  const QFontMetrics metrics(window.font());
  const QString text = "--";
  QImage image(QSize(metrics.horizontalAdvance(text) + 4, metrics.height()) * ratio,
               QImage::Format_RGB32);
  image.setDevicePixelRatio(ratio);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setFont(window.font());
  painter.setPen(Qt::black);
  painter.drawText(QPoint(2, metrics.ascent()), text);
  painter.end();
  int runs = 0;
  bool inked = false;
  for (int x = 0; x < image.width(); ++x) {
    bool column = false;
    for (int y = 0; y < image.height() && !column; ++y) column = qGray(image.pixel(x, y)) < 128;
    if (column && !inked) ++runs;
    inked = column;
  }
  return runs;
}

// Qt scales the whole window by QT_SCALE_FACTOR, as by a display of that many
// times 96 DPI; the test's QApplication is made after it is set.
class ScaleFactorSetting {
 public:
  explicit ScaleFactorSetting(int dpi) {
    setenv("QT_SCALE_FACTOR", std::to_string(dpi / 96.0).c_str(), 1);
  }
  ~ScaleFactorSetting() { unsetenv("QT_SCALE_FACTOR"); }
  ScaleFactorSetting(const ScaleFactorSetting&) = delete;
  ScaleFactorSetting& operator=(const ScaleFactorSetting&) = delete;
};

class QtScaledWindowTest : public ::testing::WithParamInterface<int>,
                           private ScaleFactorSetting,
                           public QtWindowTest {
 protected:
  QtScaledWindowTest() : ScaleFactorSetting(GetParam()) {}
};

// Every caption of both windows fits its room, with a margin, in the font it is drawn in,
// and the letters grow with the display as the layout does: the layout's
// 11-pixel faces draw capitals 8 or 9 pixels tall at 96 DPI. Two hyphens stay
// apart at every scale.
TEST_P(QtScaledWindowTest, EveryCaptionFitsItsControl) {
  const double scale = GetParam() / 96.0;
  std::set<QWidget*> checked;
  const auto check = [&](QWidget* window) {
    EXPECT_DOUBLE_EQ(window->devicePixelRatioF(), scale);
    EXPECT_GE(CapitalHeight(*window), 7 * scale) << window->font().family().toStdString();
    // "--undo" reads as an option, not as a dash.
    EXPECT_EQ(HyphenRuns(*window), 2) << window->font().family().toStdString();
    for (QWidget* widget : window->findChildren<QWidget*>()) {
      const int needed = NeededWidth(widget);
      // A tab's page is laid out once it is shown.
      if (needed == 0 || !widget->isVisible() || !checked.insert(widget).second) continue;
      EXPECT_LE(needed + kCaptionMargin, Room(widget))
          << widget->metaObject()->className() << " \""
          << widget->property("text").toString().toStdString()
          << widget->property("title").toString().toStdString() << "\" in "
          << widget->font().family().toStdString();
    }
  };
  QTimer::singleShot(500, [&] {
    QWidget* main = MainWindow();
    ASSERT_NE(main, nullptr);
    check(main);
    qobject_cast<QPushButton*>(Child(main, "Configuration"))->click();
    for (QWidget* window : QApplication::topLevelWidgets()) {
      if (!window->isVisible()) continue;
      auto* pages = window->findChild<QTabBar*>();
      ASSERT_NE(pages, nullptr);
      for (int page = 0; page < pages->count(); ++page) {
        pages->setCurrentIndex(page);
        check(window);
      }
    }
    QCoreApplication::exit(0);
  });
  QTimer::singleShot(30000, [] { QCoreApplication::exit(0); });
  RunProgram(renderer_, *files_, *registry_, shell_, {});
  EXPECT_GT(checked.size(), 40u) << "every page looked at";
}

INSTANTIATE_TEST_SUITE_P(Dpi, QtScaledWindowTest, ::testing::Values(96, 144),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "At" + std::to_string(info.param) + "Dpi";
                         });

TEST_F(QtWindowTest, RunOnAFileEndsByItsTimer) {
  const auto folder = std::filesystem::temp_directory_path() / "tb_qt_run_on_a_file";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "x_y.mp3") << "x";

  bool hung = false;
  QTimer::singleShot(60000, [&] {
    hung = true;
    QCoreApplication::exit(0);
  });
  RunProgram(renderer_, *files_, *registry_, shell_, {(folder / "x_y.mp3").string()});
  EXPECT_FALSE(hung);
  EXPECT_TRUE(std::filesystem::exists(folder / "X Y.mp3"));
  std::filesystem::remove_all(folder);
}

// A large folder: the window is up before the first rename, and once the
// renaming has taken more than half a second its log's last line says how
// far it is; at the end the log is the run's own.
TEST_F(QtWindowTest, TheWindowShowsBeforeTheFirstRenameAndALongPassShowsItsProgress) {
  testing::ScratchFolder folder;
  for (int i = 0; i < 2000; ++i) {
    folder.WriteNative("song_" + std::to_string(10000 + i) + ".mp3", "x");
  }
  testing::RenameHookFileSystem files(folder.Files());
  // One reading of the clock per file, each 1 ms after the one before.
  renderer_.millisecondsPerReading = 1;
  TApplication application(renderer_);
  TForm1 form(application, files, *registry_, shell_, {folder.Dir()});
  const QString log = "Welcome to tarnBrooklet - rename\n   Renaming Files In: " +
                      QString::fromStdString(folder.Dir());
  const auto memoText = [] {
    auto* memo = MainWindow() != nullptr ? MainWindow()->findChild<QPlainTextEdit*>() : nullptr;
    return memo != nullptr ? memo->toPlainText() : QString("(no log)");
  };
  int renames = 0;
  bool shownAtFirstRename = false;
  QString logAtFirstRename;
  QString logAtRename1000;
  files.beforeRename = [&](const std::string&, const std::string&) {
    ++renames;
    if (renames == 1) {
      shownAtFirstRename = MainWindow() != nullptr && MainWindow()->isVisible();
      logAtFirstRename = memoText();
    }
    if (renames == 1000) logAtRename1000 = memoText();
  };

  form.FormCreate();

  EXPECT_EQ(renames, 2000);
  EXPECT_TRUE(shownAtFirstRename);
  EXPECT_EQ(logAtFirstRename, log);
  // The pass began at 1 ms and file k begins at 1 + k ms: shown from file
  // 501 on, then every 100 ms.
  EXPECT_EQ(logAtRename1000, log + "\n901 of 2000 files");
  EXPECT_EQ(memoText(), log);
}

TEST_F(QtWindowTest, AMinimizedFirstCopyComesBackWhenALaterCopyStarts) {
  const auto runtime =
      std::filesystem::temp_directory_path() / ("tb_qt_instance_" + std::to_string(getpid()));
  std::filesystem::create_directories(runtime);
  setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  posix::PosixInstanceServices firstServices("tarnBrooklet - rename");
  TPreviousInstance first(firstServices);
  first.DetectPrevious("tb-rename");
  ASSERT_FALSE(first.PreviousExists);
  renderer_.BringForwardWhenAsked(firstServices.ActivationSocket(),
                                  [&] { return firstServices.TakeActivationRequests(); });

  posix::PosixInstanceServices secondServices("tarnBrooklet - rename");
  TPreviousInstance second(secondServices);
  bool restored = false;
  std::function<void(int)> checkRestored = [&](int attemptsLeft) {
    restored = !MainWindow()->isMinimized();
    if (restored || attemptsLeft == 0) {
      QCoreApplication::exit(0);
    } else {
      QTimer::singleShot(20, [&, attemptsLeft] { checkRestored(attemptsLeft - 1); });
    }
  };
  QTimer::singleShot(0, [&] {
    ASSERT_NE(MainWindow(), nullptr);
    MainWindow()->showMinimized();
    second.DetectPrevious("tb-rename");
    EXPECT_TRUE(second.PreviousExists);
    TJustOne32 guard(second, "tarnBrooklet - rename", [] {});
    checkRestored(500);
  });
  RunProgram(renderer_, *files_, *registry_, shell_, {}, first);
  EXPECT_TRUE(restored);
  unsetenv("XDG_RUNTIME_DIR");
  std::filesystem::remove_all(runtime);
}

}  // namespace
}  // namespace tb
