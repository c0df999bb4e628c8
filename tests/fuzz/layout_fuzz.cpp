// The window layout parser over arbitrary text: it reads a layout or raises
// LayoutError, and neither crashes nor hangs.
#include <cstdint>
#include <string_view>

#include "forms/layout.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  try {
    tb::ParseLayout(std::string_view(reinterpret_cast<const char*>(bytes), size));
  } catch (const tb::LayoutError&) {
    // Malformed layouts are reported by line.
  }
  return 0;
}
