/*
 * Backs LoneInstanceServices with one object that meets nobody: every call does nothing or answers
 * as if no other copy ran, with mutex handle 0, no windows and no lock.
 */
#include "core/instance_services.h"

namespace tb {
namespace {

class LoneInstance : public InstanceServices {
 public:
  CreatedMutex CreateNamedMutex(const std::string&) override { return {}; }
  void CloseMutex(Handle) override {}
  Handle FindTopLevelWindow(const std::string&) override { return 0; }
  void SetWindowTitle(Handle, const std::string&) override {}
  bool IsMinimized(Handle) override { return false; }
  void RestoreWindow(Handle) override {}
  void BringWindowToTop(Handle) override {}
  std::unique_ptr<HeldLock> WaitForFileWork(const std::function<void()>&) override {
    return nullptr;
  }
};

}  // namespace

InstanceServices& LoneInstanceServices() {
  // Made on first use and shared by every caller in the process.
  static LoneInstance lone;
  return lone;
}

}  // namespace tb
