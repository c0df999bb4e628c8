#pragma once

#include "components/registry_enhanced.h"
#include "config/dialog_settings.h"
#include "core/journal_store.h"
#include "core/shell_integration.h"
#include "forms/application.h"
#include "forms/banner.h"
#include "forms/containers.h"
#include "forms/controls.h"
#include "forms/form.h"
#include "forms/input_controls.h"

namespace tb {

// The configuration dialog: every setting on six tabs, and three ways out
// (OK stores, Cancel discards, Uninstall removes the registration), each of
// which ends the program. Built hidden at start-up; Open shows it.
class TForm2 : public TForm {
 public:
  // registry: the main window's registry component; undoJournal, where
  // there is one, goes with Uninstall.
  TForm2(TApplication& application, TRegistryEnhanced& registry, ShellIntegration& shell,
         JournalStore* undoJournal = nullptr);

  // Fills the dialog from the settings and shows it; the opening that the
  // main window's Configuration button runs once it has hidden itself. The
  // boxes are filled without running their rules; each rule then runs once
  // for the filled state, so the filling order does not matter.
  void Open();
  void FillGenreList();

  void Button1Click();  // OK
  void Button7Click();  // Cancel
  void Button2Click();  // Uninstall
  void Button3Click();
  void Button4Click();
  void Button5Click();
  void Button6Click();
  void CheckBox8Click();
  void CheckBox13Click();
  void CheckBox18Click();
  void CheckBox19Click();
  void CheckBox21Click();

  TPageControl& PageControl1;
  TCheckBox& CheckBox1;
  TCheckBox& CheckBox2;
  TCheckBox& CheckBox3;
  TCheckBox& CheckBox4;
  TCheckBox& CheckBox5;
  TCheckBox& CheckBox6;
  TCheckBox& CheckBox7;
  TCheckBox& CheckBox8;
  TCheckBox& CheckBox9;
  TCheckBox& CheckBox10;
  TCheckBox& CheckBox11;
  TCheckBox& CheckBox12;
  TCheckBox& CheckBox13;
  TCheckBox& CheckBox14;
  TCheckBox& CheckBox15;
  TCheckBox& CheckBox16;
  TCheckBox& CheckBox17;
  TCheckBox& CheckBox18;
  TCheckBox& CheckBox19;
  TCheckBox& CheckBox20;
  TCheckBox& CheckBox21;
  TCheckBox& CheckBox22;
  TCheckBox& CheckBox23;
  TCheckBox& CheckBox24;
  TEdit& Edit1;
  TEdit& Edit2;
  TEdit& Edit3;
  TEdit& Edit4;
  TEdit& Edit5;
  TComboBox& ComboBox1;
  TComboBox& ComboBox2;
  TLabel& Label4;
  TLabel& Label5;
  TLabel& Label6;
  TButton& Button1;
  TButton& Button2;
  TButton& Button3;
  TButton& Button4;
  TButton& Button5;
  TButton& Button6;
  TButton& Button7;
  TBanner& Banner1;

 private:
  void ApplyRulesToFilledBoxes();
  void DisableAndUncheck(TCheckBox& box);

  TApplication& application_;
  TRegistryEnhanced& registry_;
  ShellIntegration& shell_;
  JournalStore* undo_journal_;
};

}  // namespace tb
