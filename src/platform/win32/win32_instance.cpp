/*
 * Implements the instance services on Win32 by casting the opaque Handle to and from system
 * handles. Named mutexes and top-level windows are reached through these handles. The file-work
 * lock is a shared named mutex, waited for and wrapped in a MutexHeld, so that destroying the
 * returned object releases and closes it.
 */
#include "platform/win32/win32_instance.h"

#include "platform/win32/windows_api.h"

#include "platform/win32/wide_text.h"
#include "platform/win32/win32_error.h"

namespace tb::win32 {
namespace {

HWND WindowOf(InstanceServices::Handle window) {
  return reinterpret_cast<HWND>(window);
}

class MutexHeld : public InstanceServices::HeldLock {
 public:
  explicit MutexHeld(HANDLE mutex) : mutex_(mutex) {}
  // The release comes before CloseHandle because ReleaseMutex needs the handle still open.
  ~MutexHeld() override {
    if (owned_) ReleaseMutex(mutex_);
    CloseHandle(mutex_);
  }
  MutexHeld(const MutexHeld&) = delete;
  MutexHeld& operator=(const MutexHeld&) = delete;
  // The wait failed: the handle is closed without a release.
  void Disown() { owned_ = false; }

 private:
  HANDLE mutex_;
  bool owned_ = true;
};

}  // namespace

InstanceServices::CreatedMutex Win32InstanceServices::CreateNamedMutex(const std::string& name) {
  const HANDLE mutex = CreateMutexW(nullptr, TRUE, ToWide(name).c_str());
  // GetLastError is read straight after CreateMutexW: ERROR_ALREADY_EXISTS comes with a valid
  // handle, and then the initial ownership asked for is not granted.
  const bool existed = GetLastError() == ERROR_ALREADY_EXISTS;
  return {reinterpret_cast<Handle>(mutex), mutex != nullptr && existed};
}

void Win32InstanceServices::CloseMutex(Handle mutex) {
  CloseHandle(reinterpret_cast<HANDLE>(mutex));
}

InstanceServices::Handle Win32InstanceServices::FindTopLevelWindow(const std::string& title) {
  return reinterpret_cast<Handle>(FindWindowW(nullptr, ToWide(title).c_str()));
}

void Win32InstanceServices::SetWindowTitle(Handle window, const std::string& title) {
  SetWindowTextW(WindowOf(window), ToWide(title).c_str());
}

bool Win32InstanceServices::IsMinimized(Handle window) {
  return IsIconic(WindowOf(window)) != FALSE;
}

void Win32InstanceServices::RestoreWindow(Handle window) {
  ShowWindow(WindowOf(window), SW_RESTORE);
}

void Win32InstanceServices::BringWindowToTop(Handle window) {
  ::BringWindowToTop(WindowOf(window));
}

std::unique_ptr<InstanceServices::HeldLock> Win32InstanceServices::WaitForFileWork(
    const std::function<void()>& waiting) {
  const char* what =
      "cannot take the lock that keeps copies of tB-rename apart, so nothing is changed";
  // It is created unowned so that only the wait below decides ownership.
  const HANDLE mutex = CreateMutexW(nullptr, FALSE, L"tB-rename file work");
  if (mutex == nullptr) ThrowLastError(what);
  // Wrapped before waiting, so a throw below still closes the handle.
  auto held = std::make_unique<MutexHeld>(mutex);
  // Abandoned: a copy ended without releasing it, and the lock is ours now.
  DWORD waited = WaitForSingleObject(mutex, 1000);
  // After one second still held elsewhere, waiting is told once before the endless wait.
  if (waited == WAIT_TIMEOUT) {
    if (waiting) waiting();
    waited = WaitForSingleObject(mutex, INFINITE);
  }
  // WAIT_FAILED leaves the mutex unowned, so the destructor must not release it.
  if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED) {
    held->Disown();
    ThrowLastError(what);
  }
  return held;
}

}  // namespace tb::win32
