/*
 * A banner owns a TTimer that starts disabled and is switched on only while its form is shown.
 * Each tick adds ScrollPixels to the offset and reports Property::Scroll to the form's listener.
 */
#include "forms/banner.h"

#include <limits>

namespace tb {

TBanner::TBanner(std::string name) : TControl(name), clock_(name + ".Clock") {
  clock_.SetEnabled(false);
  clock_.SetInterval(50);
  clock_.OnTimer = [this] { Scroll(); };
}

void TBanner::Scroll() {
  // Starts over long before it could overflow.
  offset_ =
      offset_ > std::numeric_limits<int>::max() - scroll_pixels_ ? 0 : offset_ + scroll_pixels_;
  Changed(Property::Scroll);
}

void TBanner::FormVisibilityChanged(bool visible) {
  clock_.SetEnabled(visible);
}

void TBanner::SetProperty(const std::string& property, const LayoutValue& value) {
  if (property == "Picture") {
    picture_ = value.AsString();
  } else if (property == "Color") {
    color_ = ParseColor(value);
  } else if (property == "ScrollInterval") {
    // The interval is forwarded to the clock; the banner keeps no copy of it.
    clock_.SetInterval(value.AsInt());
  } else if (property == "ScrollPixels") {
    scroll_pixels_ = value.AsInt();
  } else {
    TControl::SetProperty(property, value);
  }
}

}  // namespace tb
