#pragma once

#include <optional>
#include <string>

namespace tb::posix {

// Where a client of the X display named by DISPLAY connects.
struct XDisplayEndpoint {
  std::string tcpHost;     // set: TCP port 6000 + number on this host
  std::string socketPath;  // otherwise: this local socket, abstract or on disk
  int number = 0;
};

// DISPLAY as "[host]:N[.S]": no host or "unix" is local
// (/tmp/.X11-unix/XN); in a value starting with '/', the text up to N is the
// socket's path ("/path/to/socket:N"). Nothing when the value is malformed.
std::optional<XDisplayEndpoint> ParseXDisplay(const std::string& display);

// Whether an X server answers on DISPLAY: its socket accepts a connection
// (a remote one within about a second) and the server replies to the
// connection setup within a few seconds. A stale DISPLAY, such as one left
// from an ended SSH session or a closed virtual display, is unreachable, and
// so is a listener that never answers.
bool XDisplayReachable(const std::string& display);

// Whether a Wayland compositor answers a first request on WAYLAND_DISPLAY, an
// absolute path or a name in the runtime directory ($XDG_RUNTIME_DIR),
// within a few seconds.
bool WaylandDisplayReachable(const std::string& waylandDisplay, const std::string& runtimeDir);

}  // namespace tb::posix
