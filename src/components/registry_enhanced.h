#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "components/brk_apart.h"
#include "components/variant.h"
#include "core/registry_store.h"

namespace tb {

enum class TRootKey : std::uint8_t {
  hkClassesRoot,
  hkCurrentConfig,
  hkCurrentUser,
  hkDynData,
  hkLocalMachine,
  hkUsers,
};

// Reads, writes and deletes registry entries addressed by a root hive, a
// base key and a value path that may carry sub-keys in front of the value
// name ("sub\name"). Each operation opens and closes its own key; an empty
// Key makes every operation do nothing.
class TRegistryEnhanced {
 public:
  explicit TRegistryEnhanced(RegistryStore& store);

  RegistryStore& Store() { return store_; }
  const std::string& Key() const { return key_; }
  void SetKey(std::string_view key);
  TRootKey RootKey() const { return root_key_; }
  void SetRootKey(TRootKey root_key) { root_key_ = root_key; }
  // Owned here; no operation fills it.
  std::vector<std::string>& EntriesFound() { return entries_found_; }

  // Integer and Boolean become a DWORD (Boolean 0 or 1), String a REG_SZ,
  // Currency and Date 8 little-endian bytes of REG_BINARY; any other kind
  // writes nothing. The key path is created as needed; a key that cannot be
  // created means no write and false (the store's CreateFailure says why).
  // A refused write raises ERegistryException.
  bool WriteValue(const std::string& name, Variant value);
  // REG_SZ reads as a string, REG_DWORD as an integer, anything else as
  // unassigned. When the key cannot be opened, result keeps what it held.
  void ReadValue(const std::string& name, Variant& result);
  // Deletes the sub-key name of Key with everything below it; the outcome
  // is ignored.
  void DeleteKey(const std::string& name);

  // Drops one trailing "\", then one leading "\" from a longer text.
  std::string TrimKey(const std::string& key) const;
  // "\a\b" of "a\b\value"; empty for a name of fewer than two pieces.
  std::string KeyPartOf(const std::string& name);
  // "value" of "a\b\value"; a name of fewer than two pieces unchanged.
  std::string ValueNameOf(const std::string& name);

 private:
  std::vector<std::string> PiecesOf(const std::string& name);
  std::string PathOf(const std::string& name);
  RootHive Hive() const;

  RegistryStore& store_;
  std::string key_;
  // "\" + TrimKey(key_), kept with key_: callers set the same key before
  // every read.
  std::string key_path_ = "\\";
  TRootKey root_key_ = TRootKey::hkCurrentUser;
  TBrkApart splitter_;
  std::vector<std::string> entries_found_;
};

}  // namespace tb
