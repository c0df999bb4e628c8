#pragma once

#include <functional>
#include <string>

#include "core/instance_services.h"

namespace tb {

// The title a program has before it sets its own: the executable's file name
// without folder and without everything from its first "." on, the first
// character as it is and the rest in lower case, at most 255 characters.
// Copies detect each other by it, so it must not depend on how the
// executable was spelled when started.
std::string DefaultApplicationTitle(const std::string& executablePath);

// Whether another copy of the program ran when this one started. Created once
// per process at start-up, before the program sets its title.
class TPreviousInstance {
 public:
  explicit TPreviousInstance(InstanceServices& services) : services_(services) {}
  ~TPreviousInstance();
  TPreviousInstance(const TPreviousInstance&) = delete;
  TPreviousInstance& operator=(const TPreviousInstance&) = delete;

  // Creates the mutex named title, owned; when it existed already another
  // copy holds it and the handle is closed at once, otherwise this copy
  // keeps it until it ends. A mutex that cannot be created counts as new.
  void DetectPrevious(const std::string& title);

  InstanceServices& Services() const { return services_; }

  InstanceServices::Handle MutexHandle = 0;
  bool PreviousExists = false;

 private:
  InstanceServices& services_;
};

// Never detected anything: for runs inside one process.
const TPreviousInstance& LonePreviousInstance();

// Placed on the main window: when another copy runs, brings that copy's
// window forward and asks this copy to end. The request takes effect once
// the message loop runs, so this copy still completes its start-up.
class TJustOne32 {
 public:
  TJustOne32(const TPreviousInstance& previous, const std::string& applicationTitle,
             const std::function<void()>& terminate);
};

}  // namespace tb
