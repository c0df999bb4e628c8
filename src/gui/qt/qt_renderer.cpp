#include "gui/qt/qt_renderer.h"

#include <QApplication>
#include <QEventLoop>
#include <QFrame>
#include <QMessageBox>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSocketNotifier>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <cmath>

#include "embedded_resource.h"
#include "forms/application.h"
#include "forms/controls.h"
#include "gui/qt/qt_dialog_keys.h"
#include "gui/qt/qt_layout_font.h"
#include "gui/qt/qt_text.h"
#include "gui/qt/qt_widget_builder.h"

namespace tb {

namespace {

Qt::WindowFlags WindowFlagsOf(const TForm& form) {
  // Only the hints asked for: no system menu means no close, minimize or maximize box.
  Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  const BorderIcons& icons = form.GetBorderIcons();
  if (icons.systemMenu) {
    flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (icons.minimize) flags |= Qt::WindowMinimizeButtonHint;
    if (icons.maximize) flags |= Qt::WindowMaximizeButtonHint;
  }
  if (form.StaysOnTop()) flags |= Qt::WindowStaysOnTopHint;
  return flags;
}

// Horizontal pixels of the layout at the scale of the font in use: both
// edges are scaled, so that neighbours stay apart.
int ScaledX(int x, double scale) {
  return static_cast<int>(std::lround(x * scale));
}

void Place(QWidget* widget, const TControl& control, double scale) {
  const Bounds& bounds = control.GetBounds();
  const int left = ScaledX(bounds.left, scale);
  // A control the layout gives no size, a label, takes the size of its text.
  if (bounds.width == 0 && bounds.height == 0) {
    widget->move(left, bounds.top);
    widget->adjustSize();
  } else {
    widget->setGeometry(left, bounds.top, ScaledX(bounds.left + bounds.width, scale) - left,
                        bounds.height);
  }
}

// The captions of the control's children and theirs, as Qt shows them.
void CollectCaptions(const TControl& parent, QStringList& captions) {
  for (const TControl* control : parent.Controls()) {
    if (!control->Caption().empty()) captions.append(ToQString(control->Caption()));
    CollectCaptions(*control, captions);
  }
}

}  // namespace

QtRenderer::QtRenderer(int& argc, char** argv) : qt_(std::make_unique<QApplication>(argc, argv)) {
  LoadLayoutFace();
  const std::string_view icon = EmbeddedResource("tb-rename.ico");
  QPixmap picture;
  if (picture.loadFromData(reinterpret_cast<const uchar*>(icon.data()),
                           static_cast<uint>(icon.size()), "ICO")) {
    QApplication::setWindowIcon(picture);
  }
}

QtRenderer::~QtRenderer() = default;

QWidget* QtRenderer::WidgetOf(const TComponent& component) const {
  auto found = widgets_.find(&component);
  return found == widgets_.end() ? nullptr : found->second;
}

void QtRenderer::BuildWindow(TForm& form) {
  QWidget* window =
      windows_.emplace_back(std::make_unique<QWidget>(nullptr, WindowFlagsOf(form))).get();
  widgets_[&form] = window;
  const QFont font = LayoutFont(form.Font(), window->devicePixelRatioF());
  window->setFont(font);
  QStringList captions;
  CollectCaptions(form, captions);
  width_scales_[&form] = WidthScale(font, form.Font(), captions);
  window->setWindowTitle(ToQString(form.Caption()));
  PlaceWindow(form);
  auto* keys = new DialogKeys(*window);  // the window owns it
  BuildChildren(form, window, *keys);
}

// Widgets are made in the layout's order, which reads top to bottom and left
// to right: the order Tab moves the focus in.
void QtRenderer::BuildChildren(TControl& parent, QWidget* parentWidget, DialogKeys& keys) {
  QtWidgetBuilder builder(parentWidget, keys, [this](const std::function<void()>& handler) {
    if (application_ != nullptr) application_->HandleEvent(handler);
  });
  for (TControl* control : parent.Controls()) {
    QtWidget built = builder.Build(*control);
    widgets_[control] = built.widget;
    updates_[control] = std::move(built.update);
    Place(built.widget, *control, WidthScaleOf(*control));
    built.widget->setEnabled(control->Enabled());
    built.widget->setVisible(control->Visible());
    BuildChildren(*control, built.widget, keys);
  }
}

// Only a window asked to be centred is moved: any other is placed by the
// window manager, as a window of the desktop is, not at the layout's corner.
void QtRenderer::PlaceWindow(const TForm& form) {
  QWidget* window = widgets_.at(&form);
  const int width = ScaledX(form.ClientWidth(), WidthScaleOf(form));
  if (form.GetBorderStyle() == BorderStyle::Sizeable) {
    window->resize(width, form.ClientHeight());
  } else {
    window->setFixedSize(width, form.ClientHeight());
  }
  if (form.ScreenCentered() && QGuiApplication::primaryScreen() != nullptr) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    window->move(screen.center() - QPoint(width / 2, form.ClientHeight() / 2));
  }
}

void QtRenderer::UpdateTimer(TTimer& timer) {
  // The message loop starts every clock it finds.
  if (application_ == nullptr) return;
  std::unique_ptr<QTimer>& clock = timers_[&timer];
  if (!clock) {
    clock = std::make_unique<QTimer>();
    QObject::connect(clock.get(), &QTimer::timeout,
                     [this, &timer] { application_->HandleEvent([&timer] { timer.Fire(); }); });
  }
  clock->stop();
  if (timer.Enabled() && timer.Interval() > 0) clock->start(timer.Interval());
}

double QtRenderer::WidthScaleOf(const TControl& control) const {
  const TForm* form = dynamic_cast<const TForm*>(&control);
  if (form == nullptr) form = control.OwnerForm();
  const auto scale = width_scales_.find(form);
  return scale == width_scales_.end() ? 1.0 : scale->second;
}

bool QtRenderer::IsBuilt(const TComponent& component) const {
  return WidgetOf(component) != nullptr;
}

void QtRenderer::PlaceControl(const TControl& control) {
  Place(WidgetOf(control), control, WidthScaleOf(control));
}

void QtRenderer::ShowEnabled(const TControl& control) {
  WidgetOf(control)->setEnabled(control.Enabled());
}

void QtRenderer::ShowVisible(const TControl& control) {
  WidgetOf(control)->setVisible(control.Visible());
}

void QtRenderer::ShowCaption(const TForm& form) {
  WidgetOf(form)->setWindowTitle(ToQString(form.Caption()));
}

void QtRenderer::UpdateControl(const TComponent& component, Property property) {
  if (const auto update = updates_.find(&component); update != updates_.end()) {
    update->second(property);
  }
}

void QtRenderer::TitleChanged(const std::string& title) {
  QApplication::setApplicationName(ToQString(title));
}

bool QtRenderer::ShowMessageBox(MessageKind kind, const std::string& caption,
                                const std::string& text) {
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  switch (kind) {
    case MessageKind::Plain:
      break;
    case MessageKind::Information:
      icon = QMessageBox::Information;
      break;
    case MessageKind::Confirmation:
      icon = QMessageBox::Question;
      break;
    case MessageKind::ConfirmationNoByDefault:
      icon = QMessageBox::Warning;
      break;
    case MessageKind::Warning:
      icon = QMessageBox::Warning;
      break;
    case MessageKind::Error:
      icon = QMessageBox::Critical;
      break;
  }
  const bool question = IsQuestion(kind);
  // Above a stay-on-top window that is already up, not behind it.
  QWidget* owner = nullptr;
  for (auto& [component, widget] : widgets_) {
    if (widget->isWindow() && widget->isVisible()) owner = widget;
  }
  QMessageBox box(icon, ToQString(caption), ToQString(text),
                  question ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok, owner);
  if (kind == MessageKind::ConfirmationNoByDefault) box.setDefaultButton(QMessageBox::No);
  return box.exec() == (question ? QMessageBox::Yes : QMessageBox::Ok);
}

void QtRenderer::BringForwardWhenAsked(int socket, std::function<bool()> takeRequests) {
  activation_ = std::make_unique<QSocketNotifier>(socket, QSocketNotifier::Read);
  QObject::connect(activation_.get(), &QSocketNotifier::activated,
                   [this, takeRequests = std::move(takeRequests)] {
                     if (takeRequests()) BringForward();
                   });
}

void QtRenderer::BringForward() {
  for (auto& [component, widget] : widgets_) {
    if (!widget->isWindow() || !widget->isVisible()) continue;
    if (widget->isMinimized()) widget->showNormal();
    widget->raise();
    widget->activateWindow();
  }
}

void QtRenderer::RunMessageLoop(TApplication& application) {
  application_ = &application;
  for (TForm* form : application.Forms()) {
    for (TTimer* timer : form->Timers()) UpdateTimer(*timer);
  }
  QApplication::exec();
  application_ = nullptr;
}

void QtRenderer::QuitMessageLoop() {
  QCoreApplication::exit(0);
}

// Clicks and keys wait for the loop, so that no handler runs before the work
// is done and a click on a button is not lost.
void QtRenderer::ProcessMessages() {
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

std::int64_t QtRenderer::Milliseconds() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace tb
