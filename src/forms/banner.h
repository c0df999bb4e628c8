#pragma once

#include <string>

#include "forms/control.h"
#include "forms/controls.h"
#include "forms/timer.h"

namespace tb {

// A picture that scrolls sideways through the control, wrapping around, on
// a ground of Color. Its own clock moves it by ScrollPixels every
// ScrollInterval milliseconds while its form is shown.
class TBanner : public TControl {
 public:
  explicit TBanner(std::string name);

  // The file name of the picture among the program's resources.
  const std::string& Picture() const { return picture_; }
  TColor Color() const { return color_; }
  int ScrollPixels() const { return scroll_pixels_; }
  // How far the picture has moved, in pixels; front ends wrap it at the
  // picture's width.
  int Offset() const { return offset_; }
  TTimer& Clock() { return clock_; }

  void FormVisibilityChanged(bool visible) override;
  void SetProperty(const std::string& property, const LayoutValue& value) override;
  void Accept(ControlVisitor& visitor) override { visitor.Visit(*this); }

 private:
  void Scroll();

  std::string picture_;
  TColor color_ = TColor::Default;
  int scroll_pixels_ = 1;
  int offset_ = 0;
  TTimer clock_;
};

}  // namespace tb
