#include "app/form2.h"

#include "config/settings.h"
#include "config/shell_verb.h"
#include "embedded_resource.h"
#include "mp3/genres.h"
#include "tb_version.h"

namespace tb {
namespace {

void EnableAll(std::initializer_list<TControl*> controls, bool enabled) {
  for (TControl* control : controls) control->SetEnabled(enabled);
}

}  // namespace

TForm2::TForm2(TApplication& application, TRegistryEnhanced& registry, ShellIntegration& shell)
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
      shell_(shell) {
  Button1.OnClick = [this] { Button1Click(); };
  Button7.OnClick = [this] { Button7Click(); };
  Button2.OnClick = [this] { Button2Click(); };
  Button3.OnClick = [this] { Button3Click(); };
  Button4.OnClick = [this] { Button4Click(); };
  Button5.OnClick = [this] { Button5Click(); };
  Button6.OnClick = [this] { Button6Click(); };
  CheckBox13.OnClick = [this] { CheckBox13Click(); };
  CheckBox18.OnClick = [this] { CheckBox18Click(); };
  CheckBox19.OnClick = [this] { CheckBox19Click(); };
  CheckBox21.OnClick = [this] { CheckBox21Click(); };
  application_.AddForm(*this);
}

void TForm2::FillGenreList() {
  for (std::string_view genre : GenreNames) ComboBox1.AddItem(std::string(genre));
}

void TForm2::Open() {
  SetCaption(std::string("tarnBrooklet - rename v") + kVersion);
  FillGenreList();
  Load(ReadDialogSettings(registry_));
  PageControl1.SetActivePageIndex(0);
  if (CheckBox18.Checked()) {
    DisableAndUncheck(CheckBox12);
    Label6.SetEnabled(false);
  }
  if (CheckBox19.Checked()) {
    DisableAndUncheck(CheckBox10);
    DisableAndUncheck(CheckBox13);
    EnableAll({&Label4, &Label5, &Edit5}, false);
  } else {
    EnableAll({&CheckBox10, &CheckBox13, &Label4, &Label5, &Edit5}, true);
  }
  Edit5.SetEnabled(CheckBox13.Checked());
  Show();
}

// In the opening's order; the rules run as their boxes change.
void TForm2::Load(const DialogSettings& s) {
  CheckBox11.SetChecked(s.moveThe);
  CheckBox7.SetChecked(s.lowercaseUnimportantWords);
  CheckBox4.SetChecked(s.uppercaseWords);
  CheckBox1.SetChecked(s.spaceToUnderscore);
  CheckBox2.SetChecked(s.addspace);
  CheckBox6.SetChecked(s.removeWords);
  CheckBox9.SetChecked(s.changeWords);
  Edit1.SetText(s.lowercaseWordlist);
  Edit2.SetText(s.uppercaseWordlist);
  Edit3.SetText(s.removeWordlist);
  Edit4.SetText(s.changeWordlist);
  CheckBox20.SetChecked(s.BatchID3Genre);
  CheckBox5.SetChecked(s.BatchID3ADDDefaultGenre);
  ComboBox1.SetItemIndex(GenreNumber(s.BatchID3DefaultGenre));
  for (const char* form : kBitDisplayForms) ComboBox2.AddItem(form);
  const std::string bitDisplay = s.BitDisplay.empty() ? kDefaultBitDisplay : s.BitDisplay;
  int selected = -1;
  for (std::size_t i = 0; i < kBitDisplayForms.size(); ++i) {
    if (bitDisplay == kBitDisplayForms[i]) selected = static_cast<int>(i);
  }
  ComboBox2.SetItemIndex(selected);
  CheckBox8.SetChecked(s.renameFromID3);
  CheckBox3.SetChecked(s.renameFrom4DOS);
  CheckBox12.SetChecked(s.moveToArtistDir);
  CheckBox10.SetChecked(s.BatchID3Tag);
  CheckBox13.SetChecked(s.BatchID3Comment);
  CheckBox14.SetChecked(s.lowercaseEverything);
  CheckBox15.SetChecked(s.removeFirstBracket);
  CheckBox16.SetChecked(s.UpAfterSeparator);
  CheckBox17.SetChecked(s.UppercaseArtist);
  CheckBox18.SetChecked(s.recurseSub);
  CheckBox19.SetChecked(s.I_HATE_ID3);
  CheckBox21.SetChecked(s.lessThan128);
  CheckBox22.SetChecked(s.addBitrateInfo);
  Edit5.SetText(s.ID3TagComment);
}

DialogSettings TForm2::Collect() const {
  DialogSettings s;
  s.spaceToUnderscore = CheckBox1.Checked();
  s.addspace = CheckBox2.Checked();
  s.moveThe = CheckBox11.Checked();
  s.lowercaseUnimportantWords = CheckBox7.Checked();
  s.lowercaseWordlist = Edit1.Text();
  s.uppercaseWords = CheckBox4.Checked();
  s.uppercaseWordlist = Edit2.Text();
  s.removeWords = CheckBox6.Checked();
  s.removeWordlist = Edit3.Text();
  s.changeWords = CheckBox9.Checked();
  s.changeWordlist = Edit4.Text();
  s.BitDisplay = ComboBox2.SelectedItem();
  s.renameFromID3 = CheckBox8.Checked();
  s.renameFrom4DOS = CheckBox3.Checked();
  s.moveToArtistDir = CheckBox12.Checked();
  s.BatchID3Tag = CheckBox10.Checked();
  s.BatchID3Comment = CheckBox13.Checked();
  s.BatchID3Genre = CheckBox20.Checked();
  s.BatchID3ADDDefaultGenre = CheckBox5.Checked();
  s.BatchID3DefaultGenre = ComboBox1.SelectedItem();
  s.ID3TagComment = Edit5.Text();
  s.lowercaseEverything = CheckBox14.Checked();
  s.removeFirstBracket = CheckBox15.Checked();
  s.UpAfterSeparator = CheckBox16.Checked();
  s.UppercaseArtist = CheckBox17.Checked();
  s.recurseSub = CheckBox18.Checked();
  s.I_HATE_ID3 = CheckBox19.Checked();
  s.lessThan128 = CheckBox21.Checked();
  s.addBitrateInfo = CheckBox22.Checked();
  return s;
}

void TForm2::DisableAndUncheck(TCheckBox& box) {
  box.SetEnabled(false);
  box.SetChecked(false);
}

void TForm2::Button1Click() {
  // A refused write passes out before the message: the dialog stays open.
  WriteDialogSettings(registry_, Collect());
  application_.ShowMessage(kSettingsSaved);
  application_.Terminate();
}

void TForm2::Button7Click() {
  application_.Terminate();
}

void TForm2::Button2Click() {
  RemoveRegistration(registry_, shell_, application_, [this] { application_.Terminate(); });
}

void TForm2::Button3Click() {
  CheckBox7.SetChecked(true);
  Edit1.SetText(kDefaultLowercaseWordlist);
}

void TForm2::Button4Click() {
  CheckBox4.SetChecked(true);
  Edit2.SetText(kDefaultUppercaseWordlist);
}

void TForm2::Button5Click() {
  CheckBox6.SetChecked(true);
  Edit3.SetText(kDefaultRemoveWordlist);
}

void TForm2::Button6Click() {
  CheckBox9.SetChecked(true);
  Edit4.SetText(kDefaultChangeWordlist);
}

void TForm2::CheckBox13Click() {
  if (CheckBox13.Checked()) {
    Edit5.SetEnabled(true);
    Edit5.SetText(kDefaultComment);
  } else {
    Edit5.SetEnabled(false);
  }
}

void TForm2::CheckBox18Click() {
  if (CheckBox18.Checked() || CheckBox21.Checked()) {
    DisableAndUncheck(CheckBox21);
    DisableAndUncheck(CheckBox12);
    Label6.SetEnabled(false);
  } else {
    EnableAll({&CheckBox21, &CheckBox12, &Label6}, true);
  }
}

void TForm2::CheckBox21Click() {
  if (CheckBox18.Checked() || CheckBox21.Checked()) {
    DisableAndUncheck(CheckBox18);
  } else {
    CheckBox18.SetEnabled(true);
  }
}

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
