/*
 * Checks the display probes against live sockets: ParseXDisplay's mapping of display names to a
 * TCP host, socket path and number, and XDisplayReachable and WaylandDisplayReachable against test
 * servers. Server listens on a Unix or loopback address. Unless it is silent, a thread answers
 * each connection's first request with one byte. Stopping it closes the socket, so the same
 * address then answers nothing. The X tests derive a display number from the server's port by
 * subtracting 6000, the X11 base port, so that a probe over TCP lands on that server.
 */
#include "platform/posix/display_probe.h"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstring>
#include <future>
#include <memory>
#include <thread>
#include <vector>

#include "scratch_folder.h"

namespace tb::posix {
namespace {

// A listening socket standing in for a display server, answering each
// connection's first request with a byte unless silent; once stopped, its
// address is what a stale display leaves behind.
class Server {
 public:
  Server(int family, const sockaddr* address, socklen_t length, bool silent)
      : fd_(socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    // A failed bind or listen closes the socket at once, so Listening() reports false and no
    // answering thread is started.
    if (fd_ >= 0 && (bind(fd_, address, length) != 0 || listen(fd_, 4) != 0)) Stop();
    if (fd_ >= 0 && !silent) answering_ = std::thread([this] { Answer(); });
  }
  ~Server() { Stop(); }
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  bool Listening() const { return fd_ >= 0; }
  int Port() const {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    // Only meaningful for an AF_INET server: the zeroed sin_port given to bind let the system pick
    // this port.
    getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
    return ntohs(address.sin_port);
  }
  void Stop() {
    // The flag is set and the thread joined before the socket is closed, so Answer never polls or
    // accepts on a descriptor that is already closed or reused.
    stopping_ = true;
    if (answering_.joinable()) answering_.join();
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }

 private:
  void Answer() {
    while (!stopping_) {
      pollfd waiting = {fd_, POLLIN, 0};
      // The 20 ms poll timeout bounds how long Stop waits for the loop to notice stopping_.
      if (poll(&waiting, 1, 20) != 1) continue;
      const int client = accept(fd_, nullptr, nullptr);
      if (client < 0) continue;
      char request[64];
      // Only a client that sends something gets the byte. MSG_NOSIGNAL keeps a client that already
      // hung up from raising SIGPIPE here.
      if (recv(client, request, sizeof request, 0) > 0) send(client, "\1", 1, MSG_NOSIGNAL);
      close(client);
    }
  }

  int fd_;
  std::atomic<bool> stopping_ = false;
  std::thread answering_;
};

std::unique_ptr<Server> UnixServer(const std::string& path, bool abstract, bool silent = false) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // An abstract name leaves sun_path[0] as the zero from value-initialisation and starts at byte
  // 1.
  const std::size_t start = abstract ? 1 : 0;
  std::memcpy(address.sun_path + start, path.data(), path.size());
  // The length covers only the bytes in use, since an abstract name has no terminator. For
  // example, a 20-byte abstract path gives offsetof(sun_path) + 1 + 20.
  const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + start + path.size());
  return std::make_unique<Server>(AF_UNIX, reinterpret_cast<const sockaddr*>(&address), length,
                                  silent);
}

// On a port the system picks, so no fixed port can clash with a real server.
std::unique_ptr<Server> LoopbackServer(bool silent = false) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return std::make_unique<Server>(AF_INET, reinterpret_cast<const sockaddr*>(&address),
                                  sizeof address, silent);
}

// A local display number whose abstract socket nobody holds, held by the
// returned server.
std::unique_ptr<Server> AbstractXServer(int* number) {
  // A number whose abstract name is already taken fails to bind, so Listening() is false and the
  // next number is tried. The first number that binds is handed back through number.
  for (*number = 54321;; ++*number) {
    auto server = UnixServer("/tmp/.X11-unix/X" + std::to_string(*number), true);
    if (server->Listening()) return server;
  }
}

TEST(DisplayProbeTest, DisplayNamesGiveWhereTheServerListens) {
  struct Case {
    std::string display;
    std::optional<XDisplayEndpoint> endpoint;
  };
  const std::vector<Case> cases = {
      {":0", XDisplayEndpoint{"localhost", "/tmp/.X11-unix/X0", 0}},
      {":12.3", XDisplayEndpoint{"localhost", "/tmp/.X11-unix/X12", 12}},
      {"unix:1", XDisplayEndpoint{"", "/tmp/.X11-unix/X1", 1}},
      {"localhost:10.0", XDisplayEndpoint{"localhost", "", 10}},
      {"build-host.example:2", XDisplayEndpoint{"build-host.example", "", 2}},
      {"::1:3", XDisplayEndpoint{"::1", "", 3}},
      {"/tmp/launch-x/org.display:0", XDisplayEndpoint{"", "/tmp/launch-x/org.display:0", 0}},
      {"/tmp/launch-x/org.display:0.1", XDisplayEndpoint{"", "/tmp/launch-x/org.display:0", 0}},
      {":70000", XDisplayEndpoint{"", "/tmp/.X11-unix/X70000", 70000}},  // beyond any TCP port
      {"far:70000", std::nullopt},
      {"", std::nullopt},
      {"0", std::nullopt},
      {":", std::nullopt},
      {":x", std::nullopt},
      {":-1", std::nullopt},
      {":0.", std::nullopt},
      {":0.x", std::nullopt},
      {"host:", std::nullopt},
      {":99999999999", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.display);
    const std::optional<XDisplayEndpoint> endpoint = ParseXDisplay(c.display);
    // Presence is asserted first, so the field checks below never dereference an empty optional.
    ASSERT_EQ(endpoint.has_value(), c.endpoint.has_value());
    if (!endpoint) continue;
    EXPECT_EQ(endpoint->tcpHost, c.endpoint->tcpHost);
    EXPECT_EQ(endpoint->socketPath, c.endpoint->socketPath);
    EXPECT_EQ(endpoint->number, c.endpoint->number);
  }
}

TEST(DisplayProbeTest, XDisplayIsReachableOnlyWhileItsServerAnswers) {
  testing::ScratchFolder scratch;
  struct Case {
    std::string display;
    std::unique_ptr<Server> server;
  };
  std::vector<Case> cases;
  int number = 0;
  auto abstract = AbstractXServer(&number);
  cases.push_back({"unix:" + std::to_string(number), std::move(abstract)});
  const std::string socketFile = scratch / "org.display:0";
  // The ".0" screen suffix is dropped, leaving the socket file's own path, as the parse cases
  // show.
  cases.push_back({socketFile + ".0", UnixServer(socketFile, false)});
  auto remote = LoopbackServer();
  // X display N is reached over TCP at port 6000 + N, so subtracting 6000 from the picked port
  // gives a display number the probe dials on this server.
  const std::string remoteNumber = std::to_string(remote->Port() - 6000);
  cases.push_back({"127.0.0.1:" + remoteNumber, std::move(remote)});
  auto localTcp = LoopbackServer();  // a local display without a socket is tried over TCP
  const std::string localTcpNumber = std::to_string(localTcp->Port() - 6000);
  cases.push_back({":" + localTcpNumber, std::move(localTcp)});

  for (Case& c : cases) {
    SCOPED_TRACE(c.display);
    ASSERT_TRUE(c.server->Listening());
    EXPECT_TRUE(XDisplayReachable(c.display));
    // Stopping closes the listener, so the same display name must now read as unreachable.
    c.server->Stop();
    EXPECT_FALSE(XDisplayReachable(c.display));
  }
}

// A listener that accepts but never answers (a hung server, a port taken by
// something else) would hang a client waiting for the connection setup.
TEST(DisplayProbeTest, AListenerThatNeverAnswersIsNoDisplay) {
  testing::ScratchFolder scratch;
  const std::string socketFile = scratch / "silent:0";
  const auto silentX = UnixServer(socketFile, false, true);
  const auto silentTcp = LoopbackServer(true);
  const auto silentCompositor = UnixServer(scratch / "wayland-0", false, true);
  ASSERT_TRUE(silentX->Listening() && silentTcp->Listening() && silentCompositor->Listening());
  // Each probe waits out its own limit: the three wait side by side.
  auto unixX = std::async(std::launch::async, [&] { return XDisplayReachable(socketFile); });
  auto tcpX = std::async(std::launch::async, [&] {
    return XDisplayReachable("127.0.0.1:" + std::to_string(silentTcp->Port() - 6000));
  });
  auto wayland = std::async(std::launch::async,
                            [&] { return WaylandDisplayReachable("wayland-0", scratch.Root()); });
  // Each get() waits for its probe, so the test ends only once all three probes have given up on
  // their silent listeners.
  EXPECT_FALSE(unixX.get());
  EXPECT_FALSE(tcpX.get());
  EXPECT_FALSE(wayland.get());
}

TEST(DisplayProbeTest, WaylandDisplayIsReachableOnlyWhileItsCompositorAnswers) {
  testing::ScratchFolder scratch;
  auto compositor = UnixServer(scratch / "wayland-1", false);
  ASSERT_TRUE(compositor->Listening());
  // A bare name is looked up in the folder passed as the second argument.
  EXPECT_TRUE(WaylandDisplayReachable("wayland-1", scratch.Root()));
  // An absolute path is used as it stands, with no folder needed. Without a folder, the bare name
  // on the next line finds nothing.
  EXPECT_TRUE(WaylandDisplayReachable(scratch / "wayland-1", ""));
  EXPECT_FALSE(WaylandDisplayReachable("wayland-1", ""));
  EXPECT_FALSE(WaylandDisplayReachable("wayland-2", scratch.Root()));
  EXPECT_FALSE(WaylandDisplayReachable("", scratch.Root()));
  compositor->Stop();
  EXPECT_FALSE(WaylandDisplayReachable("wayland-1", scratch.Root()));
}

}  // namespace
}  // namespace tb::posix
