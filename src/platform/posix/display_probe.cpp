#include "platform/posix/display_probe.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstddef>
#include <cstdint>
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

// A server whose socket accepts but which never answers (a hung server, a
// port taken by something else) must not hold the program up either.
constexpr int kAnswerTimeoutMs = 2000;

// What a live server does with a fresh connection: answer a first request.
using Greeting = bool (*)(int fd);

bool AnswersWithin(int fd, const void* request, std::size_t size) {
  if (send(fd, request, size, MSG_NOSIGNAL) != static_cast<ssize_t>(size)) return false;
  pollfd waiting = {fd, POLLIN, 0};
  char first = 0;
  return poll(&waiting, 1, kAnswerTimeoutMs) == 1 && recv(fd, &first, 1, 0) == 1;
}

// The connection setup without authorization: any reply (success, failure
// or a demand for authorization) comes from a live server.
bool XServerAnswers(int fd) {
  const unsigned char setup[12] = {'l', 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  return AnswersWithin(fd, setup, sizeof setup);
}

// wl_display.sync (object 1, request 0, a new callback 2), in the host's
// byte order as the protocol wants; a compositor answers with the callback.
bool CompositorAnswers(int fd) {
  const std::uint32_t sync[3] = {1, 12u << 16, 2};
  return AnswersWithin(fd, sync, sizeof sync);
}

// Non-blocking connect and a bounded wait: a host that drops the packets
// must not hold the program up for the system's minutes-long timeout.
bool Connects(int family, const sockaddr* address, socklen_t length, Greeting greeting) {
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
  const bool answers = connected && greeting(fd);
  close(fd);
  return answers;
}

// An abstract name lives outside the file system (its first byte is NUL),
// so a display still answers when /tmp was cleaned or is private.
bool UnixSocketAnswers(const std::string& path, bool abstract, Greeting greeting) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::size_t start = abstract ? 1 : 0;
  if (path.empty() || start + path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path + start, path.data(), path.size());
  const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + start + path.size());
  return Connects(AF_UNIX, reinterpret_cast<const sockaddr*>(&address), length, greeting);
}

bool TcpPortAnswers(const std::string& host, int port) {
  addrinfo hints{};
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) return false;
  bool answers = false;
  for (const addrinfo* candidate = found; candidate != nullptr && !answers;
       candidate = candidate->ai_next) {
    answers =
        Connects(candidate->ai_family, candidate->ai_addr, candidate->ai_addrlen, XServerAnswers);
  }
  freeaddrinfo(found);
  return answers;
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
  if (!path.empty() && (UnixSocketAnswers(path, true, XServerAnswers) ||
                        UnixSocketAnswers(path, false, XServerAnswers))) {
    return true;
  }
  return !endpoint->tcpHost.empty() &&
         TcpPortAnswers(endpoint->tcpHost, kFirstXPort + endpoint->number);
}

bool WaylandDisplayReachable(const std::string& waylandDisplay, const std::string& runtimeDir) {
  if (waylandDisplay.empty()) return false;
  if (waylandDisplay.front() == '/') {
    return UnixSocketAnswers(waylandDisplay, false, CompositorAnswers);
  }
  return !runtimeDir.empty() &&
         UnixSocketAnswers(runtimeDir + "/" + waylandDisplay, false, CompositorAnswers);
}

}  // namespace tb::posix
