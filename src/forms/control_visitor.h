#pragma once

namespace tb {

class TForm;
class TPanel;
class TMemo;
class TButton;
class TLabel;
class TCheckBox;
class TEdit;
class TComboBox;
class TGroupBox;
class TPageControl;
class TTabSheet;
class TBanner;

// One Visit per control class. A front end's widget builder implements every
// one of them, so a new control class without its builder does not compile.
class ControlVisitor {
 public:
  virtual void Visit(TForm& form) = 0;
  virtual void Visit(TPanel& panel) = 0;
  virtual void Visit(TMemo& memo) = 0;
  virtual void Visit(TButton& button) = 0;
  virtual void Visit(TLabel& label) = 0;
  virtual void Visit(TCheckBox& checkBox) = 0;
  virtual void Visit(TEdit& edit) = 0;
  virtual void Visit(TComboBox& comboBox) = 0;
  virtual void Visit(TGroupBox& groupBox) = 0;
  virtual void Visit(TPageControl& pageControl) = 0;
  virtual void Visit(TTabSheet& tabSheet) = 0;
  virtual void Visit(TBanner& banner) = 0;

 protected:
  ~ControlVisitor() = default;
};

}  // namespace tb
