#pragma once

#include <string>
#include <utility>

namespace tb {

// What became of a rename or move, so that a batch can say why a file kept
// its name: the target name was taken, the file layer refused on purpose
// (outside the batch's folder, not a regular file), or the system failed it
// with a reason of its own ("Read-only file system", "Access is denied").
class RenameResult {
 public:
  enum class Status { kDone, kTaken, kRefused, kFailed };

  static RenameResult Done() { return RenameResult(Status::kDone, ""); }
  // The target names a file or folder already; nothing is replaced.
  static RenameResult Taken() { return RenameResult(Status::kTaken, ""); }
  static RenameResult Refused(std::string why) {
    return RenameResult(Status::kRefused, std::move(why));
  }
  static RenameResult Failed(std::string why) {
    return RenameResult(Status::kFailed, std::move(why));
  }

  explicit operator bool() const { return status_ == Status::kDone; }
  Status GetStatus() const { return status_; }
  // Empty when done or taken.
  const std::string& Why() const { return why_; }

 private:
  RenameResult(Status status, std::string why) : status_(status), why_(std::move(why)) {}

  Status status_;
  std::string why_;
};

}  // namespace tb
