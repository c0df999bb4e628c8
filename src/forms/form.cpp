/*
 * Builds a form and every component from a parsed layout, and reads the form's own layout
 * properties. The constructor checks the root's class and applies the root's properties.
 * LoadChildren then creates each child by class name, links it to the form, inserts controls into
 * their parent, applies properties and recurses. RealignTree lays out the whole tree once at the
 * end. The form owns every component in components_, which Timers and SetShown walk in layout
 * order.
 */
#include "forms/form.h"

#include "forms/banner.h"
#include "forms/containers.h"
#include "forms/controls.h"
#include "forms/input_controls.h"
#include "forms/timer.h"

namespace tb {

namespace {

// Class names must match exactly, case included; an unlisted class raises LayoutError at the
// object's line.
std::unique_ptr<TComponent> CreateComponent(const LayoutObject& object) {
  const std::string& kind = object.className;
  if (kind == "TPanel") return std::make_unique<TPanel>(object.name);
  if (kind == "TMemo") return std::make_unique<TMemo>(object.name);
  if (kind == "TButton") return std::make_unique<TButton>(object.name);
  if (kind == "TTimer") return std::make_unique<TTimer>(object.name);
  if (kind == "TLabel") return std::make_unique<TLabel>(object.name);
  if (kind == "TCheckBox") return std::make_unique<TCheckBox>(object.name);
  if (kind == "TEdit") return std::make_unique<TEdit>(object.name);
  if (kind == "TComboBox") return std::make_unique<TComboBox>(object.name);
  if (kind == "TGroupBox") return std::make_unique<TGroupBox>(object.name);
  if (kind == "TPageControl") return std::make_unique<TPageControl>(object.name);
  if (kind == "TTabSheet") return std::make_unique<TTabSheet>(object.name);
  if (kind == "TBanner") return std::make_unique<TBanner>(object.name);
  throw LayoutError(object.line, "unknown component class " + kind);
}

}  // namespace

int TFont::Size() const {
  // Rounds half away from zero: height -11 gives 792, plus 48 is 840, and 840 / 96 truncates to 8
  // points; a positive height rounds the same way with the sign reversed.
  int scaled = -height * 72;
  return (scaled + (scaled < 0 ? -48 : 48)) / 96;
}

TForm::TForm(const LayoutObject& layout, std::string_view className) : TControl(layout.name) {
  if (layout.className != className) {
    throw LayoutError(layout.line, "expected a layout of " + std::string(className) + ", found " +
                                       layout.className);
  }
  // The form points at itself as every loaded component does, and it starts hidden until Show.
  form_ = this;
  SetVisible(false);
  for (const auto& [property, value] : layout.properties) SetProperty(property, value);
  LoadChildren(layout, this);
  RealignTree(*this);
}

// Parents first: a docked child sized before its own children existed would
// otherwise keep them unplaced until its next change of size.
void TForm::RealignTree(TControl& control) {
  control.Realign();
  for (TControl* child : control.Controls()) RealignTree(*child);
}

void TForm::LoadChildren(const LayoutObject& layout, TControl* parent) {
  for (const LayoutObject& object : layout.children) {
    std::unique_ptr<TComponent> component = CreateComponent(object);
    component->form_ = this;
    // A banner's clock is never put into components_, so it gets its form here, and Timers reaches
    // it only through its banner.
    if (auto* banner = dynamic_cast<TBanner*>(component.get())) banner->Clock().form_ = this;
    auto* control = dynamic_cast<TControl*>(component.get());
    if (control != nullptr) {
      // The control joins its parent before its properties are set, so each property applies to a
      // control that is already in the tree.
      parent->InsertControl(*control);
    } else if (!object.children.empty()) {
      // A component that is not a control, such as a timer, cannot hold nested objects.
      throw LayoutError(object.line, object.name + " cannot hold controls");
    }
    for (const auto& [property, value] : object.properties) component->SetProperty(property, value);
    components_.push_back(std::move(component));
    // Children load after their parent's properties, so components_ lists every object depth-first
    // in layout order.
    if (control != nullptr) LoadChildren(object, control);
  }
}

void TForm::SetShown(bool shown) {
  SetVisible(shown);
  // Every component, control or not, is told the new visibility after the form's own change.
  for (const auto& component : components_) component->FormVisibilityChanged(shown);
}

std::vector<TTimer*> TForm::Timers() const {
  std::vector<TTimer*> timers;
  for (const auto& component : components_) {
    if (auto* timer = dynamic_cast<TTimer*>(component.get())) timers.push_back(timer);
    if (auto* banner = dynamic_cast<TBanner*>(component.get())) timers.push_back(&banner->Clock());
  }
  return timers;
}

void TForm::SetClientHeight(int height) {
  SetBounds({Left(), Top(), Width(), height});
}

void TForm::SetProperty(const std::string& property, const LayoutValue& value) {
  if (property == "ClientWidth") {
    // Width and height are the client area's, so ClientWidth sets the bounds' width directly.
    SetBounds({Left(), Top(), value.AsInt(), Height()});
  } else if (property == "ClientHeight") {
    SetBounds({Left(), Top(), Width(), value.AsInt()});
  } else if (property == "Width" || property == "Height") {
    throw LayoutError(value.line, "a form is sized by ClientWidth and ClientHeight");
  } else if (property == "Font.Name") {
    font_.name = value.AsString();
  } else if (property == "Font.Height") {
    font_.height = value.AsInt();
  } else if (property == "BorderStyle") {
    border_style_ = value.AsOneOf<BorderStyle>({{"bsNone", BorderStyle::None},
                                                {"bsSingle", BorderStyle::Single},
                                                {"bsSizeable", BorderStyle::Sizeable},
                                                {"bsDialog", BorderStyle::Dialog}},
                                               "border style");
  } else if (property == "BorderIcons") {
    // A listed set replaces the defaults, so BorderIcons = [] turns all three icons off.
    border_icons_ = {false, false, false};
    for (const std::string& icon : value.AsSet()) {
      if (icon == "biSystemMenu") {
        border_icons_.systemMenu = true;
      } else if (icon == "biMinimize") {
        border_icons_.minimize = true;
      } else if (icon == "biMaximize") {
        border_icons_.maximize = true;
      } else {
        throw LayoutError(value.line, "unknown border icon " + icon);
      }
    }
  } else if (property == "Position") {
    screen_centered_ =
        value.AsOneOf<bool>({{"poDesigned", false}, {"poScreenCenter", true}}, "position");
  } else if (property == "FormStyle") {
    stays_on_top_ = value.AsOneOf<bool>({{"fsNormal", false}, {"fsStayOnTop", true}}, "form style");
  } else {
    TControl::SetProperty(property, value);
  }
}

}  // namespace tb
