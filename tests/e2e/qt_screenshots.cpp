// Renders the main window (without and with a file) and every tab of the
// configuration dialog into PNG files for review: tb_qt_screenshots DIR.
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QTabBar>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "app/program.h"
#include "fake_shell_integration.h"
#include "gui/qt/qt_renderer.h"
#include "platform/platform.h"
#include "registry/tree_registry_store.h"

namespace {

// Message boxes are answered at once: nobody is there to click them.
class UnattendedQtRenderer : public tb::QtRenderer {
 public:
  using QtRenderer::QtRenderer;
  bool ShowMessageBox(tb::MessageKind kind, const std::string&, const std::string&) override {
    return kind != tb::MessageKind::Confirmation;
  }
};

QWidget* ShownWindow() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->isVisible()) return widget;
  }
  return nullptr;
}

void Save(QWidget* window, const QString& path) {
  if (window == nullptr || !window->grab().save(path)) {
    std::cerr << "cannot save " << path.toStdString() << '\n';
  }
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 2) {
    std::cerr << "usage: tb_qt_screenshots DIR\n";
    return 2;
  }
  const QString out = QString::fromLocal8Bit(argv[1]);
  QDir().mkpath(out);
  int qtArgc = 1;
  UnattendedQtRenderer renderer(qtArgc, argv);
  std::unique_ptr<tb::FileSystem> files = tb::MakePlatformFileSystem();
  tb::testing::FakeShellIntegration shell;

  {
    std::unique_ptr<tb::RegistryStore> registry = tb::MakeMemoryRegistryStore();
    QTimer::singleShot(500, [&] {
      QWidget* main = ShownWindow();
      Save(main, out + "/main-without-file.png");
      for (auto* button : main->findChildren<QAbstractButton*>()) button->click();
      QWidget* dialog = ShownWindow();
      auto* tabs = dialog->findChild<QTabBar*>();
      for (int tab = 0; tabs != nullptr && tab < tabs->count(); ++tab) {
        emit tabs->tabBarClicked(tab);
        Save(dialog, out + QString("/dialog-tab%1.png").arg(tab + 1));
      }
      QCoreApplication::exit(0);
    });
    tb::RunProgram(renderer, *files, *registry, shell, {});
  }
  {
    const auto folder = std::filesystem::temp_directory_path() / "tb_screenshots_music";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "the_cure-a_forest.mp3") << "x";
    std::unique_ptr<tb::RegistryStore> registry = tb::MakeMemoryRegistryStore();
    QTimer::singleShot(500, [&] {
      Save(ShownWindow(), out + "/main-with-file.png");
      QCoreApplication::exit(0);
    });
    tb::RunProgram(renderer, *files, *registry, shell,
                   {(folder / "the_cure-a_forest.mp3").string()});
    std::filesystem::remove_all(folder);
  }
  return 0;
}
