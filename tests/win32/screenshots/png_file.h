#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tb::testing {

// Writes 8-bit RGB rows, top row first, as a PNG file; false when the file
// cannot be written. The image data is stored uncompressed: these files are
// for review, not for shipping, and this needs no compression library.
bool WritePng(const std::wstring& path, int width, int height, const std::vector<uint8_t>& rgb);

}  // namespace tb::testing
