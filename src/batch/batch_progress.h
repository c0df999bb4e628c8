#pragma once

#include <cstddef>

namespace tb {

// What the passes of a batch tell about their progress, so that a window can
// show how far a long pass is. Calls come in the order PassBegins, FileBegins
// once per file, PassEnds.
class BatchProgress {
 public:
  virtual void PassBegins(std::size_t files) = 0;
  virtual void FileBegins() = 0;
  virtual void PassEnds() = 0;

 protected:
  ~BatchProgress() = default;
};

// A pass's hook: begins the pass on progress (none: nothing is told) and
// ends it when the pass leaves its loop, also by an error.
class PassProgress {
 public:
  PassProgress(BatchProgress* progress, std::size_t files) : progress_(progress) {
    if (progress_ != nullptr) progress_->PassBegins(files);
  }
  ~PassProgress() {
    if (progress_ != nullptr) progress_->PassEnds();
  }
  PassProgress(const PassProgress&) = delete;
  PassProgress& operator=(const PassProgress&) = delete;

  void FileBegins() {
    if (progress_ != nullptr) progress_->FileBegins();
  }

 private:
  BatchProgress* progress_;
};

}  // namespace tb
