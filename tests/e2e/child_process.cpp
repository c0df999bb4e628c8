/*
 * Starts the program under test as a child process with an edited environment, either reading its
 * stdout and stderr to the end (RunChild) or leaving it running with output discarded
 * (RunningChild). Both build argv and envp as owned strings and null-ended pointer arrays before
 * fork, so the child only redirects, changes directory and calls execve. A child past its deadline
 * gets SIGKILL and is reaped; exit code 126 means chdir failed, 127 that execve failed.
 */
#include "child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

extern char** environ;

namespace tb::testing {

namespace {

// Keeps each entry whose name, the text before the first '=', is neither in unset nor a key of
// set, then appends set's pairs; HOME=/x with set {HOME: /y} ends as one HOME=/y at the end.
std::vector<std::string> ChildEnvironment(const std::vector<std::string>& unset,
                                          const std::map<std::string, std::string>& set) {
  std::vector<std::string> result;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text = *entry;
    const std::string name = text.substr(0, text.find('='));
    bool dropped = set.count(name) > 0;
    for (const std::string& variable : unset) dropped = dropped || variable == name;
    if (!dropped) result.push_back(text);
  }
  for (const auto& [name, value] : set) result.push_back(name + "=" + value);
  return result;
}

// The pointers point into texts' buffers, so texts must outlive them unchanged; the trailing
// nullptr ends the array as execve requires.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

std::map<std::string, std::string> OwnSettingsAndInstance(const std::string& root) {
  const std::filesystem::path runtime = std::filesystem::path(root) / "runtime";
  std::filesystem::create_directories(runtime);
  // The runtime folder is made owner-only (mode 0700) after it is created.
  std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
  return {{"XDG_CONFIG_HOME", (std::filesystem::path(root) / "config").string()},
          {"XDG_RUNTIME_DIR", runtime.string()}};
}

ChildOutcome RunChild(const std::string& program, const std::vector<std::string>& arguments,
                      const std::string& directory, const std::vector<std::string>& unset,
                      const std::map<std::string, std::string>& set, int hangLimitSeconds) {
  std::vector<std::string> argv = {program};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  std::vector<std::string> envp = ChildEnvironment(unset, set);
  std::vector<char*> argvPointers = Pointers(argv);
  std::vector<char*> envpPointers = Pointers(envp);

  int out[2];
  int err[2];
  // A failed pipe gives the default outcome: endedByItself false, exitCode -1.
  if (pipe(out) != 0 || pipe(err) != 0) return {};
  const pid_t child = fork();
  if (child == 0) {
    // With stdin on /dev/null, a child that reads input sees end of file instead of waiting.
    const int input = open("/dev/null", O_RDONLY);
    dup2(input, STDIN_FILENO);
    dup2(out[1], STDOUT_FILENO);
    dup2(err[1], STDERR_FILENO);
    close(out[0]);
    close(err[0]);
    if (chdir(directory.c_str()) != 0) _exit(126);
    execve(program.c_str(), argvPointers.data(), envpPointers.data());
    _exit(127);
  }
  // Without closing the parent's write ends, read would never return 0 and the loop below would
  // not end.
  close(out[1]);
  close(err[1]);

  ChildOutcome outcome;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(hangLimitSeconds);
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  std::string* sinks[2] = {&outcome.out, &outcome.err};
  int open_pipes = 2;
  bool killed = false;
  // Both pipes are drained together so a child filling one never blocks; after the deadline the
  // child is killed once and polling goes on in one-second steps until both pipes close.
  while (open_pipes > 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0 && !killed) {
      kill(child, SIGKILL);
      killed = true;
    }
    poll(fds, 2, killed ? 1000 : static_cast<int>(left.count()));
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buffer[4096];
      const ssize_t count = read(fds[i].fd, buffer, sizeof buffer);
      if (count > 0) {
        sinks[i]->append(buffer, static_cast<std::size_t>(count));
      } else {
        close(fds[i].fd);
        fds[i].fd = -1;
        --open_pipes;
      }
    }
  }
  int status = 0;
  waitpid(child, &status, 0);
  // Once SIGKILL was sent, the run counts as a hang even if the child ended just then.
  outcome.endedByItself = !killed;
  // A child ended by a signal reports -1.
  outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return outcome;
}

RunningChild::RunningChild(const std::string& program, const std::vector<std::string>& arguments,
                           const std::string& directory, const std::vector<std::string>& unset,
                           const std::map<std::string, std::string>& set) {
  std::vector<std::string> argv = {program};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  std::vector<std::string> envp = ChildEnvironment(unset, set);
  std::vector<char*> argvPointers = Pointers(argv);
  std::vector<char*> envpPointers = Pointers(envp);
  pid_ = fork();
  if (pid_ == 0) {
    // Opened read-write so the one descriptor serves as stdin, stdout and stderr.
    const int nothing = open("/dev/null", O_RDWR);
    dup2(nothing, STDIN_FILENO);
    dup2(nothing, STDOUT_FILENO);
    dup2(nothing, STDERR_FILENO);
    if (chdir(directory.c_str()) != 0) _exit(126);
    execve(program.c_str(), argvPointers.data(), envpPointers.data());
    _exit(127);
  }
}

RunningChild::~RunningChild() {
  // pid_ is -1 when fork failed or Wait has already reaped the child.
  if (pid_ <= 0) return;
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
}

ChildOutcome RunningChild::Wait(int hangLimitSeconds) {
  ChildOutcome outcome;
  if (pid_ <= 0) return outcome;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(hangLimitSeconds);
  int status = 0;
  // WNOHANG returns 0 while the child runs, so its end is checked every 50 ms.
  while (waitpid(pid_, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() >= deadline) {
      kill(pid_, SIGKILL);
      waitpid(pid_, &status, 0);
      // Cleared so the destructor never signals a pid that is already reaped.
      pid_ = -1;
      return outcome;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  pid_ = -1;
  outcome.endedByItself = true;
  outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return outcome;
}

}  // namespace tb::testing
