/*
 * Tests the layout-text parser and the form model built from it. ParseLayout turns nested object
 * blocks into a name, a class name, ordered properties and children, each carrying its line. It
 * reads integers, sets, booleans, string lists, and strings joined from quoted parts and character
 * codes. Parse mistakes and values TForm rejects both raise a LayoutError with the line at fault.
 * The last two tests load the embedded main and settings forms and check their geometry, flags and
 * buttons.
 */
#include "forms/layout.h"

#include <gtest/gtest.h>

#include "embedded_resource.h"
#include "forms/controls.h"
#include "forms/form.h"
#include "forms/timer.h"

namespace tb {
namespace {

TEST(LayoutTest, ReadsNestedObjectsWithEveryKindOfValue) {
  const LayoutObject root = ParseLayout(
      "object Form9: TForm9\n"
      "  Left = -3\n"
      "  BorderIcons = [biSystemMenu, biMinimize]\n"
      "  Empty = []\n"
      "  object Memo1: TMemo\n"
      "    ReadOnly = True\n"
      "    Lines.Strings = (\n"
      "      'one'\n"
      "      'two')\n"
      "  end\n"
      "  object Timer1: TTimer\n"
      "  end\n"
      "end\n");
  EXPECT_EQ(root.name, "Form9");
  EXPECT_EQ(root.className, "TForm9");
  // Properties keep their file order; the empty set is counted as the third property.
  ASSERT_EQ(root.properties.size(), 3u);
  EXPECT_EQ(root.properties[0].first, "Left");
  EXPECT_EQ(root.properties[0].second.AsInt(), -3);
  EXPECT_EQ(root.properties[1].second.AsSet(),
            (std::vector<std::string>{"biSystemMenu", "biMinimize"}));
  EXPECT_TRUE(root.properties[2].second.AsSet().empty());
  ASSERT_EQ(root.children.size(), 2u);
  const LayoutObject& memo = root.children[0];
  // Lines count from 1, and an object's line is the one holding its object keyword.
  EXPECT_EQ(memo.line, 5);
  EXPECT_TRUE(memo.properties[0].second.AsBool());
  EXPECT_EQ(memo.properties[1].first, "Lines.Strings");
  EXPECT_EQ(memo.properties[1].second.AsStringList(), (std::vector<std::string>{"one", "two"}));
  EXPECT_EQ(root.children[1].className, "TTimer");
}

TEST(LayoutTest, StringsJoinQuotedPartsAndCharacterCodes) {
  const struct {
    const char* source;
    std::string expected;
  } cases[] = {
      {"'plain'", "plain"},       {"''", ""},
      {"'it''s'", "it's"},        {"'a'#13#10'b'", "a\r\nb"},
      {"'%E5='#197", "%E5=\xC5"}, {"'first ' +\n    'second'", "first second"},
  };
  // A doubled quote gives one quote and #n adds the byte n. A + at the end of a line joins the
  // string on the next line.
  for (const auto& c : cases) {
    const std::string text = std::string("object A: TA\n  Caption = ") + c.source + "\nend\n";
    EXPECT_EQ(ParseLayout(text).properties.at(0).second.AsString(), c.expected) << c.source;
  }
}

TEST(LayoutTest, MistakesAreReportedWithTheirLine) {
  const struct {
    const char* source;
    int line;
  } cases[] = {
      {"object A: TA\n  Caption = 'open\nend\n", 2},
      {"object A: TA\n  Left = 1\n", 3},
      {"object A: TA\n  Left =\nend\n", 3},
      {"object A: TA\n  Caption = #300\nend\n", 2},
      {"object A: TA\nend\nend\n", 3},
      {"object A TA\nend\n", 1},
      {"object A: TA\n  Caption = 'x' +\nend\n", 3},
  };
  for (const auto& c : cases) {
    try {
      ParseLayout(c.source);
      ADD_FAILURE() << "accepted: " << c.source;
    } catch (const LayoutError& error) {
      EXPECT_EQ(error.Line(), c.line) << c.source << " -> " << error.what();
    }
  }
}

TEST(LayoutTest, BuildingAFormRejectsWhatTheModelDoesNotKnow) {
  const struct {
    const char* source;
    int line;
  } cases[] = {
      {"object F: TF\n  object X: TNoSuchControl\n  end\nend\n", 2},
      {"object F: TF\n  object B: TButton\n    Colour = 3\n  end\nend\n", 3},
      {"object F: TF\n  object B: TButton\n    Visible = 3\n  end\nend\n", 3},
      {"object F: TF\n  object B: TButton\n    Align = alMiddle\n  end\nend\n", 3},
      {"object F: TF\n  object B: TButton\n    Default = 1\n  end\nend\n", 3},
      {"object F: TF\n  object P: TPanel\n    BevelOuter = bvSpace\n  end\nend\n", 3},
      {"object F: TF\n  object P: TPanel\n    BorderStyle = bsDialog\n  end\nend\n", 3},
      {"object F: TF\n  object M: TMemo\n    ScrollBars = ssAuto\n  end\nend\n", 3},
      {"object F: TF\n  BorderStyle = bsThick\nend\n", 2},
      {"object F: TF\n  FormStyle = fsMDIChild\nend\n", 2},
      {"object F: TF\n  Width = 200\nend\n", 2},
      {"object F: TF\n  object T: TTimer\n    object B: TButton\n    end\n  end\nend\n", 2},
      {"object F: TOther\nend\n", 1},
  };
  // Unknown classes or properties, values of the wrong kind, enumerations a control does not
  // accept, a child under a timer, and a root class other than the one asked for all fail at the
  // line of the object or property.
  for (const auto& c : cases) {
    try {
      // The second argument names the class the root object must have.
      TForm form(ParseLayout(c.source), "TF");
      ADD_FAILURE() << "accepted: " << c.source;
    } catch (const LayoutError& error) {
      EXPECT_EQ(error.Line(), c.line) << c.source << " -> " << error.what();
    }
  }
}

// The main window as its layout describes it, before the start-up batch.
TEST(LayoutTest, MainWindowLayout) {
  const TForm form(ParseLayout(EmbeddedResource("form1.dfm")), "TForm1");
  EXPECT_EQ(form.ClientWidth(), 330);
  EXPECT_EQ(form.ClientHeight(), 27);
  EXPECT_EQ(form.Font().name, "MS Sans Serif");
  EXPECT_EQ(form.Font().Size(), 8);
  EXPECT_TRUE(form.StaysOnTop());
  EXPECT_EQ(form.GetBorderStyle(), BorderStyle::Dialog);
  EXPECT_FALSE(form.GetBorderIcons().systemMenu);
  EXPECT_FALSE(form.Visible());

  const auto& panel1 = form.Find<TPanel>("Panel1");
  EXPECT_EQ(panel1.GetBounds(), (Bounds{0, 0, 330, 27}));
  const auto& memo = form.Find<TMemo>("Memo1");
  EXPECT_EQ(memo.Parent(), &panel1);
  EXPECT_TRUE(memo.ReadOnly());
  EXPECT_FALSE(memo.WordWrap());
  EXPECT_EQ(memo.GetScrollBars(), ScrollBars::None);
  EXPECT_TRUE(memo.Lines().empty());
  // Panel2 is hidden, so the memo fills the panel inside its bevel.
  EXPECT_EQ(memo.GetBounds(), (Bounds{1, 1, 328, 25}));

  const auto& panel2 = form.Find<TPanel>("Panel2");
  EXPECT_EQ(panel2.Parent(), &panel1);
  EXPECT_FALSE(panel2.Visible());
  EXPECT_EQ(panel2.GetAlign(), Align::Bottom);
  EXPECT_EQ(panel2.Height(), 25);
  const auto& button = form.Find<TButton>("Button1");
  EXPECT_EQ(button.Parent(), &panel2);
  EXPECT_EQ(button.Caption(), "Configuration");
  // A negative left is kept as given, not clamped to the parent panel.
  EXPECT_EQ(button.GetBounds(), (Bounds{-3, 0, 331, 25}));
  EXPECT_FALSE(button.Visible());

  const auto& timer = form.Find<TTimer>("Timer1");
  EXPECT_FALSE(timer.Enabled());
  // A 2000 interval is kept even though the layout leaves the timer disabled.
  EXPECT_EQ(timer.Interval(), 2000);
}

// Enter answers OK and Escape Cancel; Uninstall takes neither key.
TEST(LayoutTest, SettingsDialogNamesItsDefaultAndCancelButtons) {
  const TForm form(ParseLayout(EmbeddedResource("form2.dfm")), "TForm2");
  const struct {
    const char* name;
    const char* caption;
    bool isDefault;
    bool isCancel;
  } buttons[] = {
      {"Button1", "&OK", true, false},
      {"Button7", "&Cancel", false, true},
      {"Button2", "Un&install", false, false},
  };
  for (const auto& expected : buttons) {
    // Names the button in any failure reported inside this loop iteration.
    SCOPED_TRACE(expected.name);
    const auto& button = form.Find<TButton>(expected.name);
    EXPECT_EQ(button.Caption(), expected.caption);
    EXPECT_EQ(button.IsDefault(), expected.isDefault);
    EXPECT_EQ(button.IsCancel(), expected.isCancel);
  }
}

}  // namespace
}  // namespace tb
