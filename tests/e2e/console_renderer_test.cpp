#include "gui/console/console_renderer.h"

#include <gtest/gtest.h>

#include <sstream>

#include "forms/application.h"
#include "forms/form.h"

namespace tb {
namespace {

constexpr const char* kLayout = R"(object Log: TLog
  object Memo1: TMemo
  end
  object Timer1: TTimer
    Enabled = False
    Interval = 1
  end
  object Timer2: TTimer
    Enabled = False
    Interval = 10800001
  end
end
)";

constexpr const char* kLeftOpenNote = "a window would stay open here";

struct Console {
  std::ostringstream out;
  std::ostringstream err;
  std::istringstream in;
  ConsoleRenderer renderer;
  TApplication application{renderer};
  TForm form{ParseLayout(kLayout), "TLog"};

  Console(const std::string& typed, bool interactive)
      : in(typed), renderer(out, err, in, interactive, kLeftOpenNote) {
    application.AddForm(form);
  }
};

TEST(ConsoleRendererTest, QuestionsAreAnsweredFromATerminalOnly) {
  const struct {
    std::string typed;
    bool interactive;
    bool yes;
  } cases[] = {
      {"y\n", true, true}, {"yes\n", true, true}, {"n\n", true, false},
      {"\n", true, false}, {"", true, false},     {"y\n", false, false},
  };
  for (const auto& c : cases) {
    Console console(c.typed, c.interactive);
    EXPECT_EQ(console.application.Confirm("Add defaults?"), c.yes) << c.typed << c.interactive;
    EXPECT_EQ(console.err.str().rfind("Confirm: Add defaults? [y/N] ", 0), 0u);
    EXPECT_TRUE(console.out.str().empty());
  }
}

TEST(ConsoleRendererTest, TheLogAppearsWhenTheFormIsShownThenLineByLine) {
  Console console("", false);
  auto& memo = console.form.Find<TMemo>("Memo1");
  memo.AddLine("before");
  EXPECT_EQ(console.out.str(), "");
  console.form.Show();
  memo.AddLine("after \xE9");
  EXPECT_EQ(console.out.str(), "before\nafter \xC3\xA9\n");
  console.application.ShowInformation("error reading drive");
  EXPECT_EQ(console.err.str(), "Information: error reading drive\n");
}

// A name or setting in the log cannot clear the screen or fake a line; a
// message's own line breaks stay.
TEST(ConsoleRendererTest, ControlCharactersInLogAndMessagesAreShownEscaped) {
  Console console("", false);
  console.form.Show();
  console.form.Find<TMemo>("Memo1").AddLine("   Adding the ID3TAGComment: a\r\n\x1b[2Jb\x07");
  EXPECT_EQ(console.out.str(), "   Adding the ID3TAGComment: a\\r\\n\\e[2Jb\\x07\n");
  console.application.ShowMessage("cannot open x\x1b[1A.mp3\r\nsecond line");
  EXPECT_EQ(console.err.str().substr(console.err.str().find(':')),
            ": cannot open x\\e[1A.mp3\nsecond line\n");
}

// The console has printed its log already: a timer an hour away fires at
// once (a waiting loop would hang here until the test is killed).
TEST(ConsoleRendererTest, TimersFireWithoutWaitingInTheOrderTheyFallDue) {
  Console console("", false);
  auto& hourly = console.form.Find<TTimer>("Timer1");
  auto& late = console.form.Find<TTimer>("Timer2");  // three hours and a millisecond
  std::string fired;
  hourly.SetInterval(3'600'000);
  late.SetEnabled(true);
  hourly.OnTimer = [&] { fired += "h"; };
  late.OnTimer = [&] {
    fired += "L";
    console.application.Terminate();
  };
  hourly.SetEnabled(true);
  console.application.Run();
  EXPECT_EQ(fired, "hhhL");
}

// Only a loop that ends with nothing left to wait for leaves the note.
TEST(ConsoleRendererTest, TheLoopRunsTimersUntilTerminatedAndReturnsWhenNoneIsLeft) {
  Console console("", false);
  auto& timer = console.form.Find<TTimer>("Timer1");
  int ticks = 0;
  timer.OnTimer = [&] {
    if (++ticks == 3) console.application.Terminate();
  };
  timer.SetEnabled(true);
  console.application.Run();
  EXPECT_EQ(ticks, 3);
  EXPECT_EQ(console.err.str(), "");

  Console idle("", false);
  idle.application.Run();  // no enabled timer: nothing could ever happen
  EXPECT_FALSE(idle.application.Terminated());
  EXPECT_EQ(idle.err.str(), std::string(kLeftOpenNote) + "\n");
}

}  // namespace
}  // namespace tb
