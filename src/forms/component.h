#pragma once

#include <string>

#include "forms/layout.h"

namespace tb {

class TComponent;
class TForm;

// What changed on a component, so a front end can update just that.
enum class Property {
  Caption,
  Bounds,  // position or size; for a form its position and client size
  Enabled,
  Visible,
  Lines,       // memo text
  Timer,       // a timer's Enabled or Interval
  Checked,     // a check box's state
  Text,        // the text of an edit box or of a combo box's field
  Items,       // a combo box's list
  ItemIndex,   // a combo box's selected entry
  ActivePage,  // a page control's shown tab
  Scroll,      // a banner's picture position
};

// Told of every property change of the components of a form it follows.
class ChangeListener {
 public:
  virtual void ComponentChanged(TComponent& component, Property property) = 0;

 protected:
  ~ChangeListener() = default;
};

// Anything a layout can create: it has a name and published properties.
class TComponent {
 public:
  explicit TComponent(std::string name) : name_(std::move(name)) {}
  virtual ~TComponent() = default;
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  const std::string& Name() const { return name_; }
  TForm* OwnerForm() const { return form_; }

  // Sets a published property from the layout. An unknown name is an error,
  // so that a typing mistake in a layout cannot pass unnoticed.
  virtual void SetProperty(const std::string& property, const LayoutValue& value);

  // Its form was shown or hidden.
  virtual void FormVisibilityChanged(bool /*visible*/) {}

 protected:
  void Changed(Property property);

 private:
  friend class TForm;
  std::string name_;
  TForm* form_ = nullptr;
};

}  // namespace tb
