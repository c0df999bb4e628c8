/*
 * POSIX versions of the platform's command-line and terminal queries; the system's UTF-8 texts go
 * through CoreTextOfUtf8 to become the core's text.
 */
#include <limits.h>
#include <unistd.h>

#include "core/path_escape.h"
#include "platform/platform.h"

namespace tb {

std::vector<std::string> ProgramArguments(int argc, char* argv[]) {
  std::vector<std::string> arguments;
  // Starts at 1 to skip the program's name.
  for (int i = 1; i < argc; ++i) {
    arguments.push_back(CoreTextOfUtf8(argv[i]));
  }
  return arguments;
}

std::string ExecutablePath() {
  char path[PATH_MAX];
  // readlink does not NUL-terminate, so the returned length bounds the string; a failure gives "".
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path);
  if (length <= 0) return {};
  return CoreTextOfUtf8(std::string(path, static_cast<std::size_t>(length)));
}

bool StandardInputIsTerminal() {
  return isatty(STDIN_FILENO) == 1;
}

bool StandardOutputTakesColour() {
  // Any terminal counts as showing colour, and nothing is switched here.
  return isatty(STDOUT_FILENO) == 1;
}

}  // namespace tb
