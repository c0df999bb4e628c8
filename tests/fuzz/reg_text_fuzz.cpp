// The .reg store parser over arbitrary bytes: it must neither crash nor hang,
// and what it read must survive being written and read again unchanged.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "registry/reg_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  const tb::ParsedRegText parsed =
      tb::ParseRegText(std::string(reinterpret_cast<const char*>(bytes), size));
  const tb::ParsedRegText again = tb::ParseRegText(tb::FormatRegText(parsed.tree));
  if (again.problem || !(again.tree == parsed.tree)) std::abort();
  return 0;
}
