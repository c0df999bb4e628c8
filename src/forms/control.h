#pragma once

#include <functional>
#include <string>
#include <vector>

#include "forms/component.h"
#include "forms/control_visitor.h"

namespace tb {

enum class Align { None, Top, Bottom, Left, Right, Client };

// A rectangle in pixels at 96 dpi, relative to the parent's top-left corner.
struct Bounds {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  bool operator==(const Bounds&) const = default;
};

// A visible control. Aligned children are laid out by the model itself, so
// every front end places its widgets at the same pixels.
class TControl : public TComponent {
 public:
  using TComponent::TComponent;

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& caption);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool Visible() const { return visible_; }
  void SetVisible(bool visible);

  int Left() const { return bounds_.left; }
  int Top() const { return bounds_.top; }
  int Width() const { return bounds_.width; }
  int Height() const { return bounds_.height; }
  const Bounds& GetBounds() const { return bounds_; }
  void SetBounds(const Bounds& bounds);
  Align GetAlign() const { return align_; }
  void SetAlign(Align align);

  TControl* Parent() const { return parent_; }
  const std::vector<TControl*>& Controls() const { return controls_; }
  virtual void InsertControl(TControl& child);

  // The area, in this control's coordinates, that aligned children share.
  virtual Bounds ClientRect() const;
  // Places the aligned children: top, bottom, left, right, then client, each
  // kind in insertion order; hidden children take no room.
  void Realign();

  std::function<void()> OnClick;
  // What a click of the user does: runs OnClick.
  virtual void Click();

  // Calls the visitor's Visit for this control's class.
  virtual void Accept(ControlVisitor& visitor) = 0;

  void SetProperty(const std::string& property, const LayoutValue& value) override;

 private:
  void RealignParent();

  std::string caption_;
  bool enabled_ = true;
  bool visible_ = true;
  Bounds bounds_;
  Align align_ = Align::None;
  TControl* parent_ = nullptr;
  bool aligning_ = false;
  std::vector<TControl*> controls_;
};

}  // namespace tb
