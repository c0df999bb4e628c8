#pragma once

#include <string>

namespace tb::testing {

// A folder for test files on the host's own file system: under Wine the
// host's /tmp through drive Z:, as a user reaches Linux folders; elsewhere
// the temporary folder.
std::wstring HostTempFolder();

// Makes link a directory junction to target. Wine cannot make junctions; there
// link becomes a symbolic link of the host file system, which Wine reports as
// a reparse point in the same way.
void MakeDirectoryJunction(const std::wstring& link, const std::wstring& target);

// Makes link a symbolic link of the host to the file target (under Wine
// only; Wine shows it as a plain file). False where it cannot.
bool MakeHostFileLink(const std::wstring& link, const std::wstring& target);

// A drive letter mapped to a folder for the life of the object, so that a
// drive root can be searched without touching a real one. Wine ignores
// DefineDosDevice for file access; there the drive is a link in the prefix.
class MappedDrive {
 public:
  explicit MappedDrive(const std::wstring& folder);
  ~MappedDrive();
  MappedDrive(const MappedDrive&) = delete;
  MappedDrive& operator=(const MappedDrive&) = delete;

  // "T:\" for example.
  std::string Root() const;

 private:
  wchar_t letter_ = 0;
  std::string host_link_;
};

}  // namespace tb::testing
