#pragma once

#include <stdio.h>

#include <array>
#include <memory>
#include <string>

namespace tb::testing {

// What a shell command prints on its standard output ("" when it cannot
// start); for the outside tools that judge the program's files (POSIX only).
inline std::string CommandOutput(const std::string& command) {
  std::string out;
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
  std::array<char, 512> buffer{};
  while (pipe && std::fgets(buffer.data(), buffer.size(), pipe.get())) out += buffer.data();
  return out;
}

}  // namespace tb::testing
