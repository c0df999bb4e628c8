#pragma once

#include <gtest/gtest.h>

#include <QWidget>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "fake_shell_integration.h"
#include "gui/qt/qt_renderer.h"
#include "platform/platform.h"
#include "registry/tree_registry_store.h"

namespace tb {

// The Qt front end with the message boxes answered at once (No to a
// question), since nobody can click them here.
class UnattendedQtRenderer : public QtRenderer {
 public:
  using QtRenderer::QtRenderer;
  bool ShowMessageBox(MessageKind kind, const std::string&, const std::string& text) override {
    messages.push_back(text);
    return kind != MessageKind::Confirmation;
  }
  // The real clock, or when millisecondsPerReading is set a fake one: each
  // reading that much later than the one before.
  std::int64_t Milliseconds() override {
    if (millisecondsPerReading == 0) return QtRenderer::Milliseconds();
    return now_ += millisecondsPerReading;
  }
  std::vector<std::string> messages;
  std::int64_t millisecondsPerReading = 0;

 private:
  std::int64_t now_ = 0;
};

// The program's Qt front end on the real file system, with settings kept in
// memory; a test runs the program and inspects its windows from a timer.
class QtWindowTest : public ::testing::Test {
 protected:
  // A run's search leaves the current directory in the folder it searched,
  // which its test then removes.
  void TearDown() override { std::filesystem::current_path(saved_directory_); }

  std::filesystem::path saved_directory_ = std::filesystem::current_path();
  int argc_ = 1;
  char name_[10] = "tb-rename";
  char* argv_[2] = {name_, nullptr};
  UnattendedQtRenderer renderer_{argc_, argv_};
  std::unique_ptr<FileSystem> files_ = MakePlatformFileSystem();
  std::unique_ptr<RegistryStore> registry_ = MakeMemoryRegistryStore();
  testing::FakeShellIntegration shell_;
};

// The main window; null when it was not built.
QWidget* MainWindow();

// The button or label of window with that caption ("&OK"); null when none.
QWidget* Child(QWidget* window, const char* caption);

// Clicks Configuration and gives the dialog it opens, the one window then
// shown, made active as a click would; null when that is not so.
QWidget* OpenDialog();

}  // namespace tb
