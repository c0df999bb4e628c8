/*
 * The group box and page control give their aligned children an inner rectangle inset by fixed
 * frame and caption or tab sizes; page controls also decide which tab sheet is visible.
 */
#include "forms/containers.h"

#include <algorithm>

namespace tb {

namespace {

// The frame line and, above, the caption's line of the 8-point font.
constexpr int kGroupBoxInset = 2;
constexpr int kGroupBoxCaptionHeight = 15;
// The tab row and the page frame of a page control.
constexpr int kPageInset = 4;
constexpr int kTabRowHeight = 24;

}  // namespace

// Example: a 100 by 50 box gives {2, 15, 96, 33}. The max(0) keeps a box smaller than its frame
// from giving a negative size.
Bounds TGroupBox::ClientRect() const {
  return {kGroupBoxInset, kGroupBoxCaptionHeight, std::max(0, Width() - 2 * kGroupBoxInset),
          std::max(0, Height() - kGroupBoxCaptionHeight - kGroupBoxInset)};
}

TTabSheet::TTabSheet(std::string name) : TControl(std::move(name)) {
  SetAlign(Align::Client);
}

// Only tab sheets count, so page indices skip any other kind of child.
std::vector<TTabSheet*> TPageControl::Pages() const {
  std::vector<TTabSheet*> pages;
  for (TControl* control : Controls()) {
    if (auto* page = dynamic_cast<TTabSheet*>(control)) pages.push_back(page);
  }
  return pages;
}

// Out-of-range indices and the current page are ignored, so SetActivePageIndex(0) on a fresh
// control does nothing and reports nothing.
void TPageControl::SetActivePageIndex(int index) {
  const std::vector<TTabSheet*> pages = Pages();
  if (index < 0 || index >= static_cast<int>(pages.size()) || index == active_page_) return;
  active_page_ = index;
  for (std::size_t i = 0; i < pages.size(); ++i) {
    pages[i]->SetVisible(static_cast<int>(i) == index);
  }
  Changed(Property::ActivePage);
}

// The first sheet stays visible as page 0, and each later sheet is hidden as it arrives.
void TPageControl::InsertControl(TControl& child) {
  TControl::InsertControl(child);
  if (dynamic_cast<TTabSheet*>(&child) != nullptr && Pages().size() > 1) {
    child.SetVisible(false);
  }
}

// Example: a 200 by 100 control gives {4, 24, 192, 72}.
Bounds TPageControl::ClientRect() const {
  return {kPageInset, kTabRowHeight, std::max(0, Width() - 2 * kPageInset),
          std::max(0, Height() - kTabRowHeight - kPageInset)};
}

}  // namespace tb
