#pragma once

#include <stdexcept>
#include <string>

namespace tb {

// The one error type of the file layer: the OS error code plus a message that
// names the operation and the path ("cannot open /music/x.mp3: Permission denied").
class IoError : public std::runtime_error {
 public:
  IoError(int code, const std::string& message) : std::runtime_error(message), code_(code) {}
  int Code() const { return code_; }

 private:
  int code_;
};

}  // namespace tb
