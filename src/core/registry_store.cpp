/*
 * Gives stores a default ReadValue built from separate calls on a key opened without creating it.
 */
#include "core/registry_store.h"

namespace tb {

std::optional<RegistryReading> RegistryStore::ReadValue(RootHive hive, const std::string& path,
                                                        const std::string& name) {
  const auto key = OpenKey(hive, path, false);
  if (!key) return std::nullopt;
  RegistryReading reading;
  reading.type = key->ValueType(name);
  // A missing value leaves type empty, so text stays empty and number stays 0.
  if (reading.type == reg::kSz) {
    reading.text = key->ReadString(name);
  } else if (reading.type == reg::kDword) {
    reading.number = key->ReadDword(name);
  }
  return reading;
}

}  // namespace tb
