#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace tb::testing {

// Runs check in a child process that, when this one is root, gives up its
// rights first (root passes every permission check). True when check did.
inline bool PassesUnprivileged(const std::function<bool()>& check) {
  const pid_t child = ::fork();
  if (child == 0) {
    const uid_t nobody = 65534;
    if (::geteuid() == 0 && (::setgid(nobody) != 0 || ::setuid(nobody) != 0)) ::_exit(2);
    ::_exit(check() ? 0 : 1);
  }
  int status = 0;
  return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) &&
         WEXITSTATUS(status) == 0;
}

}  // namespace tb::testing
