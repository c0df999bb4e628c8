#pragma once

#include "platform/win32/windows_api.h"

#include <cstdint>
#include <utility>

namespace tb::win32 {

// Owns one handle of a kind the system hands out and closes it with Close
// when it goes, so no path out of a function leaks it. kInvalid is the
// kind's "no handle" value as a number, since INVALID_HANDLE_VALUE is no
// constant a template can take.
template <typename Handle, auto Close, std::intptr_t kInvalid = 0>
class UniqueAny {
 public:
  UniqueAny() = default;
  explicit UniqueAny(Handle handle) : handle_(handle) {}
  ~UniqueAny() { Reset(); }
  UniqueAny(UniqueAny&& other) noexcept : handle_(other.Release()) {}
  UniqueAny& operator=(UniqueAny&& other) noexcept {
    Reset(other.Release());
    return *this;
  }
  UniqueAny(const UniqueAny&) = delete;
  UniqueAny& operator=(const UniqueAny&) = delete;

  static Handle Invalid() { return reinterpret_cast<Handle>(kInvalid); }

  Handle Get() const { return handle_; }
  explicit operator bool() const { return handle_ != Invalid(); }

  // For the calls that hand a new handle out through a pointer.
  Handle* Put() {
    Reset();
    return &handle_;
  }

  // Gives the handle up without closing it, for a caller that must see
  // whether closing succeeds.
  Handle Release() { return std::exchange(handle_, Invalid()); }

  void Reset(Handle handle = Invalid()) {
    const Handle old = std::exchange(handle_, handle);
    if (old != Invalid()) Close(old);
  }

 private:
  Handle handle_ = Invalid();
};

// A file from CreateFileW.
using UniqueFile = UniqueAny<HANDLE, &CloseHandle, -1>;
// A search from FindFirstFileW or FindFirstFileExW.
using UniqueFind = UniqueAny<HANDLE, &FindClose, -1>;
using UniqueKey = UniqueAny<HKEY, &RegCloseKey>;
// Memory the system allocated for the caller to LocalFree.
template <typename Pointer>
using UniqueLocal = UniqueAny<Pointer, &LocalFree>;

}  // namespace tb::win32
