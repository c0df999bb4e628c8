/*
 * Gives the panel, memo and button their layout properties and the panel and memo their derived
 * state. Each SetProperty handles its own class's property names and hands any other name to
 * TControl::SetProperty. A panel realigns after each of its own properties, because bevel and
 * border change its client rect. The memo keeps its layout lines and a separate status line, and a
 * change to either is reported as a Lines change.
 */
#include "forms/controls.h"

#include <algorithm>

namespace tb {

Bounds TPanel::ClientRect() const {
  // With a raised bevel of width 2 and a single border the inset is 3, so a 100 by 50 area becomes
  // 94 by 44, moved 3 right and down; max keeps a panel narrower than twice its inset at zero size
  // rather than negative.
  int inset = (bevel_outer_ == Bevel::None ? 0 : bevel_width_) + (single_border_ ? 1 : 0);
  Bounds area = TControl::ClientRect();
  area.left += inset;
  area.top += inset;
  area.width = std::max(0, area.width - 2 * inset);
  area.height = std::max(0, area.height - 2 * inset);
  return area;
}

void TPanel::SetProperty(const std::string& property, const LayoutValue& value) {
  if (property == "BevelOuter") {
    bevel_outer_ = value.AsOneOf<Bevel>(
        {{"bvNone", Bevel::None}, {"bvLowered", Bevel::Lowered}, {"bvRaised", Bevel::Raised}},
        "bevel");
  } else if (property == "BevelWidth") {
    bevel_width_ = value.AsInt();
  } else if (property == "BorderStyle") {
    single_border_ = value.AsOneOf<bool>({{"bsNone", false}, {"bsSingle", true}}, "border style");
  } else {
    TControl::SetProperty(property, value);
    return;
  }
  // The inherited branch returns before this line, so only a bevel or border property realigns
  // here.
  Realign();
}

TColor ParseColor(const LayoutValue& value) {
  return value.AsOneOf<TColor>({{"clWindow", TColor::Default},
                                {"clWhite", TColor::White},
                                {"clBtnFace", TColor::ButtonFace}},
                               "colour");
}

void TMemo::AddLine(const std::string& line) {
  lines_.push_back(line);
  Changed(Property::Lines);
}

void TMemo::SetStatusLine(const std::string& line) {
  // An unchanged status line raises no Lines change.
  if (line == status_line_) return;
  status_line_ = line;
  Changed(Property::Lines);
}

std::string TMemo::Text(const std::string& separator) const {
  std::string text;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    if (i > 0) text += separator;
    text += lines_[i];
  }
  // The separator goes before the status line only when lines precede it: lines a and b with
  // status s give a, sep, b, sep, s, while no lines give just s.
  if (!status_line_.empty()) text += (lines_.empty() ? "" : separator) + status_line_;
  return text;
}

void TMemo::SetProperty(const std::string& property, const LayoutValue& value) {
  if (property == "ReadOnly") {
    read_only_ = value.AsBool();
  } else if (property == "WordWrap") {
    word_wrap_ = value.AsBool();
  } else if (property == "ScrollBars") {
    scroll_bars_ = value.AsOneOf<ScrollBars>({{"ssNone", ScrollBars::None},
                                              {"ssHorizontal", ScrollBars::Horizontal},
                                              {"ssVertical", ScrollBars::Vertical},
                                              {"ssBoth", ScrollBars::Both}},
                                             "scroll bars");
  } else if (property == "Alignment") {
    centered_ = value.AsOneOf<bool>({{"taLeftJustify", false}, {"taCenter", true}}, "alignment");
  } else if (property == "BorderStyle") {
    bordered_ = value.AsOneOf<bool>({{"bsNone", false}, {"bsSingle", true}}, "border style");
  } else if (property == "Color") {
    color_ = ParseColor(value);
  } else if (property == "Font.Style") {
    for (const std::string& style : value.AsSet()) {
      // Only fsBold is accepted, and any other name raises LayoutError; an empty set leaves bold_
      // as it was.
      if (style != "fsBold") throw LayoutError(value.line, "unknown font style " + style);
      bold_ = true;
    }
  } else if (property == "Font.Pitch") {
    fixed_pitch_ = value.AsOneOf<bool>({{"fpDefault", false}, {"fpFixed", true}}, "font pitch");
  } else if (property == "Lines.Strings") {
    // Each string goes through AddLine, so lines accumulate and each one raises a Lines change.
    for (const std::string& line : value.AsStringList()) AddLine(line);
  } else {
    TControl::SetProperty(property, value);
  }
}

void TButton::SetProperty(const std::string& property, const LayoutValue& value) {
  if (property == "Default") {
    default_ = value.AsBool();
  } else if (property == "Cancel") {
    cancel_ = value.AsBool();
  } else {
    TControl::SetProperty(property, value);
  }
}

}  // namespace tb
