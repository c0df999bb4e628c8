#pragma once

#include <functional>

#include "forms/control.h"
#include "forms/control_visitor.h"

class QWidget;

namespace tb {

class DialogKeys;

// A control's widget and how it follows the control's own properties; the
// renderer handles place, size, enabled state and visibility for all.
struct QtWidget {
  QWidget* widget = nullptr;
  std::function<void(Property)> update;
};

// Builds the widget of one control: one Visit per control class.
class QtWidgetBuilder : public ControlVisitor {
 public:
  // keys: Enter and Escape of the parent's window. runEvent runs a handler
  // of the model the way the application runs events.
  QtWidgetBuilder(QWidget* parent, DialogKeys& keys,
                  std::function<void(std::function<void()>)> runEvent)
      : parent_(parent), keys_(keys), run_event_(std::move(runEvent)) {}

  QtWidget Build(TControl& control);

  void Visit(TForm& form) override;
  void Visit(TPanel& panel) override;
  void Visit(TMemo& memo) override;
  void Visit(TButton& button) override;
  void Visit(TLabel& label) override;
  void Visit(TCheckBox& checkBox) override;
  void Visit(TEdit& edit) override;
  void Visit(TComboBox& comboBox) override;
  void Visit(TGroupBox& groupBox) override;
  void Visit(TPageControl& pageControl) override;
  void Visit(TTabSheet& tabSheet) override;
  void Visit(TBanner& banner) override;

 private:
  QWidget* parent_;
  DialogKeys& keys_;
  std::function<void(std::function<void()>)> run_event_;
  QtWidget built_;
};

}  // namespace tb
