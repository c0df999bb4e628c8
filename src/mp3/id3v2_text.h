#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tb {

// The text of an ID3v2 text frame (TIT2, TPE1...) in the core's Windows-1252:
// the frame's data is one encoding byte (0 ISO-8859-1, 1 UTF-16 with a byte
// order mark, 2 UTF-16BE, 3 UTF-8) and one or more values separated by a
// terminator (one zero byte, two in the UTF-16 forms).
//
// Returns the first value that has any bytes (writers that start the list
// with a terminator are read past it), or empty when the encoding is
// unknown, a UTF-16 value lacks its byte order mark, the value is not valid
// in its encoding, or it holds a character Windows-1252 has no byte for:
// such a text is refused, never given a stand-in.
std::optional<std::string> Id3v2TextValue(std::string_view frame_data);

}  // namespace tb
