/*
 * Sets a Windows file's attributes for a test, throwing std::runtime_error when SetFileAttributesW
 * fails.
 */
#pragma once

#include "platform/win32/windows_api.h"

#include <stdexcept>
#include <string>

namespace tb::testing {

inline void SetAttributesOrFail(const std::wstring& path, DWORD attributes) {
  if (!SetFileAttributesW(path.c_str(), attributes)) {
    throw std::runtime_error("cannot set test file attributes");
  }
}

}  // namespace tb::testing
