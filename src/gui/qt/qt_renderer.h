#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "forms/form.h"
#include "forms/native_renderer.h"
#include "forms/timer.h"

class QApplication;
class QSocketNotifier;
class QTimer;
class QWidget;

namespace tb {

class DialogKeys;

// The Qt Widgets front end. It owns the QApplication, builds a form's widgets
// when the form first becomes visible and places every widget at the pixels
// the model computed.
class QtRenderer : public NativeRenderer {
 public:
  // Qt takes its own options (-platform, ...) out of argc and argv.
  QtRenderer(int& argc, char** argv);
  ~QtRenderer() override;

  void TitleChanged(const std::string& title) override;
  bool ShowMessageBox(MessageKind kind, const std::string& caption,
                      const std::string& text) override;
  void RunMessageLoop(TApplication& application) override;
  void QuitMessageLoop() override;
  void ProcessMessages() override;
  std::int64_t Milliseconds() override;

  // The widget built for a form or control; null before its form was shown.
  QWidget* WidgetOf(const TComponent& component) const;

  // Another copy of the program asks this one to come forward by making
  // socket readable; takeRequests consumes what is waiting and tells whether
  // it was such a request. The shown windows are then restored and raised.
  void BringForwardWhenAsked(int socket, std::function<bool()> takeRequests);
  void BringForward();

 private:
  void UpdateTimer(TTimer& timer) override;
  bool IsBuilt(const TComponent& component) const override;
  void BuildWindow(TForm& form) override;
  void PlaceWindow(const TForm& form) override;
  void PlaceControl(const TControl& control) override;
  void ShowEnabled(const TControl& control) override;
  void ShowVisible(const TControl& control) override;
  void ShowCaption(const TForm& form) override;
  void UpdateControl(const TComponent& component, Property property) override;
  void BuildChildren(TControl& parent, QWidget* parentWidget, DialogKeys& keys);
  // The horizontal scale of the control's window (qt_layout_font.h).
  double WidthScaleOf(const TControl& control) const;

  // Declared first, so it goes last: every widget and timer needs it.
  std::unique_ptr<QApplication> qt_;
  TApplication* application_ = nullptr;
  // The forms' windows; each owns the widgets built inside it.
  std::vector<std::unique_ptr<QWidget>> windows_;
  std::map<const TComponent*, QWidget*> widgets_;
  std::map<const TForm*, double> width_scales_;
  std::map<const TComponent*, std::function<void(Property)>> updates_;
  std::map<TTimer*, std::unique_ptr<QTimer>> timers_;
  std::unique_ptr<QSocketNotifier> activation_;
};

}  // namespace tb
