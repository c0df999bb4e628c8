#include <gtest/gtest.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <filesystem>
#include <fstream>

#include "app/program.h"
#include "fake_shell_integration.h"
#include "gui/qt/qt_renderer.h"
#include "platform/platform.h"
#include "registry/tree_registry_store.h"

namespace tb {
namespace {

// The Qt front end with the message boxes answered at once (No to a
// question), since nobody can click them here.
class UnattendedQtRenderer : public QtRenderer {
 public:
  using QtRenderer::QtRenderer;
  bool ShowMessageBox(MessageKind kind, const std::string&, const std::string& text) override {
    messages.push_back(text);
    return kind != MessageKind::Confirmation;
  }
  std::vector<std::string> messages;
};

class QtWindowTest : public ::testing::Test {
 protected:
  int argc_ = 1;
  char name_[10] = "tb-rename";
  char* argv_[2] = {name_, nullptr};
  UnattendedQtRenderer renderer_{argc_, argv_};
  std::unique_ptr<FileSystem> files_ = MakePlatformFileSystem();
  std::unique_ptr<RegistryStore> registry_ = MakeMemoryRegistryStore();
  testing::FakeShellIntegration shell_;
};

QWidget* MainWindow() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->windowTitle() == "tarnBrooklet - rename v0.91.2") return widget;
  }
  return nullptr;
}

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
    EXPECT_EQ(window->pos(), QPoint(0, 0));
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

}  // namespace
}  // namespace tb
