#pragma once

#include <stdexcept>
#include <string>

namespace tb {

// What a caller may need to tell apart without knowing the platform's codes.
enum class IoErrorKind { kOther, kOutOfResources };

// The one error type of the file layer: the OS error code plus a message that
// names the operation and the path ("cannot open /music/x.mp3 for reading:
// Permission denied").
class IoError : public std::runtime_error {
 public:
  IoError(int code, const std::string& message, IoErrorKind kind = IoErrorKind::kOther)
      : std::runtime_error(message), code_(code), kind_(kind), reason_(message) {}
  // reason: the part of message that says why, for a line that names the
  // file and the operation already.
  IoError(int code, const std::string& message, const std::string& reason, IoErrorKind kind)
      : std::runtime_error(message), code_(code), kind_(kind), reason_(reason) {}
  int Code() const { return code_; }
  // Why the operation failed ("Permission denied"); the whole message where
  // the thrower gave no reason apart.
  const std::string& Reason() const { return reason_; }
  // Out of memory, file handles or similar: the platform decides.
  bool OutOfResources() const { return kind_ == IoErrorKind::kOutOfResources; }

 private:
  int code_;
  IoErrorKind kind_;
  std::string reason_;
};

}  // namespace tb
