#include <limits.h>
#include <unistd.h>

#include "core/windows1252.h"
#include "platform/platform.h"

namespace tb {

namespace {

// Each character outside ASCII becomes one "?" (continuation bytes dropped).
std::string AsciiWithQuestionMarks(const std::string& text) {
  std::string result;
  for (unsigned char c : text) {
    if (c < 0x80) {
      result += static_cast<char>(c);
    } else if ((c & 0xC0) != 0x80) {
      result += '?';
    }
  }
  return result;
}

}  // namespace

std::vector<std::string> ProgramArguments(int argc, char* argv[]) {
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) {
    std::string argument = argv[i];
    std::optional<std::string> converted = Windows1252FromUtf8(argument);
    arguments.push_back(converted ? *converted : AsciiWithQuestionMarks(argument));
  }
  return arguments;
}

std::string ExecutablePath() {
  char path[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path);
  if (length <= 0) return {};
  const std::string utf8(path, static_cast<std::size_t>(length));
  std::optional<std::string> converted = Windows1252FromUtf8(utf8);
  return converted ? *converted : AsciiWithQuestionMarks(utf8);
}

bool StandardInputIsTerminal() {
  return isatty(STDIN_FILENO) == 1;
}

}  // namespace tb
