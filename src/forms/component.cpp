/*
 * An unknown layout property raises a LayoutError that names the component and the layout line;
 * changes reach the form's listener.
 */
#include "forms/component.h"

#include "forms/form.h"

namespace tb {

void TComponent::SetProperty(const std::string& property, const LayoutValue& value) {
  throw LayoutError(value.line, name_ + " has no property " + property);
}

void TComponent::Changed(Property property) {
  if (form_ != nullptr && form_->Listener() != nullptr) {
    form_->Listener()->ComponentChanged(*this, property);
  }
}

}  // namespace tb
