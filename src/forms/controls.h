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

  Bevel BevelOuter() const { return bevelOuter_; }
  int BevelWidth() const { return bevelWidth_; }
  bool SingleBorder() const { return singleBorder_; }
  // Inside the bevel and the border.
  Bounds ClientRect() const override;

  void SetProperty(const std::string& property, const LayoutValue& value) override;
  void Accept(ControlVisitor& visitor) override { visitor.Visit(*this); }

 private:
  Bevel bevelOuter_ = Bevel::Raised;
  int bevelWidth_ = 1;
  bool singleBorder_ = false;
};

enum class ScrollBars { None, Horizontal, Vertical, Both };

class TMemo : public TControl {
 public:
  using TControl::TControl;

  const std::vector<std::string>& Lines() const { return lines_; }
  void AddLine(const std::string& line);
  // The lines joined by separator ("\r\n" for a Windows edit control).
  std::string Text(const std::string& separator) const;
  bool ReadOnly() const { return readOnly_; }
  bool WordWrap() const { return wordWrap_; }
  ScrollBars GetScrollBars() const { return scrollBars_; }
  bool Centered() const { return centered_; }
  bool Bordered() const { return bordered_; }
  bool Bold() const { return bold_; }
  bool FixedPitch() const { return fixedPitch_; }
  TColor Color() const { return color_; }

  void SetProperty(const std::string& property, const LayoutValue& value) override;
  void Accept(ControlVisitor& visitor) override { visitor.Visit(*this); }

 private:
  std::vector<std::string> lines_;
  bool readOnly_ = false;
  bool wordWrap_ = true;
  ScrollBars scrollBars_ = ScrollBars::None;
  bool centered_ = false;
  bool bordered_ = true;
  bool bold_ = false;
  bool fixedPitch_ = false;
  TColor color_ = TColor::Default;
};

// Its caption may mark an accelerator key with "&" ("&OK").
class TButton : public TControl {
 public:
  using TControl::TControl;
  void Accept(ControlVisitor& visitor) override { visitor.Visit(*this); }
};

}  // namespace tb
