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
      : std::runtime_error(message), code_(code), kind_(kind) {}
  int Code() const { return code_; }
  // Out of memory, file handles or similar: the platform decides.
  bool OutOfResources() const { return kind_ == IoErrorKind::kOutOfResources; }

 private:
  int code_;
  IoErrorKind kind_;
};

}  // namespace tb
