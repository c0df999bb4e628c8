/*
 * Turns errno codes into the texts and IoError values the core expects, marking exhaustion of
 * memory or file handles as out of resources.
 */
#include "platform/posix/posix_file_errors.h"

#include <cerrno>
#include <cstring>

#include "core/io_error.h"

namespace tb::posix {
namespace {

IoErrorKind KindOf(int code) {
  // ENOMEM, EMFILE and ENFILE count as out of resources; every other code is kOther.
  return code == ENOMEM || code == EMFILE || code == ENFILE ? IoErrorKind::kOutOfResources
                                                            : IoErrorKind::kOther;
}

}  // namespace

std::string SystemErrorText(int code) {
  // strerrordesc_np gives the untranslated description, or null for a code it does not know.
  const char* text = strerrordesc_np(code);
  return text ? text : "error " + std::to_string(code);
}

void ThrowIoError(int code, const std::string& what) {
  ThrowIoError(code, what, SystemErrorText(code));
}

void ThrowIoError(int code, const std::string& what, const std::string& reason) {
  throw IoError(code, what + ": " + reason, reason, KindOf(code));
}

}  // namespace tb::posix
