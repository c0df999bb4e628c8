/*
 * Reads the working directory with getcwd, growing the buffer until the path fits.
 */
#include "platform/posix/posix_working_directory.h"

#include <unistd.h>

#include <cerrno>

namespace tb::posix {

int ReadWorkingDirectory(std::string& directory) {
  std::string buffer(256, '\0');
  while (!::getcwd(buffer.data(), buffer.size())) {
    if (errno != ERANGE) return errno;
    buffer.resize(buffer.size() * 2);
  }
  // Drops the unused zeros that follow the path's terminator.
  buffer.resize(buffer.find('\0'));
  directory = std::move(buffer);
  return 0;
}

}  // namespace tb::posix
