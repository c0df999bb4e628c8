#pragma once

#include <string>

// The process's current directory, kept as a path alongside the system's so
// that reading it costs one stat instead of a getcwd, which climbs ".." level
// by level once a path outgrows PATH_MAX. Paths are the system's (UTF-8).
namespace tb::posix {

// The current directory; 0 or the errno of the failure.
int ReadWorkingDirectory(std::string& directory);

// Makes dir the current directory (relative to the current one); 0 or the
// errno of the failure. A sub-directory given by its name alone is never
// entered through a link (ELOOP or ENOTDIR). Entering a sub-directory by
// name or leaving it by ".." costs no path walk at any depth.
int ChangeWorkingDirectory(const std::string& dir);

// Makes the open directory directory_fd the current directory, known by
// path from then on; 0 or the errno of the failure.
int EnterDirectoryHandle(int directory_fd, const std::string& path);

}  // namespace tb::posix
