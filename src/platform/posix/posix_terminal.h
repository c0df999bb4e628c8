#pragma once

namespace tb::posix {

// Whether standard output is a terminal, where a line may be rewritten in
// place; a pipe or a file takes every byte as written.
bool StandardOutputIsTerminal();

}  // namespace tb::posix
