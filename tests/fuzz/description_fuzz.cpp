// The descript.ion reader over arbitrary description files and names: it
// finds a description or falls back to the name without its last four
// characters, and neither crashes nor hangs.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <string>

#include "memory_file_system.h"
#include "rename/description_source.h"
#include "rename/memory_word_lists.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  FuzzedDataProvider data(bytes, size);
  const bool hasDescription = data.ConsumeBool();
  const std::string name = data.ConsumeRandomLengthString(256);
  const std::string description = data.ConsumeRemainingBytesAsString();
  tb::testing::MemoryFileSystem files("", description, hasDescription, false);
  tb::MemoryWordLists lists;
  const tb::RunOptions options;
  try {
    const std::string found =
        tb::NameFromDescription(name, tb::NameContext{options, files, lists, "/music/"});
    const std::string bare = name.size() < 4 ? name : name.substr(0, name.size() - 4);
    if (!hasDescription && found != bare) std::abort();
  } catch (const tb::IoError&) {
    // An unreadable description file: the batch reports it.
  }
  return 0;
}
