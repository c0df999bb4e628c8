/*
 * Writes text to file, runs python3 with program over it, redirects its standard output to a file
 * named file plus ".out", and returns what it printed.
 */
#include "python_judge.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace tb::testing {

std::string PythonReads(const std::filesystem::path& file, const std::string& text,
                        const std::string& program) {
  std::ofstream(file, std::ios::binary) << text;
  const std::string out = file.string() + ".out";
  // Program sits inside single quotes, so it must contain no single quote; the file path is passed
  // unquoted.
  const std::string command =
      "/usr/bin/python3 -c '" + program + "' " + file.string() + " > " + out;
  if (std::system(command.c_str()) != 0) return "python3 failed";
  std::stringstream printed;
  printed << std::ifstream(out).rdbuf();
  return printed.str();
}

}  // namespace tb::testing
