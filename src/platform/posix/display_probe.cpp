#include "platform/posix/display_probe.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstddef>
#include <cstring>
#include <string_view>

namespace tb::posix {
namespace {

constexpr int kFirstXPort = 6000;
constexpr int kLastPort = 65535;
// Long enough for a live remote server, short enough that a dead one only
// delays the start a little.
constexpr int kConnectTimeoutMs = 1000;

std::optional<int> Digits(std::string_view text) {
  int value = 0;
  const char* end = text.data() + text.size();
  if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || stop != end) return std::nullopt;
  return value;
}

// Non-blocking connect and a bounded wait: a host that drops the packets
// must not hold the program up for the system's minutes-long timeout.
bool Connects(int family, const sockaddr* address, socklen_t length) {
  const int fd = socket(family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  bool connected = connect(fd, address, length) == 0;
  if (!connected && errno == EINPROGRESS) {
    pollfd waiting = {fd, POLLOUT, 0};
    int error = 0;
    socklen_t errorLength = sizeof error;
    connected = poll(&waiting, 1, kConnectTimeoutMs) == 1 &&
                getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &errorLength) == 0 && error == 0;
  }
  close(fd);
  return connected;
}

// An abstract name lives outside the file system (its first byte is NUL),
// so a display still answers when /tmp was cleaned or is private.
bool UnixSocketAccepts(const std::string& path, bool abstract) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::size_t start = abstract ? 1 : 0;
  if (path.empty() || start + path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path + start, path.data(), path.size());
  const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + start + path.size());
  return Connects(AF_UNIX, reinterpret_cast<const sockaddr*>(&address), length);
}

bool TcpPortAccepts(const std::string& host, int port) {
  addrinfo hints{};
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) return false;
  bool accepts = false;
  for (const addrinfo* candidate = found; candidate != nullptr && !accepts;
       candidate = candidate->ai_next) {
    accepts = Connects(candidate->ai_family, candidate->ai_addr, candidate->ai_addrlen);
  }
  freeaddrinfo(found);
  return accepts;
}

}  // namespace

std::optional<XDisplayEndpoint> ParseXDisplay(const std::string& display) {
  const std::size_t colon = display.rfind(':');
  if (colon == std::string::npos) return std::nullopt;
  const std::string host = display.substr(0, colon);
  const std::string_view numbers = std::string_view(display).substr(colon + 1);
  const std::size_t dot = numbers.find('.');
  const std::optional<int> number = Digits(numbers.substr(0, dot));
  if (!number || (dot != std::string_view::npos && !Digits(numbers.substr(dot + 1)))) {
    return std::nullopt;
  }

  XDisplayEndpoint endpoint;
  endpoint.number = *number;
  const bool portFits = *number <= kLastPort - kFirstXPort;
  if (!host.empty() && host.front() == '/') {
    endpoint.socketPath = display.substr(0, colon + 1 + numbers.substr(0, dot).size());
  } else if (host.empty() || host == "unix") {
    endpoint.socketPath = "/tmp/.X11-unix/X" + std::to_string(*number);
    // Clients fall back to the local TCP port when no socket answers.
    if (host.empty() && portFits) endpoint.tcpHost = "localhost";
  } else if (portFits) {
    endpoint.tcpHost = host;
  } else {
    return std::nullopt;
  }
  return endpoint;
}

bool XDisplayReachable(const std::string& display) {
  const std::optional<XDisplayEndpoint> endpoint = ParseXDisplay(display);
  if (!endpoint) return false;
  const std::string& path = endpoint->socketPath;
  if (!path.empty() && (UnixSocketAccepts(path, true) || UnixSocketAccepts(path, false))) {
    return true;
  }
  return !endpoint->tcpHost.empty() &&
         TcpPortAccepts(endpoint->tcpHost, kFirstXPort + endpoint->number);
}

bool WaylandDisplayReachable(const std::string& waylandDisplay, const std::string& runtimeDir) {
  if (waylandDisplay.empty()) return false;
  if (waylandDisplay.front() == '/') return UnixSocketAccepts(waylandDisplay, false);
  return !runtimeDir.empty() && UnixSocketAccepts(runtimeDir + "/" + waylandDisplay, false);
}

}  // namespace tb::posix
