/*
 * Drives the settings dialog over an in-memory registry that can be made to refuse writes. It
 * checks how stored values open as check boxes, edits and combo boxes, and how the rules between
 * options enable and clear boxes. It also checks what OK, Cancel, the default buttons and
 * Uninstall write or remove. Values are planted straight into the in-memory store, so they never
 * count toward the write limit or the recorded writes, while reads and the dialog's own writes go
 * through the limiting store. Each Open builds a fresh dialog over the current store and replaces
 * the one before, so a test stores values first and opens after.
 */
#include "app/form2.h"

#include <gtest/gtest.h>

#include <functional>

#include "config/settings.h"
#include "config/shell_verb.h"
#include "fake_shell_integration.h"
#include "memory_desktop_files.h"
#include "memory_journal_store.h"
#include "recording_renderer.h"
#include "registry/tree_registry_store.h"
#include "registry_write_limit_store.h"
#include "tb_version.h"

namespace tb {
namespace {

using testing::RecordingRenderer;
using testing::WriteLimitStore;
using NameList = std::vector<std::string>;

// Every value name one OK press writes, in the order it writes them; the write-recording test
// compares against this exactly. The refused-write test relies on the fourth entry being the first
// to fail when only three writes are allowed. There are 31 names, so the default limit of 1000
// leaves room for many OK presses between resets.
const NameList kWriteOrder = {"spaceToUnderscore",
                              "addspace",
                              "moveThe",
                              "lowercaseUnimportantWords",
                              "lowercaseWordlist",
                              "uppercaseWords",
                              "uppercaseWordlist",
                              "removeWords",
                              "removeWordlist",
                              "changeWords",
                              "changeWordlist",
                              "BitDisplay",
                              "renameFromID3",
                              "renameFrom4DOS",
                              "moveToArtistDir",
                              "BatchID3Tag",
                              "BatchID3Comment",
                              "BatchID3Genre",
                              "BatchID3ADDDefaultGenre",
                              "BatchID3DefaultGenre",
                              "ID3TagComment",
                              "lowercaseEverything",
                              "removeFirstBracket",
                              "UpAfterSeparator",
                              "UppercaseArtist",
                              "recurseSub",
                              "I_HATE_ID3",
                              "lessThan128",
                              "addBitrateInfo",
                              "renameFromID3v2",
                              "UndoJournal"};

// The dialog over a store that refuses writes after `allowedWrites`.
class Form2Test : public ::testing::Test {
 public:
  // Flags are stored as DWORDs, 1 for true and 0 for false, written on the raw in-memory store so
  // the limit and the write record stay untouched.
  void Store(const std::string& name, bool flag) { Settings()->WriteDword(name, flag ? 1 : 0); }
  void Store(const std::string& name, const std::string& text) {
    Settings()->WriteString(name, text);
  }
  // Opens the settings key with creation allowed, so planting a value into an empty store makes
  // the key first.
  std::unique_ptr<RegistryKey> Settings() {
    return memory_->OpenKey(RootHive::LocalMachine, kSettingsKey, true);
  }
  // Reads back through the limiting store and the registry wrapper, the same path the dialog uses.
  bool StoredFlag(const std::string& name) { return ReadSettingsFlag(*registry_, name); }
  std::string StoredText(const std::string& name) { return ReadSettingsText(*registry_, name); }

  // An empty store that refuses every write after the first allowedWrites.
  void Reset(int allowedWrites) {
    // The dialog holds a reference to the registry wrapper, so it is destroyed before the wrapper
    // and the stores beneath it are replaced.
    form_.reset();
    memory_ = MakeMemoryRegistryStore();
    store_ = std::make_unique<WriteLimitStore>(*memory_, allowedWrites);
    registry_ = std::make_unique<TRegistryEnhanced>(*store_);
    // The dialog works under the local machine root, the same hive Settings() plants values in.
    registry_->SetRootKey(TRootKey::hkLocalMachine);
  }

  TForm2& Open() {
    // Building the dialog leaves it hidden; Open shows it and loads the stored values, so values
    // must be stored before this call to be seen.
    form_ = std::make_unique<TForm2>(application_, *registry_, shell_);
    form_->Open();
    return *form_;
  }

  // 1000 writes is far above the 31 of one OK, so only tests that call Reset themselves meet a
  // refusal.
  void SetUp() override { Reset(1000); }

  std::unique_ptr<RegistryStore> memory_;
  std::unique_ptr<WriteLimitStore> store_;
  std::unique_ptr<TRegistryEnhanced> registry_;
  RecordingRenderer renderer_;
  TApplication application_{renderer_};
  testing::FakeShellIntegration shell_;
  std::unique_ptr<TForm2> form_;
};

TEST_F(Form2Test, BuiltHiddenAndOpensOnTheFirstTabWithNothingStored) {
  form_ = std::make_unique<TForm2>(application_, *registry_, shell_);
  // Before Open the dialog is hidden and its banner clock does not run.
  EXPECT_FALSE(form_->Visible());
  EXPECT_FALSE(form_->Banner1.Clock().Enabled());

  TForm2& form = Open();
  EXPECT_TRUE(form.Visible());
  EXPECT_TRUE(form.Banner1.Clock().Enabled());
  EXPECT_EQ(form.Caption(), std::string("tarnBrooklet - rename v") + kVersion);
  EXPECT_EQ(form.PageControl1.ActivePageIndex(), 0);
  // Every box is off but the undo journal's, which a missing value turns on.
  for (const auto& component : form.Components()) {
    if (auto* box = dynamic_cast<TCheckBox*>(component.get())) {
      EXPECT_EQ(box->Checked(), box == &form.CheckBox24) << box->Name();
    }
    // Every edit opens empty as well.
    if (auto* edit = dynamic_cast<TEdit*>(component.get())) {
      EXPECT_EQ(edit->Text(), "") << edit->Name();
    }
  }
  // With nothing stored, the bit display shows its default entry and the genre list shows the
  // first of its 80 names, disabled because no genre option is checked.
  EXPECT_EQ(form.ComboBox2.Text(), "(bitrate,stereo)");
  EXPECT_EQ(form.ComboBox1.Text(), "Acid");
  EXPECT_EQ(form.ComboBox1.Items().size(), 80u);
  EXPECT_FALSE(form.ComboBox1.Enabled());
  EXPECT_FALSE(form.CheckBox20.Enabled());
  EXPECT_FALSE(form.CheckBox5.Enabled());
  for (TControl* enabled : std::initializer_list<TControl*>{
           &form.CheckBox18, &form.CheckBox21, &form.CheckBox12, &form.CheckBox10, &form.CheckBox13,
           &form.Label6, &form.Label4}) {
    EXPECT_TRUE(enabled->Enabled()) << enabled->Name();
  }
  EXPECT_FALSE(form.Edit5.Enabled());
  // Opening registers the dialog as the application's most recent form.
  EXPECT_TRUE(application_.Forms().back() == &form);
}

TEST_F(Form2Test, ExtrasTabBeforeAboutHoldsTheId3v2AndUndoJournalBoxes) {
  TForm2& opened = Open();
  std::vector<std::string> captions;
  for (const TTabSheet* page : opened.PageControl1.Pages()) captions.push_back(page->Caption());
  EXPECT_EQ(captions, (NameList{"Normal", "More...", "Change", "ID3TAG/4DOS", "Extras", "About"}));
  EXPECT_FALSE(opened.CheckBox23.Enabled());  // nothing stored: no tag source
  EXPECT_TRUE(opened.CheckBox24.Checked());   // nothing stored: the journal is on

  Store("renameFromID3v2", true);
  Store("UndoJournal", false);
  TForm2& off = Open();
  EXPECT_FALSE(off.CheckBox24.Checked());
  Store("UndoJournal", true);
  TForm2& form = Open();
  // The stored tag-v2 flag opens checked, but its box stays disabled until a tag source is stored
  // too.
  EXPECT_TRUE(form.CheckBox23.Checked());
  EXPECT_FALSE(form.CheckBox23.Enabled());
  EXPECT_TRUE(form.CheckBox24.Checked());
  EXPECT_TRUE(form.CheckBox24.Enabled());

  // CheckBox8 is the tag source box; storing renameFromID3 makes it open checked, which enables
  // CheckBox23.
  Store("renameFromID3", true);
  TForm2& withSource = Open();
  EXPECT_TRUE(withSource.CheckBox23.Enabled());
  // The box follows the tag source and keeps its state meanwhile.
  withSource.CheckBox8.SetChecked(false);
  EXPECT_FALSE(withSource.CheckBox23.Enabled());
  EXPECT_TRUE(withSource.CheckBox23.Checked());
  withSource.CheckBox8.SetChecked(true);
  EXPECT_TRUE(withSource.CheckBox23.Enabled());

  withSource.CheckBox23.SetChecked(false);
  withSource.CheckBox24.SetChecked(false);
  // Clicking through HandleEvent runs OK the way a real click does; the cleared boxes are stored
  // as false, and the journal flag keeps its DWORD type.
  application_.HandleEvent([&] { withSource.Button1.Click(); });
  EXPECT_FALSE(StoredFlag("renameFromID3v2"));
  EXPECT_FALSE(StoredFlag("UndoJournal"));
  EXPECT_EQ(Settings()->ValueType("UndoJournal"), reg::kDword);
}

// What a stored set of values opens as, and what OK stores of it unchanged.
TEST_F(Form2Test, RulesKeepIncompatibleOptionsApart) {
  // Each case plants values, checks the opened dialog, presses OK and then checks only the flags
  // it lists.
  struct Case {
    const char* name;
    std::function<void(Form2Test&)> store;
    std::function<void(TForm2&)> opened;
    std::vector<std::pair<std::string, bool>> storedByOk;
  };
  const std::vector<Case> cases = {
      {"recursion excludes both moving passes",
       [](Form2Test& t) {
         t.Store("recurseSub", true);
         t.Store("moveToArtistDir", true);
       },
       [](TForm2& f) {
         EXPECT_TRUE(f.CheckBox18.Checked());
         // The stored moveToArtistDir opens unchecked and disabled, so OK writes false for it:
         // recursion wins and the stored move is dropped.
         EXPECT_FALSE(f.CheckBox21.Checked() || f.CheckBox21.Enabled());
         EXPECT_FALSE(f.CheckBox12.Checked() || f.CheckBox12.Enabled());
         EXPECT_FALSE(f.Label6.Enabled());
       },
       {{"recurseSub", true}, {"moveToArtistDir", false}, {"lessThan128", false}}},
      {"the low-bitrate move excludes recursion",
       [](Form2Test& t) { t.Store("lessThan128", true); },
       [](TForm2& f) {
         EXPECT_TRUE(f.CheckBox21.Checked());
         EXPECT_FALSE(f.CheckBox18.Checked() || f.CheckBox18.Enabled());
         EXPECT_TRUE(f.CheckBox12.Enabled());
       },
       {{"lessThan128", true}, {"recurseSub", false}}},
      {"stripping tags excludes every tag-writing option",
       [](Form2Test& t) {
         t.Store("I_HATE_ID3", true);
         for (const char* name :
              {"BatchID3Tag", "BatchID3Comment", "BatchID3Genre", "BatchID3ADDDefaultGenre"}) {
           t.Store(name, true);
         }
         // The comment text survives in the disabled edit even though every tag-writing box is
         // cleared.
         t.Store("ID3TagComment", std::string("mine"));
       },
       [](TForm2& f) {
         for (TCheckBox* box : {&f.CheckBox10, &f.CheckBox13, &f.CheckBox20, &f.CheckBox5}) {
           EXPECT_FALSE(box->Checked() || box->Enabled()) << box->Name();
         }
         EXPECT_FALSE(f.Label4.Enabled() || f.Label5.Enabled() || f.Edit5.Enabled() ||
                      f.ComboBox1.Enabled());
         EXPECT_EQ(f.Edit5.Text(), "mine");
       },
       {{"I_HATE_ID3", true},
        {"BatchID3Tag", false},
        {"BatchID3Comment", false},
        {"BatchID3Genre", false},
        {"BatchID3ADDDefaultGenre", false}}},
      {"the disabled genre boxes pass their values through",
       [](Form2Test& t) {
         // Only the two genre flags are stored, so their boxes open checked but disabled, yet OK
         // still writes them back as true.
         t.Store("BatchID3Genre", true);
         t.Store("BatchID3ADDDefaultGenre", true);
       },
       [](TForm2& f) {
         EXPECT_TRUE(f.CheckBox20.Checked() && f.CheckBox5.Checked());
         EXPECT_FALSE(f.CheckBox20.Enabled() || f.CheckBox5.Enabled());
       },
       {{"BatchID3Genre", true}, {"BatchID3ADDDefaultGenre", true}}},
  };
  // Each case starts from an empty store, so values from the case before cannot leak in.
  // Button1Click is called directly, outside HandleEvent, so a refused write or any thrown error
  // fails the test instead of becoming a message.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset(1000);
    c.store(*this);
    c.opened(Open());
    form_->Button1Click();
    for (const auto& [name, value] : c.storedByOk) EXPECT_EQ(StoredFlag(name), value) << name;
  }
}

// Every stored combination of the two exclusive moves and the artist move:
// the boxes open in the state the rules give them, whatever order they are
// filled in, and OK stores that state, so opening and closing the dialog
// loses no setting it can show. Recursion wins over the low-bitrate move.
TEST_F(Form2Test, StoredMovesOpenAsTheRulesLeaveThemAndOkKeepsThem) {
  // The checked and enabled state one check box opens in; kBarred is unchecked and disabled.
  struct Box {
    bool checked;
    bool enabled;
  };
  constexpr Box kOn{true, true}, kOff{false, true}, kBarred{false, false};
  struct Case {
    bool recurseSub, lessThan128, moveToArtistDir;
    Box recursion, lowBitrate, artistDir;
    bool label6Enabled;
  };
  // With recurseSub stored, the other two boxes are barred whatever was stored, so the last row
  // opens with only recursion checked and OK writes only recurseSub as true. With lessThan128
  // alone, recursion is barred but the artist move keeps its stored state.
  const Case cases[] = {
      // recurseSub, lessThan128, moveToArtistDir stored; CheckBox18, CheckBox21,
      // CheckBox12 and whether Label6 is enabled as opened.
      {false, false, false, kOff, kOff, kOff, true},
      {false, false, true, kOff, kOff, kOn, true},
      {false, true, false, kBarred, kOn, kOff, true},
      {false, true, true, kBarred, kOn, kOn, true},
      {true, false, false, kOn, kBarred, kBarred, false},
      {true, false, true, kOn, kBarred, kBarred, false},
      {true, true, false, kOn, kBarred, kBarred, false},
      {true, true, true, kOn, kBarred, kBarred, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "stored recurseSub " << c.recurseSub << ", lessThan128 " << c.lessThan128
                 << ", moveToArtistDir " << c.moveToArtistDir);
    Reset(1000);
    // All three flags are written in each case, false ones included, so each row starts from
    // explicit values.
    Store("recurseSub", c.recurseSub);
    Store("lessThan128", c.lessThan128);
    Store("moveToArtistDir", c.moveToArtistDir);
    TForm2& form = Open();
    const std::pair<const TCheckBox*, Box> boxes[] = {{&form.CheckBox18, c.recursion},
                                                      {&form.CheckBox21, c.lowBitrate},
                                                      {&form.CheckBox12, c.artistDir}};
    for (const auto& [box, expected] : boxes) {
      EXPECT_EQ(box->Checked(), expected.checked) << box->Name();
      EXPECT_EQ(box->Enabled(), expected.enabled) << box->Name();
    }
    EXPECT_EQ(form.Label6.Enabled(), c.label6Enabled);

    application_.HandleEvent([&] { form.Button1.Click(); });
    // OK stores exactly the opened checked states, so a setting barred on opening is written back
    // as false.
    EXPECT_EQ(StoredFlag("recurseSub"), c.recursion.checked);
    EXPECT_EQ(StoredFlag("lessThan128"), c.lowBitrate.checked);
    EXPECT_EQ(StoredFlag("moveToArtistDir"), c.artistDir.checked);
  }
}

TEST_F(Form2Test, CommentBoxAlwaysPutsTheDefaultCommentIn) {
  Store("ID3TagComment", std::string("typed"));
  TForm2& form = Open();
  EXPECT_EQ(form.Edit5.Text(), "typed");
  // CheckBox13 is the comment box; checking it overwrites whatever the edit held with the default
  // comment.
  form.CheckBox13.Click();
  EXPECT_EQ(form.Edit5.Text(), "[renamed with tB-rename]");
  EXPECT_TRUE(form.Edit5.Enabled());

  form.Edit5.SetText("typed again");
  form.CheckBox19.Click();  // strip tags: the comment box goes off
  EXPECT_FALSE(form.Edit5.Enabled());
  // Turning tag stripping back off re-checks the comment box and again replaces the typed text
  // with the default.
  form.CheckBox19.Click();  // and back on, with the default comment
  EXPECT_TRUE(form.CheckBox13.Checked());
  EXPECT_EQ(form.Edit5.Text(), "[renamed with tB-rename]");
}

TEST_F(Form2Test, OkStoresTheSelectedEntriesAndConvertsTheListsCase) {
  // Each case gives the stored genre and bit display, the genre the combo shows, and what OK
  // writes for each.
  struct Case {
    const char* storedGenre;
    const char* storedBitDisplay;
    const char* shownGenre;
    const char* genreByOk;
    const char* bitDisplayByOk;
  };
  // Cases run without a reset, each overwriting the two values. A stored genre not exactly in the
  // list, such as the lowercase one, opens as the first name and OK writes that name. A stored bit
  // display differing only in case is written back empty, while an empty one opens and is written
  // as the default entry.
  for (const Case& c : std::vector<Case>{
           {"Blues", "[bitrate,stereo]", "Blues", "Blues", "[bitrate,stereo]"},
           {"Polka?", "@bitrate,stereo", "Acid", "Acid", "@bitrate,stereo"},
           {"", "", "Acid", "Acid", "(bitrate,stereo)"},
           {"blues", "[BITRATE,stereo]", "Acid", "Acid", ""},
       }) {
    SCOPED_TRACE(c.storedGenre + std::string("/") + c.storedBitDisplay);
    Store("BatchID3DefaultGenre", std::string(c.storedGenre));
    Store("BitDisplay", std::string(c.storedBitDisplay));
    TForm2& form = Open();
    EXPECT_EQ(form.ComboBox1.Text(), c.shownGenre);
    form.Button1Click();
    EXPECT_EQ(StoredText("BatchID3DefaultGenre"), c.genreByOk);
    EXPECT_EQ(StoredText("bitDisplay"), c.bitDisplayByOk);
  }

  TForm2& form = Open();
  form.ComboBox2.TypeText("[bitrate,stereo]");  // typed, not chosen
  form.Edit1.SetText("The,A,\xC4G");
  form.Edit2.SetText("dj,m.r,\xE4g");
  form.Edit3.SetText("Keep,As,Typed");
  // Clearing the record first leaves only this OK press's writes in it.
  store_->written.clear();
  form.Button1Click();
  EXPECT_EQ(store_->written, kWriteOrder);
  // Text typed into the bit display combo but not chosen from its entries is stored empty.
  EXPECT_EQ(StoredText("BitDisplay"), "");
  // The first list is lowercased and the second uppercased, the non-ASCII byte included; the
  // remove list is stored as typed.
  EXPECT_EQ(StoredText("lowercaseWordlist"), "the,a,\xE4g");
  EXPECT_EQ(StoredText("uppercaseWordlist"), "DJ,M.R,\xC4G");
  EXPECT_EQ(StoredText("removeWordlist"), "Keep,As,Typed");
  ASSERT_FALSE(renderer_.messages.empty());
  EXPECT_EQ(renderer_.messages.back().text,
            "You can now rename files by clicking with your rightmousebutton on a mp3-file");
  // A successful OK shows the closing message and ends the program.
  EXPECT_TRUE(application_.Terminated());
}

TEST_F(Form2Test, RefusedWriteLeavesTheDialogOpenWithTheError) {
  // Three writes succeed; the fourth, lowercaseUnimportantWords, is refused.
  Reset(3);
  TForm2& form = Open();
  application_.HandleEvent([&] { form.Button1.Click(); });
  // Only accepted writes are recorded, and OK stops at the refused one instead of going on to the
  // rest.
  EXPECT_EQ(store_->written, (NameList{"spaceToUnderscore", "addspace", "moveThe"}));
  ASSERT_EQ(renderer_.messages.size(), 1u);
  EXPECT_EQ(renderer_.messages[0].kind, MessageKind::Error);
  EXPECT_EQ(renderer_.messages[0].text, "Failed to set data for 'lowercaseUnimportantWords'");
  // The error reaches the user through HandleEvent as a message naming the value, and the program
  // keeps running with the dialog visible.
  EXPECT_FALSE(application_.Terminated());
  EXPECT_TRUE(form.Visible());
}

TEST_F(Form2Test, CancelAndUninstallEndTheProgramWithoutStoring) {
  Store("addspace", true);
  TForm2& form = Open();
  // Changing a box before Cancel shows that Cancel drops unsaved changes instead of writing them.
  form.CheckBox1.Click();
  store_->written.clear();
  form.Button7.Click();
  EXPECT_TRUE(application_.Terminated());
  EXPECT_TRUE(store_->written.empty());

  // Uninstall asks first; No, the default, leaves everything and the dialog as they were.
  testing::MemoryDesktopFiles desktop;
  // A desktop action file planted in the first data folder; uninstalling removes it.
  desktop.files[desktop.folders.data[0] + "/nemo/actions/tb-rename.nemo_action"] = "[Nemo Action]";
  shell_.desktop = &desktop;
  testing::MemoryJournalStore journal;
  journal.text = "rename\t/music/a.mp3\t/music/A.mp3\n";
  // A second application is used because Cancel already terminated the first, so the uninstall's
  // own termination can be seen.
  TApplication second(renderer_);
  TForm2 dialog(second, *registry_, shell_, &journal);
  dialog.Open();
  // The renderer answers No here, so nothing is removed and the dialog stays open.
  dialog.Button2.Click();
  EXPECT_EQ(renderer_.messages.back().kind, MessageKind::ConfirmationNoByDefault);
  EXPECT_EQ(renderer_.messages.back().text, kUninstallQuestion);
  EXPECT_FALSE(second.Terminated());
  EXPECT_TRUE(dialog.Visible());
  EXPECT_NE(memory_->OpenKey(RootHive::LocalMachine, kSettingsKey, false), nullptr);
  EXPECT_EQ(desktop.files.size(), 1u);
  EXPECT_TRUE(journal.text);

  // Answering Yes removes the settings key, the desktop file and the journal, and ends the
  // program; removal is not counted as a write.
  renderer_.answerYes = true;
  dialog.Button2.Click();
  EXPECT_TRUE(second.Terminated());
  EXPECT_TRUE(store_->written.empty());
  EXPECT_EQ(memory_->OpenKey(RootHive::LocalMachine, kSettingsKey, false), nullptr);
  EXPECT_EQ(renderer_.messages.back().text, "Registry Entries Removed");
  EXPECT_TRUE(desktop.files.empty());
  EXPECT_FALSE(journal.text);
}

TEST_F(Form2Test, DefaultButtonsCheckTheirRowAndFillTheList) {
  TForm2& form = Open();
  const struct {
    TButton& button;
    TCheckBox& box;
    TEdit& edit;
    std::string text;
  } rows[] = {
      {form.Button3, form.CheckBox7, form.Edit1, "the,a,an,and,of,with,or,for,on,is"},
      {form.Button4, form.CheckBox4, form.Edit2, "M.R,S.P.O.C.K,BBE,BT,DJ,TRN,P.M,DNA"},
      {form.Button5, form.CheckBox6, form.Edit3, "!!S,!S"},
      {form.Button6, form.CheckBox9, form.Edit4,
       "[=(,]=),.= ,&=AND,%20= ,%21=!,%27=+',%28=(,%29=),%E5=\xC5,%E4=\xC4,%F6=\xD6,+= ,%2D=-"},
  };
  // The default buttons only fill the dialog, so no value is written until OK.
  store_->written.clear();
  for (const auto& row : rows) {
    // Each edit gets other text first, so the check shows the button replaces it rather than
    // adding to it.
    row.edit.SetText("old");
    row.button.Click();
    EXPECT_TRUE(row.box.Checked()) << row.box.Name();
    EXPECT_EQ(row.edit.Text(), row.text);
  }
  EXPECT_TRUE(store_->written.empty());
}

}  // namespace
}  // namespace tb
