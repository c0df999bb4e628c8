/*
 * Builds the EINVAL IoError that readers raise when a file holds fewer bytes than they need.
 */
#include "mp3/file_too_short.h"

#include <cerrno>
#include <string>

namespace tb {

IoError FileTooShort(std::int64_t size) {
  return IoError(EINVAL, "the file is only " + std::to_string(size) +
                             (size == 1 ? " byte long" : " bytes long"));
}

}  // namespace tb
