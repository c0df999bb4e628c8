#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "batch/batch_progress.h"

namespace tb {

// Where a meter's progress goes.
class ProgressView {
 public:
  // Shows line in place of the one shown before; "" takes it away.
  virtual void ShowProgress(const std::string& line) = 0;
  // Lets the window repaint and follow the window manager between files.
  virtual void KeepResponsive() = 0;

 protected:
  ~ProgressView() = default;
};

// Milliseconds of a clock that never goes back; its zero is of no matter.
using MillisecondClock = std::function<std::int64_t()>;

// Turns the passes' progress into what a user sees. A pass that has run for
// more than kQuietMilliseconds shows "n of N files" (n: the file at hand), at
// most once per kShowEveryMilliseconds, and takes it away when it ends; the
// view is kept responsive at least every kRespondEveryMilliseconds a pass
// runs, and whenever the line changes. A short pass shows nothing.
class ProgressMeter : public BatchProgress {
 public:
  static constexpr std::int64_t kQuietMilliseconds = 500;
  static constexpr std::int64_t kShowEveryMilliseconds = 100;
  static constexpr std::int64_t kRespondEveryMilliseconds = 50;

  ProgressMeter(MillisecondClock clock, ProgressView& view);

  void PassBegins(std::size_t files) override;
  void FileBegins() override;
  void PassEnds() override;

 private:
  MillisecondClock clock_;
  ProgressView& view_;
  std::size_t files_ = 0;
  std::size_t file_ = 0;
  std::int64_t began_ = 0;
  std::int64_t responded_ = 0;
  bool shown_ = false;
  std::int64_t shown_at_ = 0;
};

}  // namespace tb
