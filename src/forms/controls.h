#pragma once

#include <string>
#include <vector>

#include "forms/control.h"

// The standard controls. Their extra properties are stored for the front
// ends to read when they build their widgets.
namespace tb {

enum class Bevel { None, Lowered, Raised };

// The few colours the layouts name; Default leaves the widget's own.
enum class TColor { Default, White, ButtonFace };
TColor ParseColor(const LayoutValue& value);

class TPanel : public TControl {
 public:
  using TControl::TControl;

  Bevel BevelOuter() const { return bevel_outer_; }
  int BevelWidth() const { return bevel_width_; }
  bool SingleBorder() const { return single_border_; }
  // Inside the bevel and the border.
  Bounds ClientRect() const override;

  void SetProperty(const std::string& property, const LayoutValue& value) override;
  void Accept(ControlVisitor& visitor) override { visitor.Visit(*this); }

 private:
  Bevel bevel_outer_ = Bevel::Raised;
  int bevel_width_ = 1;
  bool single_border_ = false;
};

enum class ScrollBars { None, Horizontal, Vertical, Both };

class TMemo : public TControl {
 public:
  using TControl::TControl;

  const std::vector<std::string>& Lines() const { return lines_; }
  void AddLine(const std::string& line);
  // A line shown after the others for as long as it is set, such as the
  // progress of long work; "" takes it away. It is no line of Lines.
  const std::string& StatusLine() const { return status_line_; }
  void SetStatusLine(const std::string& line);
  // The lines and the status line joined by separator ("\r\n" for a Windows
  // edit control).
  std::string Text(const std::string& separator) const;
  bool ReadOnly() const { return read_only_; }
  bool WordWrap() const { return word_wrap_; }
  ScrollBars GetScrollBars() const { return scroll_bars_; }
  bool Centered() const { return centered_; }
  bool Bordered() const { return bordered_; }
  bool Bold() const { return bold_; }
  bool FixedPitch() const { return fixed_pitch_; }
  TColor Color() const { return color_; }

  void SetProperty(const std::string& property, const LayoutValue& value) override;
  void Accept(ControlVisitor& visitor) override { visitor.Visit(*this); }

 private:
  std::vector<std::string> lines_;
  std::string status_line_;
  bool read_only_ = false;
  bool word_wrap_ = true;
  ScrollBars scroll_bars_ = ScrollBars::None;
  bool centered_ = false;
  bool bordered_ = true;
  bool bold_ = false;
  bool fixed_pitch_ = false;
  TColor color_ = TColor::Default;
};

// Its caption may mark an accelerator key with "&" ("&OK"). Enter in its
// window clicks the default button, Escape the cancel button, unless the
// control with the focus uses the key itself.
class TButton : public TControl {
 public:
  using TControl::TControl;

  bool IsDefault() const { return default_; }
  bool IsCancel() const { return cancel_; }

  void SetProperty(const std::string& property, const LayoutValue& value) override;
  void Accept(ControlVisitor& visitor) override { visitor.Visit(*this); }

 private:
  bool default_ = false;
  bool cancel_ = false;
};

}  // namespace tb
