#include "platform/posix/posix_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "core/windows1252.h"

namespace tb::posix {
namespace {

constexpr InstanceServices::Handle kOwnWindow = 1;
constexpr InstanceServices::Handle kFirstCopyWindow = 2;

// A per-user folder needs no user id in the names; the shared temp folder does.
struct RuntimeFolder {
  std::string folder;
  std::string suffix;
};

RuntimeFolder UserRuntimeFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime != nullptr && runtime[0] == '/') return {runtime, ""};
  const char* temp = std::getenv("TMPDIR");
  return {temp != nullptr && temp[0] == '/' ? temp : "/tmp", "-" + std::to_string(getuid())};
}

std::string RuntimePath(const std::string& base, const std::string& extension) {
  const RuntimeFolder runtime = UserRuntimeFolder();
  return runtime.folder + "/" + base + runtime.suffix + extension;
}

// A long program name does not fit a file name or a socket address; its
// hash does.
constexpr std::size_t kMaxFileNameLength = 255;

std::string HashedName(const std::string& name) {
  return "tb-rename-" + std::to_string(std::hash<std::string>{}(name));
}

// A link planted under the name in a shared temp folder is not followed.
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
  ~FlockHeld() override { close(fd_); }
  FlockHeld(const FlockHeld&) = delete;
  FlockHeld& operator=(const FlockHeld&) = delete;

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

InstanceServices::CreatedMutex PosixInstanceServices::CreateNamedMutex(const std::string& name) {
  const int fd = OpenLockFile(InstanceLockPath(name));
  if (fd < 0) return {};
  if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
    Listen(InstanceSocketPath(name));
    return {HandleOf(fd), false};
  }
  if (errno == EWOULDBLOCK) {
    first_copy_socket_ = InstanceSocketPath(name);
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

std::unique_ptr<InstanceServices::HeldLock> PosixInstanceServices::WaitForFileWork() {
  const int fd = OpenLockFile(RuntimePath("tB-rename-file-work", ".lock"));
  if (fd < 0) return nullptr;
  while (flock(fd, LOCK_EX) != 0) {
    if (errno != EINTR) {
      close(fd);
      return nullptr;
    }
  }
  return std::make_unique<FlockHeld>(fd);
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
