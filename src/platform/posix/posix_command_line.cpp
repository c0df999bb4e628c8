#include <unistd.h>

#include "core/path_escape.h"
#include "platform/platform.h"

namespace tb {

std::vector<std::string> ProgramArguments(int argc, char* argv[]) {
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) {
    arguments.push_back(CoreTextOfUtf8(argv[i]));
  }
  return arguments;
}

bool StandardInputIsTerminal() {
  return isatty(STDIN_FILENO) == 1;
}

}  // namespace tb
