/*
 * Reads the header and body of the tag that opens a file, then parses names from them.
 */
#include "mp3/id3v2_file.h"

#include <algorithm>

namespace tb {

std::optional<Id3v2Names> ReadId3v2Names(BinaryFile& file) {
  constexpr auto kHeaderSize = static_cast<std::int64_t>(Id3v2Header::kSize);
  const std::int64_t size = file.Size();
  if (size < kHeaderSize) return std::nullopt;
  file.Seek(0);
  const Id3v2Header header(file.ReadBytes(Id3v2Header::kSize));
  if (!header.IsTag()) return std::nullopt;
  // A tag declaring 1000 bytes in a 500-byte file reads only 490.
  const auto body_size = std::min(static_cast<std::int64_t>(header.BodySize()), size - kHeaderSize);
  return ReadId3v2Names(header, file.ReadBytes(static_cast<std::size_t>(body_size)));
}

}  // namespace tb
