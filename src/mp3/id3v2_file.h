#pragma once

#include <optional>

#include "core/file_system.h"
#include "mp3/id3v2_tag.h"

namespace tb {

// Artist and title of the ID3v2 tag that opens the file, read with two
// reads: the ten header bytes, then the tag's declared size (capped, and
// no further than the file goes). Empty when the file opens with no tag or
// its tag gives no usable name. Read failures raise IoError.
std::optional<Id3v2Names> ReadId3v2Names(BinaryFile& file);

}  // namespace tb
