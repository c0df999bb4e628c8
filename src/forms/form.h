#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "forms/control.h"
#include "forms/layout.h"

namespace tb {

class TTimer;

struct TFont {
  std::string name = "MS Sans Serif";
  int height = -11;  // negative: character height in pixels
  // In points at 96 dpi, rounded: -11 pixels is 8 points.
  int Size() const;
};

enum class BorderStyle { None, Single, Sizeable, Dialog };

struct BorderIcons {
  bool systemMenu = true;
  bool minimize = true;
  bool maximize = true;
};

// A top-level window. Left and Top place its frame on the screen; Width and
// Height are those of its client area, since the frame belongs to the front end.
class TForm : public TControl {
 public:
  // Builds the form and every component of the layout. The layout's root
  // must be of className; an unknown class or property raises LayoutError.
  TForm(const LayoutObject& layout, std::string_view className);

  int ClientWidth() const { return Width(); }
  int ClientHeight() const { return Height(); }
  void SetClientHeight(int height);
  const TFont& Font() const { return font_; }
  BorderStyle GetBorderStyle() const { return border_style_; }
  const BorderIcons& GetBorderIcons() const { return border_icons_; }
  bool StaysOnTop() const { return stays_on_top_; }
  // Placed in the middle of the screen when shown, instead of at Left, Top.
  bool ScreenCentered() const { return screen_centered_; }

  void Show() { SetShown(true); }
  void Hide() { SetShown(false); }

  // Every component of the layout, in layout order.
  const std::vector<std::unique_ptr<TComponent>>& Components() const { return components_; }
  // The component of that name and type; a mismatch between program and
  // layout is a programming error.
  template <class T>
  T& Find(std::string_view name) const {
    for (const auto& component : components_) {
      if (component->Name() != name) continue;
      if (auto* typed = dynamic_cast<T*>(component.get())) return *typed;
    }
    throw std::logic_error("the layout has no component " + std::string(name) + " of that type");
  }

  // The front end that follows this form's changes; null for none.
  ChangeListener* Listener() const { return listener_; }
  void SetListener(ChangeListener* listener) { listener_ = listener; }

  void SetProperty(const std::string& property, const LayoutValue& value) override;
  void Accept(ControlVisitor& visitor) override { visitor.Visit(*this); }

  // The timers of the form's components, banners' clocks included.
  std::vector<TTimer*> Timers() const;

 private:
  void LoadChildren(const LayoutObject& layout, TControl* parent);
  void SetShown(bool shown);
  static void RealignTree(TControl& control);

  std::vector<std::unique_ptr<TComponent>> components_;
  TFont font_;
  BorderStyle border_style_ = BorderStyle::Sizeable;
  BorderIcons border_icons_;
  bool stays_on_top_ = false;
  bool screen_centered_ = false;
  ChangeListener* listener_ = nullptr;
};

}  // namespace tb
