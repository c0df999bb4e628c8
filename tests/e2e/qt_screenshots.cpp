// Renders the main window (without and with a file) and every tab of the
// configuration dialog into PNG files for review: tb_qt_screenshots DIR.
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QTabBar>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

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

// Renders one program run: grab runs once its windows are up, then ends it.
// Each run has a renderer of its own: a renderer knows windows by the address
// of their form, and the next run's forms may sit where this run's did.
void RenderRun(int& qtArgc, char** argv, const std::vector<std::string>& arguments,
               const std::function<void()>& grab) {
  UnattendedQtRenderer renderer(qtArgc, argv);
  std::unique_ptr<tb::FileSystem> files = tb::MakePlatformFileSystem();
  std::unique_ptr<tb::RegistryStore> registry = tb::MakeMemoryRegistryStore();
  tb::testing::FakeShellIntegration shell;
  QTimer::singleShot(500, [&] {
    grab();
    QCoreApplication::exit(0);
  });
  tb::RunProgram(renderer, *files, *registry, shell, arguments);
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

  RenderRun(qtArgc, argv, {}, [&] {
    QWidget* main = ShownWindow();
    Save(main, out + "/main-without-file.png");
    if (main == nullptr) return;
    for (auto* button : main->findChildren<QAbstractButton*>()) button->click();
    QWidget* dialog = ShownWindow();
    auto* tabs = dialog != nullptr ? dialog->findChild<QTabBar*>() : nullptr;
    for (int tab = 0; tabs != nullptr && tab < tabs->count(); ++tab) {
      tabs->setCurrentIndex(tab);
      Save(dialog, out + QString("/dialog-tab%1.png").arg(tab + 1));
    }
  });

  const auto folder = std::filesystem::temp_directory_path() / "tb_screenshots_music";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "the_cure-a_forest.mp3") << "x";
  RenderRun(qtArgc, argv, {(folder / "the_cure-a_forest.mp3").string()},
            [&] { Save(ShownWindow(), out + "/main-with-file.png"); });
  std::filesystem::remove_all(folder);
  return 0;
}
