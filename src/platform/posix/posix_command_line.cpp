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

bool StandardInputIsTerminal() {
  return isatty(STDIN_FILENO) == 1;
}

}  // namespace tb
