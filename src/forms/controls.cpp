#include "forms/controls.h"

#include <algorithm>

namespace tb {

Bounds TPanel::ClientRect() const {
  int inset = (bevelOuter_ == Bevel::None ? 0 : bevelWidth_) + (singleBorder_ ? 1 : 0);
  Bounds area = TControl::ClientRect();
  area.left += inset;
  area.top += inset;
  area.width = std::max(0, area.width - 2 * inset);
  area.height = std::max(0, area.height - 2 * inset);
  return area;
}

void TPanel::SetProperty(const std::string& property, const LayoutValue& value) {
  if (property == "BevelOuter") {
    const std::string& name = value.AsIdentifier();
    if (name == "bvNone") {
      bevelOuter_ = Bevel::None;
    } else if (name == "bvLowered") {
      bevelOuter_ = Bevel::Lowered;
    } else if (name == "bvRaised") {
      bevelOuter_ = Bevel::Raised;
    } else {
      throw LayoutError(value.line, "unknown bevel " + name);
    }
  } else if (property == "BevelWidth") {
    bevelWidth_ = value.AsInt();
  } else if (property == "BorderStyle") {
    const std::string& name = value.AsIdentifier();
    if (name != "bsNone" && name != "bsSingle") {
      throw LayoutError(value.line, "unknown border style " + name);
    }
    singleBorder_ = name == "bsSingle";
  } else {
    TControl::SetProperty(property, value);
    return;
  }
  Realign();
}

void TMemo::AddLine(const std::string& line) {
  lines_.push_back(line);
  Changed(Property::Lines);
}

void TMemo::SetProperty(const std::string& property, const LayoutValue& value) {
  if (property == "ReadOnly") {
    readOnly_ = value.AsBool();
  } else if (property == "WordWrap") {
    wordWrap_ = value.AsBool();
  } else if (property == "ScrollBars") {
    const std::string& name = value.AsIdentifier();
    if (name == "ssNone") {
      scrollBars_ = ScrollBars::None;
    } else if (name == "ssHorizontal") {
      scrollBars_ = ScrollBars::Horizontal;
    } else if (name == "ssVertical") {
      scrollBars_ = ScrollBars::Vertical;
    } else if (name == "ssBoth") {
      scrollBars_ = ScrollBars::Both;
    } else {
      throw LayoutError(value.line, "unknown scroll bars " + name);
    }
  } else if (property == "Lines.Strings") {
    for (const std::string& line : value.AsStringList()) AddLine(line);
  } else {
    TControl::SetProperty(property, value);
  }
}

}  // namespace tb
