#pragma once

#include <string>

#include "core/file_system.h"

namespace tb {

// The text of a file that is not set apart as low bitrate.
inline constexpr char kNotLowBitrate[] = "128kbps,stereo";

// The bitrate text of the sum of a file's 2nd and 3rd bytes (0 to 510).
// The texts are labels of sums, not a decoding of the frame header; a sum
// outside the table is kNotLowBitrate.
std::string BitrateTextOfSum(int sum);

// The bitrate text of the file at path, from its first three bytes only.
// Opens the file for reading only; raises IoError naming the file when it
// cannot be read or holds fewer than 3 bytes.
std::string ProbeBitrate(FileSystem& files, const std::string& path);

}  // namespace tb
