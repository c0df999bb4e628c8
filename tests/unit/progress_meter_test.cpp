#include "batch/progress_meter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tb {
namespace {

using Events = std::vector<std::string>;

// Records what the meter asks of its view: "show <line>" ("show " takes the
// line away) and "respond".
struct RecordingView : ProgressView {
  Events events;
  void ShowProgress(const std::string& line) override { events.push_back("show " + line); }
  void KeepResponsive() override { events.push_back("respond"); }
};

// One pass: it begins at time 0 over `files` files, the files begin at the
// times given (milliseconds), and the pass ends at `end`.
struct PassCase {
  const char* what;
  std::size_t files;
  std::vector<std::int64_t> fileTimes;
  std::int64_t end;
  Events expected;
};

TEST(ProgressMeterTest, ALongPassShowsItsFileCountAtMostTenTimesASecond) {
  const PassCase cases[] = {
      {"a short pass shows nothing and asks nothing", 3, {10, 20, 30}, 40, {}},
      {"the view is kept responsive every 50 ms before anything shows",
       4,
       {49, 50, 99, 100},
       120,
       {"respond", "respond"}},
      {"half a second exactly is not yet longer than half a second",
       3,
       {500, 501, 502},
       503,
       {"respond", "show 2 of 3 files", "respond", "show "}},
      {"after the first showing, the line changes once per 100 ms at most",
       9,
       {600, 650, 699, 700, 799, 800, 900, 901, 2000},
       2001,
       {"show 1 of 9 files", "respond", "respond", "show 4 of 9 files", "respond", "respond",
        "show 6 of 9 files", "respond", "show 7 of 9 files", "respond", "show 9 of 9 files",
        "respond", "show "}},
  };
  for (const PassCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::int64_t now = 0;
    RecordingView view;
    ProgressMeter meter([&now] { return now; }, view);
    meter.PassBegins(c.files);
    for (const std::int64_t time : c.fileTimes) {
      now = time;
      meter.FileBegins();
    }
    now = c.end;
    meter.PassEnds();
    EXPECT_EQ(view.events, c.expected);
  }
}

TEST(ProgressMeterTest, EachPassCountsAndWaitsAfresh) {
  std::int64_t now = 0;
  RecordingView view;
  ProgressMeter meter([&now] { return now; }, view);
  meter.PassBegins(2);
  now = 700;
  meter.FileBegins();
  meter.PassEnds();
  // The next pass begins later still: its own half second counts from there.
  meter.PassBegins(3);
  now = 1000;
  meter.FileBegins();
  now = 1201;
  meter.FileBegins();
  meter.PassEnds();
  EXPECT_EQ(view.events, (Events{"show 1 of 2 files", "respond", "show ", "respond",
                                 "show 2 of 3 files", "respond", "show "}));
}

}  // namespace
}  // namespace tb
