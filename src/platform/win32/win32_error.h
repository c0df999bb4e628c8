#pragma once

#include <string>

#include "core/io_error.h"

namespace tb::win32 {

// The system's text for an error code, without its closing period.
std::string SystemText(unsigned long code);

// The I/O error "<what>: <system text>" for GetLastError(), where what names
// the operation and the path ("cannot open C:\MP3\x.mp3 for reading").
[[noreturn]] void ThrowLastError(const std::string& what);

[[noreturn]] void ThrowError(unsigned long code, const std::string& what);

// The I/O error "<what>: <why>", for a refusal of our own.
[[noreturn]] void ThrowError(unsigned long code, const std::string& what, const std::string& why);

}  // namespace tb::win32
