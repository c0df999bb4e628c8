#pragma once

#include <string>
#include <vector>

#include "forms/control.h"

// The controls a dialog shows and the user edits. Each takes the user's
// input through the same setters the program uses, so a handler runs alike
// for both.
namespace tb {

// A static text; a disabled one is drawn greyed. Sized to its text by the
// front end.
class TLabel : public TControl {
 public:
  using TControl::TControl;
  void Accept(ControlVisitor& visitor) override { visitor.Visit(*this); }
};

// OnClick runs on every change of Checked, by the user or by the program,
// and never when it is set to the state it has.
class TCheckBox : public TControl {
 public:
  using TControl::TControl;

  bool Checked() const { return checked_; }
  void SetChecked(bool checked);
  // The user's click toggles the state.
  void Click() override;

  void SetProperty(const std::string& property, const LayoutValue& value) override;
  void Accept(ControlVisitor& visitor) override { visitor.Visit(*this); }

 private:
  bool checked_ = false;
};

class TEdit : public TControl {
 public:
  using TControl::TControl;

  const std::string& Text() const { return text_; }
  void SetText(const std::string& text);

  void SetProperty(const std::string& property, const LayoutValue& value) override;
  void Accept(ControlVisitor& visitor) override { visitor.Visit(*this); }

 private:
  std::string text_;
};

// A drop-down list with an editable field. The field shows the selected
// entry; typing into it leaves no entry selected.
class TComboBox : public TControl {
 public:
  using TControl::TControl;

  const std::vector<std::string>& Items() const { return items_; }
  void AddItem(const std::string& item);
  // -1: no entry selected.
  int ItemIndex() const { return item_index_; }
  void SetItemIndex(int index);
  // The selected entry, empty when none is.
  std::string SelectedItem() const;
  const std::string& Text() const { return text_; }
  // What the user typed into the field.
  void TypeText(const std::string& text);
  int ItemHeight() const { return item_height_; }

  void SetProperty(const std::string& property, const LayoutValue& value) override;
  void Accept(ControlVisitor& visitor) override { visitor.Visit(*this); }

 private:
  std::vector<std::string> items_;
  int item_index_ = -1;
  std::string text_;
  int item_height_ = 13;
};

}  // namespace tb
