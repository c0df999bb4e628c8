#pragma once

#include <string>

// Replacing a file so that a crash at any moment leaves either the old or the
// new contents, and serializing writers of other processes. Failures raise
// std::runtime_error naming the path and the system's reason.
namespace tb::posix {

// Writes bytes to the temporary file beside target and flushes it to disk;
// returns its path. Callers hold the target's lock: the name is fixed, so a
// temporary file left by a crash is simply overwritten.
std::string WriteSyncedTemporary(const std::string& target, const std::string& bytes);

// Renames the temporary file over target and flushes the folder.
void CommitTemporary(const std::string& temporary, const std::string& target);

void ReplaceFileAtomically(const std::string& target, const std::string& bytes);

// An exclusive lock between processes on a file of its own, which is never
// replaced, held for the object's lifetime.
class ProcessLock {
 public:
  explicit ProcessLock(const std::string& lock_path);
  ~ProcessLock();
  ProcessLock(const ProcessLock&) = delete;
  ProcessLock& operator=(const ProcessLock&) = delete;

 private:
  int fd_;
};

}  // namespace tb::posix
