#include "gui/console/console_renderer.h"

#include <gtest/gtest.h>

#include <sstream>

#include "app/program.h"
#include "fake_shell_integration.h"
#include "forms/application.h"
#include "forms/form.h"
#include "registry/tree_registry_store.h"
#include "scratch_folder.h"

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

  Console(const std::string& typed, bool interactive, bool outIsTerminal = false)
      : in(typed), renderer(out, err, in, interactive, outIsTerminal, kLeftOpenNote) {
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

// On a terminal the status line is rewritten in place: back to the line's
// start, blanks over what a shorter line leaves; a log line or a message
// takes the line over. A pipe or a file gets the log lines alone.
TEST(ConsoleRendererTest, TheStatusLineIsRewrittenInPlaceOnATerminalOnly) {
  const struct {
    bool terminal;
    std::string out;
    std::string err;
  } cases[] = {
      {true,
       "first\n\r10 of 20 files\r9 of 20 files \r9 of 20 files\r" + std::string(13, ' ') +
           "\rnext\n\r1 of 2 files\r" + std::string(12, ' ') + "\r",
       "Information: error reading drive\n"},
      {false, "first\nnext\n", "Information: error reading drive\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.terminal);
    Console console("", false, c.terminal);
    auto& memo = console.form.Find<TMemo>("Memo1");
    memo.AddLine("first");
    console.form.Show();
    memo.SetStatusLine("10 of 20 files");
    memo.SetStatusLine("9 of 20 files");
    memo.SetStatusLine("");
    memo.AddLine("next");
    memo.SetStatusLine("1 of 2 files");
    console.application.ShowInformation("error reading drive");
    EXPECT_EQ(console.out.str(), c.out);
    EXPECT_EQ(console.err.str(), c.err);
  }
}

// The console front end on a clock that reads 10 ms later at each reading.
class TenMillisecondsPerReading : public ConsoleRenderer {
 public:
  using ConsoleRenderer::ConsoleRenderer;
  std::int64_t Milliseconds() override { return now_ += 10; }

 private:
  std::int64_t now_ = 0;
};

// A run whose renaming takes longer than half a second shows "n of N files"
// on a terminal, at most every 100 ms, and takes it away at the end of the
// pass; into a pipe the log is the same as without it.
TEST(ConsoleRendererTest, ALongRunShowsItsProgressOnATerminalAndNeverIntoAPipe) {
  testing::ScratchFolder folder;
  for (const bool terminal : {true, false}) {
    SCOPED_TRACE(terminal);
    const std::string sub = terminal ? "terminal" : "pipe";
    for (int i = 0; i < 100; ++i) {
      folder.WriteNative(sub + "/song_" + std::to_string(1000 + i) + ".mp3", "x");
    }
    std::ostringstream out;
    std::ostringstream err;
    std::istringstream in;
    TenMillisecondsPerReading renderer(out, err, in, false, terminal);
    const auto registry = MakeMemoryRegistryStore();
    testing::FakeShellIntegration shell;
    EXPECT_EQ(RunProgram(renderer, folder.Files(), *registry, shell, {folder.Dir(sub)}), 0);

    std::string expected =
        "Welcome to tarnBrooklet - rename\n   Renaming Files In: " + folder.Dir(sub) + "\n";
    // The pass began at 10 ms and file k begins at 10 + 10k ms.
    if (terminal) {
      for (int file = 51; file <= 91; file += 10) {
        expected += "\r" + std::to_string(file) + " of 100 files";
      }
      expected += "\r" + std::string(15, ' ') + "\r";
    }
    EXPECT_EQ(out.str(), expected);
    EXPECT_EQ(err.str().find(" files"), std::string::npos) << err.str();
  }
}

}  // namespace
}  // namespace tb
