#pragma once

#include <cstdint>

#include "core/io_error.h"

namespace tb {

// The I/O error for a file too short for the bytes a reader needs:
// "the file is only 57 bytes long" ("1 byte" for one).
IoError FileTooShort(std::int64_t size);

}  // namespace tb
