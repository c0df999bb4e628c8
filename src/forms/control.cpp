/*
 * Controls form a tree through InsertControl. Each setter returns early when nothing changes, and
 * otherwise stores the value and reports it through Changed. A change of visibility, alignment or
 * size calls Realign, which docks the aligned children one after another with TakeStrip. The
 * aligning_ flag stops a child resized by its parent from realigning that parent again.
 */
#include "forms/control.h"

#include <algorithm>

namespace tb {

namespace {

Align ParseAlign(const LayoutValue& value) {
  return value.AsOneOf<Align>({{"alNone", Align::None},
                               {"alTop", Align::Top},
                               {"alBottom", Align::Bottom},
                               {"alLeft", Align::Left},
                               {"alRight", Align::Right},
                               {"alClient", Align::Client}},
                              "alignment");
}

// Cuts a strip of size along one axis (start and extent name it) off the
// start or the end of area, and returns the strip. The strip keeps its size
// where area is too small, so a control docked before its parent is sized
// keeps the size its layout gave it.
Bounds TakeStrip(Bounds& area, int Bounds::*start, int Bounds::*extent, int size, bool atEnd) {
  // Example: on area {0, 0, 200, 100}, a top strip of 30 gives {0, 0, 200, 30} and leaves {0, 30,
  // 200, 70}. A bottom strip of 20 then starts at 30 + 70 - 20 = 80. A size larger than the area
  // empties the area and keeps the full size.
  Bounds strip = area;
  strip.*extent = size;
  const int taken = std::min(size, area.*extent);
  if (atEnd) {
    strip.*start = area.*start + area.*extent - size;
  } else {
    area.*start += taken;
  }
  area.*extent -= taken;
  return strip;
}

}  // namespace

void TControl::SetCaption(const std::string& caption) {
  if (caption == caption_) return;
  caption_ = caption;
  Changed(Property::Caption);
}

void TControl::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  Changed(Property::Enabled);
}

// Hidden children take no room, so an aligned control shown or hidden makes its siblings move.
void TControl::SetVisible(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  Changed(Property::Visible);
  RealignParent();
}

// A move only reports itself. A change of size also re-places this control's own aligned children.
void TControl::SetBounds(const Bounds& bounds) {
  if (bounds == bounds_) return;
  bool resized = bounds.width != bounds_.width || bounds.height != bounds_.height;
  bounds_ = bounds;
  Changed(Property::Bounds);
  if (!resized) return;
  Realign();
  // A docked control that changes size moves its siblings, unless the
  // parent is placing it right now.
  if (parent_ != nullptr && !parent_->aligning_) RealignParent();
}

void TControl::SetAlign(Align align) {
  if (align == align_) return;
  align_ = align;
  RealignParent();
}

// Nothing is realigned here; the child gets its docked place at the next Realign.
void TControl::InsertControl(TControl& child) {
  child.parent_ = this;
  controls_.push_back(&child);
}

Bounds TControl::ClientRect() const {
  return {0, 0, bounds_.width, bounds_.height};
}

// A control with no alignment never affects its siblings, so its changes skip the parent.
void TControl::RealignParent() {
  if (parent_ != nullptr && align_ != Align::None) parent_->Realign();
}

// Client children get whatever area is left after the four edges; several of them all get that
// same rectangle. The None case is never reached, since the loop does not visit it.
void TControl::Realign() {
  aligning_ = true;
  Bounds area = ClientRect();
  for (Align kind : {Align::Top, Align::Bottom, Align::Left, Align::Right, Align::Client}) {
    for (TControl* child : controls_) {
      if (!child->visible_ || child->align_ != kind) continue;
      Bounds placed = area;
      switch (kind) {
        case Align::Top:
          placed = TakeStrip(area, &Bounds::top, &Bounds::height, child->Height(), false);
          break;
        case Align::Bottom:
          placed = TakeStrip(area, &Bounds::top, &Bounds::height, child->Height(), true);
          break;
        case Align::Left:
          placed = TakeStrip(area, &Bounds::left, &Bounds::width, child->Width(), false);
          break;
        case Align::Right:
          placed = TakeStrip(area, &Bounds::left, &Bounds::width, child->Width(), true);
          break;
        case Align::Client:
        case Align::None:
          break;
      }
      // If the child's size changes, SetBounds realigns the child's own children in turn.
      child->SetBounds(placed);
    }
  }
  aligning_ = false;
}

void TControl::Click() {
  if (OnClick) OnClick();
}

// Each of Left, Top, Width and Height replaces one field and keeps the other three. For a docked
// control, the next Realign may override the value again.
void TControl::SetProperty(const std::string& property, const LayoutValue& value) {
  if (property == "Caption") {
    SetCaption(value.AsString());
  } else if (property == "Enabled") {
    SetEnabled(value.AsBool());
  } else if (property == "Visible") {
    SetVisible(value.AsBool());
  } else if (property == "Left") {
    SetBounds({value.AsInt(), Top(), Width(), Height()});
  } else if (property == "Top") {
    SetBounds({Left(), value.AsInt(), Width(), Height()});
  } else if (property == "Width") {
    SetBounds({Left(), Top(), value.AsInt(), Height()});
  } else if (property == "Height") {
    SetBounds({Left(), Top(), Width(), value.AsInt()});
  } else if (property == "Align") {
    SetAlign(ParseAlign(value));
  } else {
    TComponent::SetProperty(property, value);
  }
}

}  // namespace tb
