#include "gui/qt/qt_renderer.h"

#include <QApplication>
#include <QFrame>
#include <QMessageBox>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include "embedded_resource.h"
#include "forms/application.h"
#include "forms/controls.h"
#include "gui/qt/qt_text.h"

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

QWidget* CreateWidget(TControl& control, QWidget* parent) {
  if (auto* panel = dynamic_cast<TPanel*>(&control)) {
    auto* frame = new QFrame(parent);
    if (panel->BevelOuter() != Bevel::None) {
      frame->setFrameShape(QFrame::Panel);
      frame->setFrameShadow(panel->BevelOuter() == Bevel::Raised ? QFrame::Raised : QFrame::Sunken);
      frame->setLineWidth(panel->BevelWidth());
    }
    return frame;
  }
  if (auto* memo = dynamic_cast<TMemo*>(&control)) {
    auto* edit = new QPlainTextEdit(parent);
    edit->setReadOnly(memo->ReadOnly());
    edit->setLineWrapMode(memo->WordWrap() ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    const ScrollBars bars = memo->GetScrollBars();
    const bool horizontal = bars == ScrollBars::Horizontal || bars == ScrollBars::Both;
    const bool vertical = bars == ScrollBars::Vertical || bars == ScrollBars::Both;
    edit->setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    edit->setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    return edit;
  }
  if (dynamic_cast<TButton*>(&control) != nullptr) {
    return new QPushButton(ToQString(control.Caption()), parent);
  }
  return new QWidget(parent);
}

}  // namespace

QtRenderer::QtRenderer(int& argc, char** argv) : qt_(std::make_unique<QApplication>(argc, argv)) {
  const std::string_view icon = EmbeddedResource("tb-rename.ico");
  QPixmap picture;
  if (picture.loadFromData(reinterpret_cast<const uchar*>(icon.data()),
                           static_cast<uint>(icon.size()), "ICO")) {
    QApplication::setWindowIcon(picture);
  }
}

QtRenderer::~QtRenderer() {
  for (auto& [component, widget] : widgets_) {
    if (widget->parentWidget() == nullptr) delete widget;
  }
  for (auto& [timer, clock] : timers_) delete clock;
}

QWidget* QtRenderer::WidgetOf(const TComponent& component) const {
  auto found = widgets_.find(&component);
  return found == widgets_.end() ? nullptr : found->second;
}

void QtRenderer::BuildWindow(TForm& form) {
  auto* window = new QWidget(nullptr, WindowFlagsOf(form));
  widgets_[&form] = window;
  QFont font(ToQString(form.Font().name));
  if (form.Font().height < 0) font.setPixelSize(-form.Font().height);
  window->setFont(font);
  window->setWindowTitle(ToQString(form.Caption()));
  PlaceWindow(form);
  BuildChildren(form, window);
}

void QtRenderer::BuildChildren(TControl& parent, QWidget* parentWidget) {
  for (TControl* control : parent.Controls()) {
    QWidget* widget = CreateWidget(*control, parentWidget);
    widgets_[control] = widget;
    const Bounds& bounds = control->GetBounds();
    widget->setGeometry(bounds.left, bounds.top, bounds.width, bounds.height);
    widget->setEnabled(control->Enabled());
    widget->setVisible(control->Visible());
    if (dynamic_cast<TMemo*>(control) != nullptr) UpdateMemo(*control);
    if (dynamic_cast<TButton*>(control) != nullptr) {
      QObject::connect(static_cast<QPushButton*>(widget), &QPushButton::clicked, [this, control] {
        if (application_ != nullptr) application_->HandleEvent([control] { control->Click(); });
      });
    }
    BuildChildren(*control, widget);
  }
}

void QtRenderer::PlaceWindow(const TForm& form) {
  QWidget* window = widgets_.at(&form);
  window->move(form.Left(), form.Top());
  if (form.GetBorderStyle() == BorderStyle::Sizeable) {
    window->resize(form.ClientWidth(), form.ClientHeight());
  } else {
    window->setFixedSize(form.ClientWidth(), form.ClientHeight());
  }
}

void QtRenderer::UpdateMemo(const TComponent& memo) {
  QStringList lines;
  for (const std::string& line : static_cast<const TMemo&>(memo).Lines()) {
    lines << ToQString(line);
  }
  static_cast<QPlainTextEdit*>(widgets_.at(&memo))->setPlainText(lines.join(u'\n'));
}

void QtRenderer::UpdateTimer(TTimer& timer) {
  QTimer*& clock = timers_[&timer];
  if (clock == nullptr) {
    clock = new QTimer();
    QObject::connect(clock, &QTimer::timeout,
                     [this, &timer] { application_->HandleEvent([&timer] { timer.Fire(); }); });
  }
  clock->stop();
  if (timer.Enabled() && timer.Interval() > 0) clock->start(timer.Interval());
}

void QtRenderer::ComponentChanged(TComponent& component, Property property) {
  if (property == Property::Timer) {
    if (application_ != nullptr) UpdateTimer(static_cast<TTimer&>(component));
    return;
  }
  auto* form = dynamic_cast<TForm*>(&component);
  if (form != nullptr && property == Property::Visible && form->Visible() &&
      WidgetOf(*form) == nullptr) {
    BuildWindow(*form);
  }
  QWidget* widget = WidgetOf(component);
  if (widget == nullptr) return;
  auto& control = static_cast<TControl&>(component);
  switch (property) {
    case Property::Caption:
      if (form != nullptr) {
        widget->setWindowTitle(ToQString(control.Caption()));
      } else if (auto* button = dynamic_cast<QPushButton*>(widget)) {
        button->setText(ToQString(control.Caption()));
      }
      break;
    case Property::Bounds:
      if (form != nullptr) {
        PlaceWindow(*form);
      } else {
        const Bounds& bounds = control.GetBounds();
        widget->setGeometry(bounds.left, bounds.top, bounds.width, bounds.height);
      }
      break;
    case Property::Enabled:
      widget->setEnabled(control.Enabled());
      break;
    case Property::Visible:
      widget->setVisible(control.Visible());
      break;
    case Property::Lines:
      UpdateMemo(component);
      break;
    case Property::Timer:
    case Property::Checked:
    case Property::Text:
    case Property::Items:
    case Property::ItemIndex:
    case Property::ActivePage:
    case Property::Scroll:
      break;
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
    case MessageKind::Warning:
      icon = QMessageBox::Warning;
      break;
    case MessageKind::Error:
      icon = QMessageBox::Critical;
      break;
  }
  const bool question = kind == MessageKind::Confirmation;
  // Above a stay-on-top window that is already up, not behind it.
  QWidget* owner = nullptr;
  for (auto& [component, widget] : widgets_) {
    if (widget->isWindow() && widget->isVisible()) owner = widget;
  }
  QMessageBox box(icon, ToQString(caption), ToQString(text),
                  question ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok, owner);
  return box.exec() == (question ? QMessageBox::Yes : QMessageBox::Ok);
}

void QtRenderer::RunMessageLoop(TApplication& application) {
  application_ = &application;
  for (TForm* form : application.Forms()) {
    for (const auto& component : form->Components()) {
      if (auto* timer = dynamic_cast<TTimer*>(component.get())) UpdateTimer(*timer);
    }
  }
  QApplication::exec();
  application_ = nullptr;
}

void QtRenderer::QuitMessageLoop() {
  QCoreApplication::exit(0);
}

}  // namespace tb
