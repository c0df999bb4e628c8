/*
 * Holds the configuration dialog. The constructor builds the form from its embedded layout, binds
 * each control by its name in that layout, wires the click handlers and registers the form with
 * the application. Open fills the two lists, then loads the stored settings into the controls
 * through a FormControls adapter while every check box's handler is held back, and only then runs
 * the box rules once. After that the dialog is shown, and the user's clicks run the same rules:
 * some boxes shut others off and clear them. The OK, Cancel and Uninstall buttons all end the
 * application, and OK stores the controls first.
 */
#include "app/form2.h"

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "app/setting_controls.h"
#include "config/settings.h"
#include "config/shell_verb.h"
#include "embedded_resource.h"
#include "mp3/genres.h"
#include "tb_version.h"

namespace tb {
namespace {

// Takes TControl pointers so that one call can switch a mixed group of labels, edits, check boxes
// and combo boxes together.
void EnableAll(std::initializer_list<TControl*> controls, bool enabled) {
  for (TControl* control : controls) control->SetEnabled(enabled);
}

// Holds back the click handlers of a form's check boxes while it lives, so
// that boxes set by the program run no rule.
class SilentCheckBoxes {
 public:
  // std::exchange takes each check box's handler out and leaves nullptr in its place, and the pair
  // is kept so the destructor can put that same handler back. Components that are not check boxes
  // fail the dynamic_cast and are left alone.
  explicit SilentCheckBoxes(const TForm& form) {
    for (const auto& component : form.Components()) {
      if (auto* box = dynamic_cast<TCheckBox*>(component.get())) {
        held_.emplace_back(box, std::exchange(box->OnClick, nullptr));
      }
    }
  }
  // A handler assigned to a box while it was silent is overwritten here by the one that was held.
  ~SilentCheckBoxes() {
    for (auto& [box, handler] : held_) box->OnClick = std::move(handler);
  }
  // Copying is deleted so that two objects never restore the same handlers.
  SilentCheckBoxes(const SilentCheckBoxes&) = delete;
  SilentCheckBoxes& operator=(const SilentCheckBoxes&) = delete;

 private:
  std::vector<std::pair<TCheckBox*, std::function<void()>>> held_;
};

// The dialog's controls by the setting each shows.
class FormControls : public SettingControls {
 public:
  // Only a reference to the form is kept, so the form must outlive this adapter; in Open and
  // Button1Click the adapter lives for a single call.
  explicit FormControls(const TForm& form) : form_(form) {}

  // Each setting is mapped to a control name by ControlOf, and that name is then looked up on the
  // form as the type the accessor expects.
  bool Checked(std::string_view setting) const override {
    return form_.Find<TCheckBox>(ControlOf(setting)).Checked();
  }
  void SetChecked(std::string_view setting, bool checked) override {
    form_.Find<TCheckBox>(ControlOf(setting)).SetChecked(checked);
  }
  // A setting shown by a combo box reads as its selected item, and any other setting reads as an
  // edit's text.
  std::string Text(std::string_view setting) const override {
    if (auto* box = ComboBox(setting)) return box->SelectedItem();
    return form_.Find<TEdit>(ControlOf(setting)).Text();
  }
  void SetText(std::string_view setting, const std::string& text) override {
    // Selects the item equal to text, or no item (-1) when none matches. For example, "Pop" in the
    // items {"Rock","Pop"} gives index 1.
    if (auto* box = ComboBox(setting)) {
      const auto& items = box->Items();
      const auto found = std::find(items.begin(), items.end(), text);
      box->SetItemIndex(found == items.end() ? -1 : static_cast<int>(found - items.begin()));
    } else {
      form_.Find<TEdit>(ControlOf(setting)).SetText(text);
    }
  }

 private:
  // Returns null both when no component has the name and when the named component is not a combo
  // box, so the callers fall back to an edit. The first component with a matching name decides.
  TComboBox* ComboBox(std::string_view setting) const {
    const std::string_view control = ControlOf(setting);
    for (const auto& component : form_.Components()) {
      if (component->Name() == control) return dynamic_cast<TComboBox*>(component.get());
    }
    return nullptr;
  }

  const TForm& form_;
};

}  // namespace

// The names passed to Find must match those in form2.dfm. The base form is built from that layout
// before any reference here is bound.
TForm2::TForm2(TApplication& application, TRegistryEnhanced& registry, ShellIntegration& shell,
               JournalStore* undoJournal)
    : TForm(ParseLayout(EmbeddedResource("form2.dfm")), "TForm2"),
      PageControl1(Find<TPageControl>("PageControl1")),
      CheckBox1(Find<TCheckBox>("CheckBox1")),
      CheckBox2(Find<TCheckBox>("CheckBox2")),
      CheckBox3(Find<TCheckBox>("CheckBox3")),
      CheckBox4(Find<TCheckBox>("CheckBox4")),
      CheckBox5(Find<TCheckBox>("CheckBox5")),
      CheckBox6(Find<TCheckBox>("CheckBox6")),
      CheckBox7(Find<TCheckBox>("CheckBox7")),
      CheckBox8(Find<TCheckBox>("CheckBox8")),
      CheckBox9(Find<TCheckBox>("CheckBox9")),
      CheckBox10(Find<TCheckBox>("CheckBox10")),
      CheckBox11(Find<TCheckBox>("CheckBox11")),
      CheckBox12(Find<TCheckBox>("CheckBox12")),
      CheckBox13(Find<TCheckBox>("CheckBox13")),
      CheckBox14(Find<TCheckBox>("CheckBox14")),
      CheckBox15(Find<TCheckBox>("CheckBox15")),
      CheckBox16(Find<TCheckBox>("CheckBox16")),
      CheckBox17(Find<TCheckBox>("CheckBox17")),
      CheckBox18(Find<TCheckBox>("CheckBox18")),
      CheckBox19(Find<TCheckBox>("CheckBox19")),
      CheckBox20(Find<TCheckBox>("CheckBox20")),
      CheckBox21(Find<TCheckBox>("CheckBox21")),
      CheckBox22(Find<TCheckBox>("CheckBox22")),
      CheckBox23(Find<TCheckBox>("CheckBox23")),
      CheckBox24(Find<TCheckBox>("CheckBox24")),
      Edit1(Find<TEdit>("Edit1")),
      Edit2(Find<TEdit>("Edit2")),
      Edit3(Find<TEdit>("Edit3")),
      Edit4(Find<TEdit>("Edit4")),
      Edit5(Find<TEdit>("Edit5")),
      ComboBox1(Find<TComboBox>("ComboBox1")),
      ComboBox2(Find<TComboBox>("ComboBox2")),
      Label4(Find<TLabel>("Label4")),
      Label5(Find<TLabel>("Label5")),
      Label6(Find<TLabel>("Label6")),
      Button1(Find<TButton>("Button1")),
      Button2(Find<TButton>("Button2")),
      Button3(Find<TButton>("Button3")),
      Button4(Find<TButton>("Button4")),
      Button5(Find<TButton>("Button5")),
      Button6(Find<TButton>("Button6")),
      Button7(Find<TButton>("Button7")),
      Banner1(Find<TBanner>("Banner1")),
      application_(application),
      registry_(registry),
      shell_(shell),
      undo_journal_(undoJournal) {
  // Only these five check boxes get a handler here, and every other box just holds a value for
  // storing.
  Button1.OnClick = [this] { Button1Click(); };
  Button7.OnClick = [this] { Button7Click(); };
  Button2.OnClick = [this] { Button2Click(); };
  Button3.OnClick = [this] { Button3Click(); };
  Button4.OnClick = [this] { Button4Click(); };
  Button5.OnClick = [this] { Button5Click(); };
  Button6.OnClick = [this] { Button6Click(); };
  CheckBox8.OnClick = [this] { CheckBox8Click(); };
  CheckBox13.OnClick = [this] { CheckBox13Click(); };
  CheckBox18.OnClick = [this] { CheckBox18Click(); };
  CheckBox19.OnClick = [this] { CheckBox19Click(); };
  CheckBox21.OnClick = [this] { CheckBox21Click(); };
  application_.AddForm(*this);
}

// Appends the names without clearing first, so each call adds to whatever ComboBox1 already holds.
void TForm2::FillGenreList() {
  for (std::string_view genre : GenreNames) ComboBox1.AddItem(std::string(genre));
}

void TForm2::Open() {
  SetCaption(std::string("tarnBrooklet - rename v") + kVersion);
  FillGenreList();
  // Both lists are filled before the settings are read, because SetText can select only an item
  // that already exists.
  for (const char* form : kBitDisplayForms) ComboBox2.AddItem(form);
  {
    // The block ends the silence before Show, so the user's clicks run the rules again. The
    // silencer is made before the adapter and outlives it.
    const SilentCheckBoxes silent(*this);
    FormControls controls(*this);
    FillDialog(registry_, controls);
    // These direct calls still run, because the silence only empties OnClick.
    ApplyRulesToFilledBoxes();
  }
  PageControl1.SetActivePageIndex(0);
  Show();
}

// Each rule once, for the state the boxes were filled with. Run while the
// boxes are silent, so that no rule undoes another; of the two exclusive
// moves stored together, recursion wins.
void TForm2::ApplyRulesToFilledBoxes() {
  // Runs unconditionally, because this rule only copies CheckBox8's state onto CheckBox23's
  // enabled flag.
  CheckBox8Click();
  // Only one rule of the pair runs, since each rule unchecks the other box. If both were stored
  // checked, CheckBox18's rule disables and clears CheckBox21 and CheckBox12.
  if (CheckBox18.Checked()) {
    CheckBox18Click();
  } else if (CheckBox21.Checked()) {
    CheckBox21Click();
  }
  // Runs only when the box is checked, because the unchecked branch would check CheckBox13 and
  // override its stored value.
  if (CheckBox19.Checked()) CheckBox19Click();
  // Unlike its rule, the filled comment box leaves the stored comment shown.
  Edit5.SetEnabled(CheckBox13.Checked());
}

// A box a rule shuts off is also cleared, so the value stored for it is false.
void TForm2::DisableAndUncheck(TCheckBox& box) {
  box.SetEnabled(false);
  box.SetChecked(false);
}

void TForm2::Button1Click() {
  // A refused write passes out before the message: the dialog stays open.
  StoreDialog(registry_, FormControls(*this));
  application_.ShowMessage(kSettingsSaved);
  application_.Terminate();
}

void TForm2::Button7Click() {
  application_.Terminate();
}

// Whether and when Terminate runs is left to RemoveRegistration through the callback.
void TForm2::Button2Click() {
  RemoveRegistration(registry_, shell_, undo_journal_, application_,
                     [this] { application_.Terminate(); });
}

// Each of these four buttons checks one box and writes a default word list into the paired edit:
// Button3 uses CheckBox7 and Edit1, Button4 CheckBox4 and Edit2, Button5 CheckBox6 and Edit3, and
// Button6 CheckBox9 and Edit4.
void TForm2::Button3Click() {
  CheckBox7.SetChecked(true);
  Edit1.SetText(kFirstRunLowercaseWordlist);
}

void TForm2::Button4Click() {
  CheckBox4.SetChecked(true);
  Edit2.SetText(kDefaultUppercaseWordlist);
}

void TForm2::Button5Click() {
  CheckBox6.SetChecked(true);
  Edit3.SetText(kFirstRunRemoveWordlist);
}

void TForm2::Button6Click() {
  CheckBox9.SetChecked(true);
  Edit4.SetText(kFirstRunChangeWordlist);
}

// The ID3v2 tag is a preference of the tag source, so its box keeps its
// state while the source is off; the stored value matters only with it.
void TForm2::CheckBox8Click() {
  CheckBox23.SetEnabled(CheckBox8.Checked());
}

// Checking the box replaces Edit5's text with the default comment, while unchecking only disables
// Edit5 and keeps its text.
void TForm2::CheckBox13Click() {
  if (CheckBox13.Checked()) {
    Edit5.SetEnabled(true);
    Edit5.SetText(kDefaultComment);
  } else {
    Edit5.SetEnabled(false);
  }
}

// If either box of the pair is checked, CheckBox21 and CheckBox12 are disabled and cleared.
// CheckBox21, CheckBox12 and Label6 come back only when both boxes are unchecked.
void TForm2::CheckBox18Click() {
  if (CheckBox18.Checked() || CheckBox21.Checked()) {
    DisableAndUncheck(CheckBox21);
    DisableAndUncheck(CheckBox12);
    Label6.SetEnabled(false);
  } else {
    EnableAll({&CheckBox21, &CheckBox12, &Label6}, true);
  }
}

// Mirrors CheckBox18's rule from the other side, and leaves CheckBox12 and Label6 as they are.
void TForm2::CheckBox21Click() {
  if (CheckBox18.Checked() || CheckBox21.Checked()) {
    DisableAndUncheck(CheckBox18);
  } else {
    CheckBox18.SetEnabled(true);
  }
}

// Checking the box clears and disables four boxes and disables Label4, Label5, Edit5 and
// ComboBox1. Unchecking it re-enables only CheckBox10 and CheckBox13, checks CheckBox13, and
// leaves CheckBox20, CheckBox5 and ComboBox1 disabled.
void TForm2::CheckBox19Click() {
  if (CheckBox19.Checked()) {
    for (TCheckBox* box : {&CheckBox10, &CheckBox20, &CheckBox13, &CheckBox5}) {
      DisableAndUncheck(*box);
    }
    EnableAll({&Label4, &Label5, &Edit5, &ComboBox1}, false);
  } else {
    CheckBox10.SetEnabled(true);
    CheckBox13.SetEnabled(true);
    CheckBox13.SetChecked(true);
    EnableAll({&Label4, &Label5, &Edit5}, true);
  }
}

}  // namespace tb
