#pragma once

#include <sys/types.h>

#include <map>
#include <string>
#include <vector>

namespace tb::testing {

struct ChildOutcome {
  bool endedByItself = false;  // false: still running at the deadline, then killed
  int exitCode = -1;
  std::string out;
  std::string err;
};

// The environment of a program run kept apart from the user's and from
// other tests' runs: settings under root/config and the single-instance lock
// under root/runtime (created), so that a copy another test starts at the
// same moment never makes this one a second copy.
std::map<std::string, std::string> OwnSettingsAndInstance(const std::string& root);

// Runs program with arguments in directory, stdin from /dev/null. The
// environment is this process's, without the variables named in unset and
// with those in set. A child still running after hangLimitSeconds is
// killed: the limit only tells a hang from a normal end.
ChildOutcome RunChild(const std::string& program, const std::vector<std::string>& arguments,
                      const std::string& directory, const std::vector<std::string>& unset,
                      const std::map<std::string, std::string>& set, int hangLimitSeconds);

// A child left running while the test goes on, its output discarded; killed
// when destroyed if it has not ended.
class RunningChild {
 public:
  RunningChild(const std::string& program, const std::vector<std::string>& arguments,
               const std::string& directory, const std::vector<std::string>& unset,
               const std::map<std::string, std::string>& set);
  ~RunningChild();
  RunningChild(const RunningChild&) = delete;
  RunningChild& operator=(const RunningChild&) = delete;

  // Waits for the end; a child still running after hangLimitSeconds is
  // killed (endedByItself false).
  ChildOutcome Wait(int hangLimitSeconds);

 private:
  pid_t pid_ = -1;
};

}  // namespace tb::testing
