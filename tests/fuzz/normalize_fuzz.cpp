// NormalizeFileName over arbitrary names, options, word lists, tags and
// description files: it must neither crash nor hang, and the result must end
// with the name's lower-cased extension part when no source renames the file.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>

#include "config/settings_table.h"
#include "core/windows1252.h"
#include "memory_file_system.h"
#include "rename/memory_word_lists.h"
#include "rename/normalize_file_name.h"

namespace {

tb::RunOptions ConsumeOptions(FuzzedDataProvider& data) {
  tb::RunOptions options;
  for (const tb::Setting& setting : tb::kSettings) {
    if (const auto* flag = std::get_if<bool tb::RunOptions::*>(&setting.runOption)) {
      options.** flag = data.ConsumeBool();
    }
  }
  return options;
}

std::string ExtensionPart(const std::string& name) {
  return tb::LowerCase(name.substr(name.size() > 4 ? name.size() - 4 : 0));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  FuzzedDataProvider data(bytes, size);
  const tb::RunOptions options = ConsumeOptions(data);
  const bool hasDescription = data.ConsumeBool();
  const bool readOnly = data.ConsumeBool();
  tb::MemoryWordLists lists;
  for (const char* valueName :
       {"removeWordlist", "changeWordlist", "lowercaseWordlist", "uppercaseWordlist"}) {
    lists.Set(valueName, data.ConsumeRandomLengthString(256));
  }
  const std::string name = data.ConsumeRandomLengthString(256);
  const std::string description = data.ConsumeRandomLengthString(512);
  tb::testing::MemoryFileSystem files(data.ConsumeRemainingBytesAsString(), description,
                                      hasDescription, readOnly);
  const std::uint32_t attributesBefore = files.Attributes();

  std::string result;
  try {
    result = tb::NormalizeFileName(name, tb::NameContext{options, files, lists, "/music/"});
  } catch (const tb::IoError&) {
    // A file shorter than a tag: the batch reports it.
  }
  if (files.Attributes() != attributesBefore) std::abort();
  if (!options.renameFromID3 && !options.renameFrom4DOS) {
    const std::string extension = ExtensionPart(name);
    if (result.size() < extension.size() ||
        result.compare(result.size() - extension.size(), extension.size(), extension) != 0) {
      std::abort();
    }
  }
  return 0;
}
