#include "platform/posix/posix_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <functional>

#include "core/io_error.h"
#include "core/path_escape.h"
#include "core/windows1252.h"
#include "platform/posix/posix_file_errors.h"
#include "platform/posix/posix_runtime_folder.h"

namespace tb::posix {
namespace {

constexpr InstanceServices::Handle kOwnWindow = 1;
constexpr InstanceServices::Handle kFirstCopyWindow = 2;

std::string RuntimePath(const std::string& base, const std::string& extension) {
  return RuntimeFolder() + "/" + base + extension;
}

// A long program name does not fit a file name or a socket address; its
// hash does.
constexpr std::size_t kMaxFileNameLength = 255;

std::string HashedName(const std::string& name) {
  return "tb-rename-" + std::to_string(std::hash<std::string>{}(name));
}

// The folder is ours alone; a link there is still not followed.
int OpenLockFile(const std::string& path) {
  return open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
}

bool SocketAddress(const std::string& path, sockaddr_un& address) {
  address = {};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return true;
}

int FileDescriptorOf(InstanceServices::Handle handle) {
  return static_cast<int>(handle - 1);
}

InstanceServices::Handle HandleOf(int fd) {
  return static_cast<InstanceServices::Handle>(fd) + 1;
}

class FlockHeld : public InstanceServices::HeldLock {
 public:
  explicit FlockHeld(int fd) : fd_(fd) {}
  ~FlockHeld() override {
    if (fd_ >= 0) close(fd_);
  }
  FlockHeld(const FlockHeld&) = delete;
  FlockHeld& operator=(const FlockHeld&) = delete;
  int Fd() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

std::string InstanceLockPath(const std::string& name) {
  const std::string path = RuntimePath(Utf8FromWindows1252(name), ".lock");
  if (path.size() - path.rfind('/') - 1 <= kMaxFileNameLength) return path;
  return RuntimePath(HashedName(name), ".lock");
}

std::string InstanceSocketPath(const std::string& name) {
  const std::string path = RuntimePath(Utf8FromWindows1252(name), ".sock");
  if (path.size() < sizeof(sockaddr_un::sun_path)) return path;
  return RuntimePath(HashedName(name), ".sock");
}

PosixInstanceServices::PosixInstanceServices(std::string applicationTitle)
    : own_title_(applicationTitle), first_copy_title_(std::move(applicationTitle)) {}

PosixInstanceServices::~PosixInstanceServices() {
  StopListening();
}

// Without a private folder the mutex cannot be created, and this copy counts
// as the first; its file work still waits for the others' (WaitForFileWork).
InstanceServices::CreatedMutex PosixInstanceServices::CreateNamedMutex(const std::string& name) {
  std::string lockPath;
  std::string socketPath;
  try {
    lockPath = InstanceLockPath(name);
    socketPath = InstanceSocketPath(name);
  } catch (const IoError&) {
    return {};
  }
  const int fd = OpenLockFile(lockPath);
  if (fd < 0) return {};
  if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
    Listen(socketPath);
    return {HandleOf(fd), false};
  }
  if (errno == EWOULDBLOCK) {
    first_copy_socket_ = socketPath;
    return {HandleOf(fd), true};
  }
  close(fd);
  return {};
}

void PosixInstanceServices::CloseMutex(Handle mutex) {
  // The socket goes while the lock is still held, so that it never belongs
  // to a later first copy.
  StopListening();
  close(FileDescriptorOf(mutex));
}

InstanceServices::Handle PosixInstanceServices::FindTopLevelWindow(const std::string& title) {
  // This copy's window is the newest, so it comes first.
  if (own_title_ == title) return kOwnWindow;
  if (!first_copy_socket_.empty() && first_copy_title_ == title) return kFirstCopyWindow;
  return 0;
}

void PosixInstanceServices::SetWindowTitle(Handle window, const std::string& title) {
  if (window == kOwnWindow) own_title_ = title;
  if (window == kFirstCopyWindow) first_copy_title_ = title;
}

bool PosixInstanceServices::IsMinimized(Handle) {
  return false;
}

void PosixInstanceServices::RestoreWindow(Handle window) {
  if (window == kFirstCopyWindow) AskFirstCopyToComeForward();
}

void PosixInstanceServices::BringWindowToTop(Handle window) {
  if (window == kFirstCopyWindow) AskFirstCopyToComeForward();
}

std::unique_ptr<InstanceServices::HeldLock> PosixInstanceServices::WaitForFileWork(
    const std::function<void()>& waiting) {
  const std::string path = RuntimePath("tB-rename-file-work", ".lock");
  const std::string what = "cannot take the lock " + CoreTextOfUtf8(path) +
                           " that keeps copies of tB-rename apart, so nothing is changed";
  auto held = std::make_unique<FlockHeld>(OpenLockFile(path));
  if (held->Fd() < 0) ThrowIoError(errno, what);
  // flock cannot wait for a while only: look again and again for a second,
  // then say why nothing happens and wait for good.
  constexpr int kLooks = 20;
  constexpr timespec kPause = {0, 50'000'000};
  for (int look = 0; flock(held->Fd(), LOCK_EX | LOCK_NB) != 0; ++look) {
    if (errno != EWOULDBLOCK && errno != EINTR) ThrowIoError(errno, what);
    if (look < kLooks) {
      nanosleep(&kPause, nullptr);
      continue;
    }
    if (waiting) waiting();
    while (flock(held->Fd(), LOCK_EX) != 0) {
      if (errno != EINTR) ThrowIoError(errno, what);
    }
    break;
  }
  return held;
}

bool PosixInstanceServices::TakeActivationRequests() {
  bool asked = false;
  int connection;
  while ((connection = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC)) >= 0) {
    close(connection);
    asked = true;
  }
  return asked;
}

void PosixInstanceServices::Listen(const std::string& socketPath) {
  sockaddr_un address;
  if (!SocketAddress(socketPath, address)) return;
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return;
  // Left behind by a copy that crashed: this copy holds the lock now.
  unlink(socketPath.c_str());
  if (bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      listen(fd, 8) != 0) {
    close(fd);
    return;
  }
  listener_ = fd;
  socket_path_ = socketPath;
}

void PosixInstanceServices::StopListening() {
  if (listener_ < 0) return;
  unlink(socket_path_.c_str());
  close(listener_);
  listener_ = -1;
}

// A connection is the whole request: nothing is sent, so the first copy,
// busy with its own batch, never keeps this one waiting.
void PosixInstanceServices::AskFirstCopyToComeForward() const {
  sockaddr_un address;
  if (!SocketAddress(first_copy_socket_, address)) return;
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return;
  connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
  close(fd);
}

}  // namespace tb::posix
