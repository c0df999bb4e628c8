/*
 * Tells whether standard output is a terminal, by asking isatty.
 */
#include "platform/posix/posix_terminal.h"

#include <unistd.h>

namespace tb::posix {

bool StandardOutputIsTerminal() {
  return isatty(STDOUT_FILENO) == 1;
}

}  // namespace tb::posix
