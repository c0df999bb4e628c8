/*
 * Implements the input controls' setters, which report a change only when the state really
 * differs, and their layout properties. The combo box keeps item_index_ and text_ in step:
 * selecting an entry copies it into the text, and typing clears the selection.
 */
#include "forms/input_controls.h"

namespace tb {

void TCheckBox::SetChecked(bool checked) {
  if (checked == checked_) return;
  checked_ = checked;
  Changed(Property::Checked);
  // OnClick runs after the change is reported, so it sees the new state; a Checked property in the
  // layout also runs it if a handler is already set.
  if (OnClick) OnClick();
}

void TCheckBox::Click() {
  SetChecked(!checked_);
}

void TCheckBox::SetProperty(const std::string& property, const LayoutValue& value) {
  if (property == "Checked") {
    SetChecked(value.AsBool());
  } else {
    TControl::SetProperty(property, value);
  }
}

void TEdit::SetText(const std::string& text) {
  if (text == text_) return;
  text_ = text;
  Changed(Property::Text);
}

void TEdit::SetProperty(const std::string& property, const LayoutValue& value) {
  if (property == "Text") {
    SetText(value.AsString());
  } else {
    TControl::SetProperty(property, value);
  }
}

void TComboBox::AddItem(const std::string& item) {
  items_.push_back(item);
  Changed(Property::Items);
}

void TComboBox::SetItemIndex(int index) {
  // Out-of-range indexes become -1: with three items, both 3 and -2 clear the selection and the
  // text.
  if (index < -1 || index >= static_cast<int>(items_.size())) index = -1;
  const std::string text = index >= 0 ? items_[static_cast<std::size_t>(index)] : std::string();
  // Both fields are compared because TypeText can leave index -1 with text, and SetItemIndex(-1)
  // must then still clear that text.
  if (index == item_index_ && text == text_) return;
  item_index_ = index;
  text_ = text;
  Changed(Property::ItemIndex);
}

std::string TComboBox::SelectedItem() const {
  return item_index_ >= 0 ? items_[static_cast<std::size_t>(item_index_)] : std::string();
}

void TComboBox::TypeText(const std::string& text) {
  if (text == text_ && item_index_ == -1) return;
  text_ = text;
  item_index_ = -1;
  Changed(Property::Text);
}

void TComboBox::SetProperty(const std::string& property, const LayoutValue& value) {
  if (property == "ItemHeight") {
    item_height_ = value.AsInt();
  } else if (property == "Style") {
    // Only the drop-down with an editable field is built.
    value.AsOneOf<bool>({{"csDropDown", true}}, "combo box style");
  } else {
    TControl::SetProperty(property, value);
  }
}

}  // namespace tb
