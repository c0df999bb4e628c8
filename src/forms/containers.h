#pragma once

#include <vector>

#include "forms/control.h"

// Controls that frame others.
namespace tb {

// A frame with an optional caption on its top edge; aligned children share
// what lies inside the frame and below the caption's line.
class TGroupBox : public TControl {
 public:
  using TControl::TControl;
  Bounds ClientRect() const override;
  void Accept(ControlVisitor& visitor) override { visitor.Visit(*this); }
};

// One page of a page control; its caption is the tab's text. It fills the
// page control's page area and is visible only while it is the active page.
class TTabSheet : public TControl {
 public:
  explicit TTabSheet(std::string name);
  void Accept(ControlVisitor& visitor) override { visitor.Visit(*this); }
};

// A row of tabs over the area of the active page. The first page inserted
// is the active one.
class TPageControl : public TControl {
 public:
  using TControl::TControl;

  std::vector<TTabSheet*> Pages() const;
  int ActivePageIndex() const { return active_page_; }
  // What the user's click on a tab does too.
  void SetActivePageIndex(int index);

  void InsertControl(TControl& child) override;
  Bounds ClientRect() const override;
  void Accept(ControlVisitor& visitor) override { visitor.Visit(*this); }

 private:
  int active_page_ = 0;
};

}  // namespace tb
