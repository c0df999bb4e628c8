/*
 * Exercises the form toolkit on a small docked layout parsed from text. It covers alignment of
 * panels and a memo inside a beveled panel, change notices sent to the renderer, font size
 * conversion, message boxes, error handling around event handlers and the timer-driven run loop. A
 * recording renderer keeps every message, change and loop run for the tests to check.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "forms/application.h"
#include "forms/controls.h"
#include "forms/form.h"
#include "forms/timer.h"
#include "recording_renderer.h"

namespace tb {
namespace {

using testing::RecordingRenderer;

// A window with a docked layout: a tool bar on top, a status panel at the
// bottom (hidden at first) and a memo taking the rest.
constexpr const char* kDockedLayout = R"(object Dock: TDock
  ClientWidth = 200
  ClientHeight = 100
  object Body: TPanel
    Align = alClient
    BevelWidth = 2
    object Text: TMemo
      Align = alClient
    end
    object Status: TPanel
      Height = 20
      Align = alBottom
      Visible = False
    end
    object Tools: TPanel
      Height = 30
      Align = alTop
      BevelOuter = bvNone
    end
  end
  object Tick: TTimer
    Interval = 50
  end
end
)";

class FormsTest : public ::testing::Test {
 protected:
  // Members are initialized in declaration order, so the form is parsed before the controls are
  // looked up in it.
  TForm form_{ParseLayout(kDockedLayout), "TDock"};
  TPanel& body_ = form_.Find<TPanel>("Body");
  TMemo& text_ = form_.Find<TMemo>("Text");
  TPanel& status_ = form_.Find<TPanel>("Status");
  TPanel& tools_ = form_.Find<TPanel>("Tools");
  RecordingRenderer renderer_;
  TApplication application_{renderer_};
};

TEST_F(FormsTest, DockedControlsShareTheClientAreaInsideTheBevel) {
  // The bevel of 2 takes 2 pixels from each side, leaving 196 by 96; the 30-high tool bar sits at
  // y 2 and the memo takes the rest, 96 - 30 = 66 high from y 32. Tools is listed after Status in
  // the layout yet docks at the top, since Align alone places it.
  EXPECT_EQ(body_.GetBounds(), (Bounds{0, 0, 200, 100}));
  EXPECT_EQ(tools_.GetBounds(), (Bounds{2, 2, 196, 30}));
  EXPECT_EQ(text_.GetBounds(), (Bounds{2, 32, 196, 66}));

  status_.SetVisible(true);
  // Shown, the status panel takes the bottom 20 at y 100 - 2 - 20 = 78 and the memo shrinks to 96
  // - 30 - 20 = 46.
  EXPECT_EQ(status_.GetBounds(), (Bounds{2, 78, 196, 20}));
  EXPECT_EQ(text_.GetBounds(), (Bounds{2, 32, 196, 46}));

  form_.SetClientHeight(160);
  // At height 160 the inner height is 156, so the status panel moves to 138 and the memo grows to
  // 156 - 50 = 106.
  EXPECT_EQ(status_.GetBounds(), (Bounds{2, 138, 196, 20}));
  EXPECT_EQ(text_.GetBounds(), (Bounds{2, 32, 196, 106}));

  status_.SetVisible(false);
  // A hidden panel takes no space: 156 - 30 = 126.
  EXPECT_EQ(text_.GetBounds(), (Bounds{2, 32, 196, 126}));
}

TEST_F(FormsTest, ResizingADockedControlMovesItsSiblings) {
  // Only the height of a top-docked control counts; the dock sets its position and width, and the
  // memo below moves down to 52 and shrinks to 96 - 50 = 46.
  tools_.SetBounds({0, 0, 0, 50});
  EXPECT_EQ(tools_.GetBounds(), (Bounds{2, 2, 196, 50}));
  EXPECT_EQ(text_.GetBounds(), (Bounds{2, 52, 196, 46}));
}

TEST_F(FormsTest, TheFrontEndHearsOfEveryChangeAndOnlyOfChanges) {
  application_.AddForm(form_);
  using Change = std::pair<std::string, Property>;
  auto heard = [&] {
    std::vector<Change> result;
    for (const auto& change : renderer_.changes)
      result.emplace_back(change.component, change.property);
    renderer_.changes.clear();
    return result;
  };

  // Each setter here gives the value the control already has, so no change is reported.
  form_.SetCaption("");
  text_.SetEnabled(true);
  status_.SetVisible(false);
  form_.Find<TTimer>("Tick").SetEnabled(true);
  EXPECT_TRUE(heard().empty());

  form_.SetCaption("Hello");
  text_.AddLine("a line");
  form_.Find<TTimer>("Tick").SetInterval(10);
  EXPECT_EQ(heard(), (std::vector<Change>{{"Dock", Property::Caption},
                                          {"Text", Property::Lines},
                                          {"Tick", Property::Timer}}));

  // Only controls whose bounds really changed are reported: the tool bar keeps its place and the
  // hidden status panel is left out.
  form_.SetClientHeight(120);
  EXPECT_EQ(heard(), (std::vector<Change>{{"Dock", Property::Bounds},
                                          {"Body", Property::Bounds},
                                          {"Text", Property::Bounds}}));

  // Showing the panel reports its visibility first, then the bounds it and the memo take.
  status_.SetVisible(true);
  EXPECT_EQ(heard(), (std::vector<Change>{{"Status", Property::Visible},
                                          {"Status", Property::Bounds},
                                          {"Text", Property::Bounds}}));
}

TEST(FontTest, PointSizeIsThePixelHeightAt96Dpi) {
  const struct {
    int height;
    int size;
  } cases[] = {{-11, 8}, {-13, 10}, {-16, 12}, {-12, 9}};
  // The size is the negated pixel height times 72/96, rounded to nearest: -11 gives 8.25, so 8,
  // and -13 gives 9.75, so 10.
  for (const auto& c : cases) EXPECT_EQ((TFont{"X", c.height}.Size()), c.size) << c.height;
}

TEST_F(FormsTest, MessageBoxesCarryTheirKindAndTheAnswer) {
  application_.SetTitle("Program");
  application_.ShowMessage("plain");
  application_.ShowInformation("info");
  application_.ShowWarning("careful");
  renderer_.answerYes = false;
  EXPECT_FALSE(application_.Confirm("sure?"));
  renderer_.answerYes = true;
  EXPECT_TRUE(application_.Confirm("sure?"));

  // Both Confirm calls are recorded, making five messages, and each carries the application title
  // as its caption.
  ASSERT_EQ(renderer_.messages.size(), 5u);
  EXPECT_EQ(renderer_.messages[0].kind, MessageKind::Plain);
  EXPECT_EQ(renderer_.messages[0].caption, "Program");
  EXPECT_EQ(renderer_.messages[1].kind, MessageKind::Information);
  EXPECT_EQ(renderer_.messages[1].text, "info");
  EXPECT_EQ(renderer_.messages[2].kind, MessageKind::Warning);
  EXPECT_EQ(renderer_.messages[3].kind, MessageKind::Confirmation);
  EXPECT_EQ(renderer_.title, "Program");
}

TEST_F(FormsTest, AnErrorEscapingAHandlerIsShownAndTheProgramGoesOn) {
  application_.SetTitle("Program");
  tools_.OnClick = [] { throw std::runtime_error("cannot open /music/x.mp3"); };
  // HandleEvent catches the exception, shows its text as an error under the application title and
  // does not end the program.
  application_.HandleEvent([&] { tools_.Click(); });
  ASSERT_EQ(renderer_.messages.size(), 1u);
  EXPECT_EQ(renderer_.messages[0].kind, MessageKind::Error);
  EXPECT_EQ(renderer_.messages[0].caption, "Program");
  EXPECT_EQ(renderer_.messages[0].text, "cannot open /music/x.mp3");
  EXPECT_FALSE(application_.Terminated());
}

TEST_F(FormsTest, TimersFireOnlyWhileEnabledAndTerminateEndsTheLoop) {
  application_.AddForm(form_);
  auto& tick = form_.Find<TTimer>("Tick");
  int fired = 0;
  tick.OnTimer = [&] { ++fired; };
  tick.SetEnabled(false);
  // Fire on a disabled timer does not call the handler.
  tick.Fire();
  EXPECT_EQ(fired, 0);

  tick.SetEnabled(true);
  tick.OnTimer = [&] { application_.Terminate(); };
  // Run enters the renderer's loop, where the enabled timer's handler terminates the application.
  application_.Run();
  EXPECT_TRUE(renderer_.loopRan);
  EXPECT_TRUE(application_.Terminated());

  // Once terminated, the loop is not entered again.
  renderer_.loopRan = false;
  application_.Run();
  EXPECT_FALSE(renderer_.loopRan);
}

}  // namespace
}  // namespace tb
