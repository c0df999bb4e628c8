#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace tb {

// How copies of the program meet: a system-wide named mutex that tells a
// later copy that an earlier one runs, the top-level windows by which it
// finds and activates the earlier copy's window, and a system-wide lock that
// makes the file work of copies run one after another.
class InstanceServices {
 public:
  // A mutex or a window; 0 names none.
  using Handle = std::uintptr_t;

  struct CreatedMutex {
    Handle handle = 0;  // 0 when the mutex could not be created
    bool alreadyExisted = false;
  };

  // Held until destroyed.
  class HeldLock {
   public:
    virtual ~HeldLock() = default;
  };

  virtual ~InstanceServices() = default;

  // Creates the mutex, initially owned by this process.
  virtual CreatedMutex CreateNamedMutex(const std::string& name) = 0;
  virtual void CloseMutex(Handle mutex) = 0;

  // The first top-level window titled title, of any class; 0 when none.
  virtual Handle FindTopLevelWindow(const std::string& title) = 0;
  virtual void SetWindowTitle(Handle window, const std::string& title) = 0;
  virtual bool IsMinimized(Handle window) = 0;
  virtual void RestoreWindow(Handle window) = 0;
  virtual void BringWindowToTop(Handle window) = 0;

  // Waits until no other copy does its file work (search, renames, passes)
  // and holds that lock until the result is destroyed. When the wait lasts
  // longer than a second, waiting is called once, so that the user learns
  // why nothing happens. A lock that cannot be had safely raises
  // std::runtime_error saying why: the work never runs unguarded. Null only
  // where no other copy can exist.
  virtual std::unique_ptr<HeldLock> WaitForFileWork(const std::function<void()>& waiting) = 0;
};

// What a batch, preview or undo says when it waits for another copy.
inline constexpr char kWaitingForFileWork[] = "Waiting for another tB-rename batch to end\x85";

// A copy that never meets another: its mutex is always new, it sees no
// windows and its file work never waits. For runs inside one process (tests,
// benchmarks).
InstanceServices& LoneInstanceServices();

}  // namespace tb
