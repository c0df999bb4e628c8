#pragma once

#include <string>
#include <vector>

#include "forms/control.h"

// The standard controls. Their extra properties are stored for the front
// ends to read when they build their widgets.
namespace tb {

enum class Bevel { None, Lowered, Raised };

class TPanel : public TControl {
 public:
  using TControl::TControl;

  Bevel BevelOuter() const { return bevelOuter_; }
  int BevelWidth() const { return bevelWidth_; }
  bool SingleBorder() const { return singleBorder_; }
  // Inside the bevel and the border.
  Bounds ClientRect() const override;

  void SetProperty(const std::string& property, const LayoutValue& value) override;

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
  bool ReadOnly() const { return readOnly_; }
  bool WordWrap() const { return wordWrap_; }
  ScrollBars GetScrollBars() const { return scrollBars_; }

  void SetProperty(const std::string& property, const LayoutValue& value) override;

 private:
  std::vector<std::string> lines_;
  bool readOnly_ = false;
  bool wordWrap_ = true;
  ScrollBars scrollBars_ = ScrollBars::None;
};

class TButton : public TControl {
 public:
  using TControl::TControl;
};

}  // namespace tb
