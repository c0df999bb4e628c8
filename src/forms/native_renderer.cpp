/*
 * Turns one model change into calls on the platform hooks. A timer change returns right after
 * UpdateTimer. A form that becomes visible before it is built gets its window first, and the same
 * Visible change then still reaches ShowVisible. Anything unbuilt stops at the IsBuilt check.
 */
#include "forms/native_renderer.h"

namespace tb {

void NativeRenderer::ComponentChanged(TComponent& component, Property property) {
  if (property == Property::Timer) {
    UpdateTimer(static_cast<TTimer&>(component));
    return;
  }
  auto* form = dynamic_cast<TForm*>(&component);
  if (form != nullptr && property == Property::Visible && form->Visible() && !IsBuilt(*form)) {
    BuildWindow(*form);
  }
  if (!IsBuilt(component)) return;
  const auto& control = static_cast<const TControl&>(component);
  switch (property) {
    case Property::Bounds:
      if (form != nullptr) {
        PlaceWindow(*form);
      } else {
        PlaceControl(control);
      }
      return;
    case Property::Enabled:
      ShowEnabled(control);
      return;
    case Property::Visible:
      ShowVisible(control);
      return;
    default:
      break;
  }
  if (form != nullptr) {
    if (property == Property::Caption) ShowCaption(*form);
  } else {
    UpdateControl(component, property);
  }
}

}  // namespace tb
