#pragma once

#include "core/instance_services.h"

namespace tb::win32 {

// The system's named mutexes and top-level windows. The file-work lock is a
// second named mutex that each copy waits for.
class Win32InstanceServices : public InstanceServices {
 public:
  CreatedMutex CreateNamedMutex(const std::string& name) override;
  void CloseMutex(Handle mutex) override;

  Handle FindTopLevelWindow(const std::string& title) override;
  void SetWindowTitle(Handle window, const std::string& title) override;
  bool IsMinimized(Handle window) override;
  void RestoreWindow(Handle window) override;
  void BringWindowToTop(Handle window) override;

  std::unique_ptr<HeldLock> WaitForFileWork(const std::function<void()>& waiting) override;
};

}  // namespace tb::win32
