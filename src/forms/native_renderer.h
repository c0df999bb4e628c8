#pragma once

#include "forms/control.h"
#include "forms/form.h"
#include "forms/renderer.h"
#include "forms/timer.h"

namespace tb {

// A front end of native windows. It routes each change of the model the same
// way on every platform: a form's window is built when the form is first
// shown; a timer's change reaches its clock; bounds, enabled state and
// visibility reach every built window; a caption reaches a form's window;
// any other change goes to the built control's own update. Changes to what
// is not built yet are left out: building reads the model's state then.
class NativeRenderer : public Renderer {
 public:
  void ComponentChanged(TComponent& component, Property property) final;

 protected:
  virtual void UpdateTimer(TTimer& timer) = 0;
  virtual bool IsBuilt(const TComponent& component) const = 0;
  virtual void BuildWindow(TForm& form) = 0;
  virtual void PlaceWindow(const TForm& form) = 0;
  virtual void PlaceControl(const TControl& control) = 0;
  virtual void ShowEnabled(const TControl& control) = 0;
  virtual void ShowVisible(const TControl& control) = 0;
  virtual void ShowCaption(const TForm& form) = 0;
  // A change that only the control's kind knows how to show.
  virtual void UpdateControl(const TComponent& component, Property property) = 0;
};

}  // namespace tb
