#pragma once

#include <string>

#include "core/instance_services.h"

namespace tb::posix {

// Copies of the program meet through files of the user's private runtime
// folder (RuntimeFolder in posix_runtime_folder.h):
// the named mutex is a lock file held with flock by the first copy, which
// also listens on a local socket beside it. The top-level windows are this
// copy's application window and the first copy's, both carrying the
// application title; activating the first copy's window sends it a request
// on the socket, and its front end restores and raises its window.
class PosixInstanceServices : public InstanceServices {
 public:
  // applicationTitle: the title the program gives its application window.
  explicit PosixInstanceServices(std::string applicationTitle);
  ~PosixInstanceServices() override;
  PosixInstanceServices(const PosixInstanceServices&) = delete;
  PosixInstanceServices& operator=(const PosixInstanceServices&) = delete;

  CreatedMutex CreateNamedMutex(const std::string& name) override;
  void CloseMutex(Handle mutex) override;

  Handle FindTopLevelWindow(const std::string& title) override;
  void SetWindowTitle(Handle window, const std::string& title) override;
  // The first copy's window counts as not minimized: it restores itself when
  // asked to come forward.
  bool IsMinimized(Handle window) override;
  void RestoreWindow(Handle window) override;
  void BringWindowToTop(Handle window) override;

  std::unique_ptr<HeldLock> WaitForFileWork(const std::function<void()>& waiting) override;

  // The first copy's listening socket, to watch for activation requests; -1
  // for a later copy or when the socket could not be set up.
  int ActivationSocket() const { return listener_; }
  // Takes every waiting request; true when at least one asked for activation.
  bool TakeActivationRequests();

 private:
  void Listen(const std::string& socketPath);
  void StopListening();
  void AskFirstCopyToComeForward() const;

  std::string own_title_;
  std::string first_copy_title_;
  std::string first_copy_socket_;  // empty unless another copy holds the mutex
  std::string socket_path_;        // this copy's, when it listens
  int listener_ = -1;
};

// The lock file and socket paths of a mutex name in the runtime folder;
// IoError when there is no such folder.
std::string InstanceLockPath(const std::string& name);
std::string InstanceSocketPath(const std::string& name);

}  // namespace tb::posix
