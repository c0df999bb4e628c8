#pragma once

#include <string>

// The process's working directory: where the user stood when a relative path
// was typed. The file layer never changes it. Paths are the system's (UTF-8).
namespace tb::posix {

// The working directory, of any length; 0 or the errno of the failure.
int ReadWorkingDirectory(std::string& directory);

}  // namespace tb::posix
