/*
 * Implements BatchProgress by timing each pass with the injected clock and passing lines to a
 * ProgressView. PassBegins resets the counters that FileBegins reads.
 */
#include "batch/progress_meter.h"

#include <utility>

namespace tb {

ProgressMeter::ProgressMeter(MillisecondClock clock, ProgressView& view)
    : clock_(std::move(clock)), view_(view) {}

void ProgressMeter::PassBegins(std::size_t files) {
  files_ = files;
  file_ = 0;
  began_ = clock_();
  responded_ = began_;
  shown_ = false;
}

void ProgressMeter::FileBegins() {
  ++file_;
  const std::int64_t now = clock_();
  // Example: for a pass begun at 0, a file at 600 ms shows the line (past 500 ms, nothing shown
  // yet); one at 650 waits, and the next shows from 700.
  const bool due =
      now - began_ > kQuietMilliseconds && (!shown_ || now - shown_at_ >= kShowEveryMilliseconds);
  if (due) {
    view_.ShowProgress(std::to_string(file_) + " of " + std::to_string(files_) + " files");
    shown_ = true;
    shown_at_ = now;
  }
  if (due || now - responded_ >= kRespondEveryMilliseconds) {
    view_.KeepResponsive();
    responded_ = now;
  }
}

void ProgressMeter::PassEnds() {
  if (!shown_) return;
  view_.ShowProgress("");
  shown_ = false;
}

}  // namespace tb
