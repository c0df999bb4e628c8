/*
 * Builds the Qt widget for one control of the form model, by visitor. Build clears built_, lets
 * the control pick its Visit overload, and hands back what that overload left there: a widget made
 * as a child of parent_ (so Qt's parent ownership deletes it) and, for most classes, an update
 * function that redraws the widget when the renderer reports a changed Property. The user's input
 * goes back to the model only through run_event_. Updates that would raise the same signals block
 * them first, so a change the model makes is not reported back to it as new input.
 */
#include "gui/qt/qt_widget_builder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTextEdit>

#include <initializer_list>
#include <stdexcept>

#include "embedded_resource.h"
#include "forms/banner.h"
#include "forms/containers.h"
#include "forms/controls.h"
#include "forms/form.h"
#include "forms/input_controls.h"
#include "gui/qt/qt_dialog_keys.h"
#include "gui/qt/qt_text.h"

namespace tb {

namespace {

// Default, and any other value not listed, falls through to the palette's Base colour, the usual
// background of an input field.
QColor ColorOf(TColor color, const QWidget& widget) {
  switch (color) {
    case TColor::White:
      return Qt::white;
    case TColor::ButtonFace:
      return widget.palette().color(QPalette::Button);
    case TColor::Default:
      break;
  }
  return widget.palette().color(QPalette::Base);
}

// Draws the picture twice side by side, moved left by the offset, so that
// it wraps around without a gap.
class BannerWidget : public QWidget {
 public:
  // Holds the banner by reference, so the banner must outlive the widget. A picture that fails to
  // load leaves picture_ null, and the widget then only fills its colour.
  BannerWidget(const TBanner& banner, QWidget* parent) : QWidget(parent), banner_(banner) {
    const std::string_view bytes = EmbeddedResource(banner.Picture());
    picture_.loadFromData(reinterpret_cast<const uchar*>(bytes.data()),
                          static_cast<uint>(bytes.size()));
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), ColorOf(banner_.Color(), *this));
    if (picture_.isNull()) return;
    const int width = picture_.width();
    // The offset is taken modulo the picture's width. For a width of 100 and an offset of 250 the
    // shift is 50, so copies are drawn at -50, 50, 150 and so on until past the right edge; top
    // centres the picture vertically.
    const int shift = banner_.Offset() % width;
    const int top = (height() - picture_.height()) / 2;
    for (int left = -shift; left < this->width(); left += width) {
      painter.drawPixmap(left, top, picture_);
    }
  }

 private:
  const TBanner& banner_;
  QPixmap picture_;
};

// The layout places a caption where Windows does, 17 pixels right of the box's
// left edge; the style's box and its usual gap would take 20.
const QString kCaptionBesideBox = "spacing: 3px";

// Steps the current tab by step, round the row, on each of keys, as long as
// the focus is in the page control.
void StepTabsOn(QWidget& pageControl, QTabBar& tabs, int step,
                std::initializer_list<QKeyCombination> keys) {
  for (const QKeyCombination key : keys) {
    // Each shortcut is parented to the page control and is deleted with it. The tab bar captured
    // by reference is also that control's child, so the lambda never outlives it.
    auto* shortcut = new QShortcut(QKeySequence(key), &pageControl);
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(shortcut, &QShortcut::activated, [&tabs, step] {
      const int count = tabs.count();
      // Adding count keeps the sum non-negative. With 3 tabs at index 0 and a step of -1 this
      // gives (0 - 1 + 3) % 3 = 2; with no current tab (-1) and a step of 1 it gives 0.
      if (count > 0) tabs.setCurrentIndex((tabs.currentIndex() + step + count) % count);
    });
  }
}

}  // namespace

QtWidget QtWidgetBuilder::Build(TControl& control) {
  // The reset matters: a Visit that sets only the widget, as the panel and tab sheet do, must
  // leave the update empty, not the previous control's.
  built_ = {};
  control.Accept(*this);
  return built_;
}

void QtWidgetBuilder::Visit(TForm&) {
  throw std::logic_error("a form is a window, not a child widget");
}

void QtWidgetBuilder::Visit(TPanel& panel) {
  auto* frame = new QFrame(parent_);
  if (panel.BevelOuter() != Bevel::None) {
    frame->setFrameShape(QFrame::Panel);
    frame->setFrameShadow(panel.BevelOuter() == Bevel::Raised ? QFrame::Raised : QFrame::Sunken);
    // A single border adds one pixel to the bevel: a bevel width of 1 with a single border gives a
    // line width of 2.
    frame->setLineWidth(panel.BevelWidth() + (panel.SingleBorder() ? 1 : 0));
  }
  built_.widget = frame;
}

void QtWidgetBuilder::Visit(TMemo& memo) {
  if (memo.Centered()) {
    // Only the rich text box centres its lines.
    auto* edit = new QTextEdit(parent_);
    edit->setReadOnly(memo.ReadOnly());
    // Tab moves on to the next control, as in any dialog, not into the text.
    edit->setTabChangesFocus(true);
    // setPlainText replaces the document's blocks and their formats, so the centring is merged
    // into the whole document again after each refill.
    const auto fill = [edit, &memo] {
      edit->setPlainText(ToQString(memo.Text("\n")));
      QTextCursor cursor(edit->document());
      cursor.select(QTextCursor::Document);
      QTextBlockFormat centred;
      centred.setAlignment(Qt::AlignHCenter);
      cursor.mergeBlockFormat(centred);
    };
    fill();
    built_ = {edit, [fill](Property property) {
                if (property == Property::Lines) fill();
              }};
  } else {
    auto* edit = new QPlainTextEdit(parent_);
    edit->setReadOnly(memo.ReadOnly());
    edit->setTabChangesFocus(true);
    edit->setLineWrapMode(memo.WordWrap() ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    edit->setPlainText(ToQString(memo.Text("\n")));
    built_ = {edit, [edit, &memo](Property property) {
                if (property == Property::Lines) edit->setPlainText(ToQString(memo.Text("\n")));
              }};
  }
  // Both branches stored a QAbstractScrollArea subclass in built_.widget, which is what makes this
  // cast valid.
  auto* area = static_cast<QAbstractScrollArea*>(built_.widget);
  const ScrollBars bars = memo.GetScrollBars();
  const bool horizontal = bars == ScrollBars::Horizontal || bars == ScrollBars::Both;
  const bool vertical = bars == ScrollBars::Vertical || bars == ScrollBars::Both;
  area->setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  area->setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  if (!memo.Bordered()) area->setFrameShape(QFrame::NoFrame);
  if (memo.Color() != TColor::Default) {
    QPalette palette = area->palette();
    palette.setColor(QPalette::Base, ColorOf(memo.Color(), *area));
    area->setPalette(palette);
  }
  QFont font = area->font();
  font.setBold(memo.Bold());
  if (memo.FixedPitch()) font.setFixedPitch(true);
  area->setFont(font);
}

void QtWidgetBuilder::Visit(TButton& button) {
  auto* widget = new QPushButton(ToQString(button.Caption()), parent_);
  // A focused button answers Enter itself: Enter on Cancel cancels.
  widget->setAutoDefault(true);
  if (button.IsDefault()) keys_.SetDefaultButton(*widget);
  if (button.IsCancel()) keys_.SetCancelButton(*widget);
  QObject::connect(widget, &QPushButton::clicked,
                   [run = run_event_, &button] { run([&button] { button.Click(); }); });
  built_ = {widget, [widget, &button](Property property) {
              if (property == Property::Caption) widget->setText(ToQString(button.Caption()));
            }};
}

void QtWidgetBuilder::Visit(TLabel& label) {
  auto* widget = new QLabel(ToQString(label.Caption()), parent_);
  built_ = {widget, [widget, &label](Property property) {
              if (property == Property::Caption) widget->setText(ToQString(label.Caption()));
            }};
}

void QtWidgetBuilder::Visit(TCheckBox& checkBox) {
  auto* widget = new QCheckBox(ToQString(checkBox.Caption()), parent_);
  widget->setStyleSheet(kCaptionBesideBox);
  widget->setChecked(checkBox.Checked());
  // Every change the widget makes, by mouse, key or assistive technology;
  // the model's own changes come back as updates, with the signals blocked.
  QObject::connect(widget, &QCheckBox::toggled, [run = run_event_, &checkBox](bool checked) {
    run([&checkBox, checked] { checkBox.SetChecked(checked); });
  });
  built_ = {widget, [widget, &checkBox](Property property) {
              // setChecked emits toggled, so without the blocker a model change would come back in
              // as a user change.
              const QSignalBlocker quiet(widget);
              if (property == Property::Checked) widget->setChecked(checkBox.Checked());
              if (property == Property::Caption) widget->setText(ToQString(checkBox.Caption()));
            }};
}

void QtWidgetBuilder::Visit(TEdit& edit) {
  auto* widget = new QLineEdit(ToQString(edit.Text()), parent_);
  // textEdited fires only for the user's edits, not for setText, so the update below never feeds
  // the model its own text.
  QObject::connect(widget, &QLineEdit::textEdited, [run = run_event_, &edit](const QString& text) {
    run([&edit, typed = FromQString(text)] { edit.SetText(typed); });
  });
  built_ = {widget, [widget, &edit](Property property) {
              // The widget is reset only when it differs. This leaves the cursor alone while the
              // user types. Text that Windows-1252 cannot hold comes back from the model as "?",
              // so it differs and is replaced.
              if (property == Property::Text && FromQString(widget->text()) != edit.Text()) {
                widget->setText(ToQString(edit.Text()));
              }
            }};
}

void QtWidgetBuilder::Visit(TComboBox& comboBox) {
  auto* widget = new QComboBox(parent_);
  widget->setEditable(true);
  // NoInsert keeps Enter in the edit field from adding the typed text to the list.
  widget->setInsertPolicy(QComboBox::NoInsert);
  const auto fill = [widget, &comboBox] {
    const QSignalBlocker quiet(widget);
    widget->clear();
    for (const std::string& item : comboBox.Items()) widget->addItem(ToQString(item));
    // The index is set before the edit text, so the model's own text wins over the chosen item's
    // caption.
    widget->setCurrentIndex(comboBox.ItemIndex());
    widget->setEditText(ToQString(comboBox.Text()));
  };
  fill();
  QObject::connect(widget, &QComboBox::activated, [run = run_event_, &comboBox](int index) {
    run([&comboBox, index] { comboBox.SetItemIndex(index); });
  });
  QObject::connect(widget->lineEdit(), &QLineEdit::textEdited,
                   [run = run_event_, &comboBox](const QString& text) {
                     run([&comboBox, typed = FromQString(text)] { comboBox.TypeText(typed); });
                   });
  built_ = {
      widget, [widget, fill, &comboBox](Property property) {
        if (property == Property::Items || property == Property::ItemIndex) fill();
        // As with the edit, a refill happens only when the typed text and the model's text
        // disagree.
        if (property == Property::Text && FromQString(widget->currentText()) != comboBox.Text()) {
          fill();
        }
      }};
}

void QtWidgetBuilder::Visit(TGroupBox& groupBox) {
  auto* widget = new QGroupBox(ToQString(groupBox.Caption()), parent_);
  built_ = {widget, [widget, &groupBox](Property property) {
              if (property == Property::Caption) widget->setTitle(ToQString(groupBox.Caption()));
            }};
}

void QtWidgetBuilder::Visit(TPageControl& pageControl) {
  // The tab row only: the pages are widgets of their own, placed by the model.
  auto* widget = new QFrame(parent_);
  auto* tabs = new QTabBar(widget);
  for (const TTabSheet* page : pageControl.Pages()) tabs->addTab(ToQString(page->Caption()));
  tabs->setCurrentIndex(pageControl.ActivePageIndex());
  // The tab row spans the control's width and reaches down to the top of the page area.
  tabs->setGeometry(0, 0, pageControl.Width(), pageControl.ClientRect().top);
  auto* frame = new QFrame(widget);
  frame->setFrameShape(QFrame::StyledPanel);
  const Bounds page = pageControl.ClientRect();
  // The frame sits 2 pixels outside the page area on every side: a client rect at (4, 24) sized
  // 200 by 150 gives a frame at (2, 22) sized 204 by 154.
  frame->setGeometry(page.left - 2, page.top - 2, page.width + 4, page.height + 4);
  // Whatever made the tab current, a click, the arrows or the keys below.
  QObject::connect(tabs, &QTabBar::currentChanged, [run = run_event_, &pageControl](int index) {
    run([&pageControl, index] { pageControl.SetActivePageIndex(index); });
  });
  StepTabsOn(*widget, *tabs, 1, {Qt::CTRL | Qt::Key_Tab, Qt::CTRL | Qt::Key_PageDown});
  StepTabsOn(*widget, *tabs, -1,
             {Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab, Qt::CTRL | Qt::Key_PageUp});
  built_ = {widget, [tabs, &pageControl](Property property) {
              // setCurrentIndex emits currentChanged, which is blocked here so the model's page
              // change is not sent back to it.
              const QSignalBlocker quiet(tabs);
              if (property == Property::ActivePage) {
                tabs->setCurrentIndex(pageControl.ActivePageIndex());
              }
            }};
}

void QtWidgetBuilder::Visit(TTabSheet&) {
  built_.widget = new QWidget(parent_);
}

void QtWidgetBuilder::Visit(TBanner& banner) {
  auto* widget = new BannerWidget(banner, parent_);
  built_ = {widget, [widget](Property property) {
              // update only schedules a repaint; paintEvent reads the new offset when it runs.
              if (property == Property::Scroll) widget->update();
            }};
}

}  // namespace tb
