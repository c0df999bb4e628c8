#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/registry_store.h"

// The registry's data model in memory: hives of keys, each with named typed
// values. Names are UTF-16 and compare by their upper-case form, keeping the
// case they were created with; value data are the bytes the registry keeps
// (texts as UTF-16LE with their NUL).
namespace tb {

struct RegistryValue {
  std::u16string name;
  std::uint32_t type = reg::kNone;
  std::string data;

  bool operator==(const RegistryValue&) const = default;
};

class RegistryNode {
 public:
  explicit RegistryNode(std::u16string name = {}) : name_(std::move(name)) {}

  const std::u16string& Name() const { return name_; }

  RegistryNode* Child(const std::u16string& name);
  const RegistryNode* Child(const std::u16string& name) const;
  // The existing child of that name, or a new one.
  RegistryNode& AddChild(const std::u16string& name);
  bool RemoveChild(const std::u16string& name);

  const RegistryValue* Value(const std::u16string& name) const;
  // Lookups by a name already in the form the maps are ordered by (see
  // RegistryNameKey), for reads that should not copy names.
  const RegistryNode* ChildByKey(const std::u16string& key) const;
  const RegistryValue* ValueByKey(const std::u16string& key) const;
  // An existing value keeps the case of its name.
  void SetValue(const std::u16string& name, std::uint32_t type, std::string data);
  bool RemoveValue(const std::u16string& name);

  // Ordered by upper-case name.
  const std::map<std::u16string, RegistryNode>& Children() const { return children_; }
  const std::map<std::u16string, RegistryValue>& Values() const { return values_; }

  bool operator==(const RegistryNode&) const = default;

 private:
  std::u16string name_;
  std::map<std::u16string, RegistryNode> children_;
  std::map<std::u16string, RegistryValue> values_;
};

inline constexpr std::array<RootHive, 6> kAllHives = {
    RootHive::ClassesRoot, RootHive::CurrentConfig, RootHive::CurrentUser,
    RootHive::DynData,     RootHive::LocalMachine,  RootHive::Users};

// "HKEY_LOCAL_MACHINE" and its kin.
std::string HiveName(RootHive hive);
std::optional<RootHive> HiveFromName(const std::string& name);

// A "\"-separated key path split into names; one leading and one trailing
// "\" are allowed. Nothing when a name inside the path is empty.
std::optional<std::vector<std::u16string>> SplitKeyPath(const std::string& path);

// The form names are compared by, of a Windows-1252 name: upper-case UTF-16,
// written into key so that its storage serves the next name too.
void RegistryNameKey(std::string_view name, std::u16string& key);

// What follows key in path: "" for key itself, "a\b" for a key below it;
// nothing for any other path. Names compare as the registry compares them;
// one leading and one trailing "\" are allowed on both.
std::optional<std::string> KeyPathBelow(std::string_view path, std::string_view key);

class RegistryTree {
 public:
  RegistryNode& Hive(RootHive hive) { return hives_[static_cast<std::size_t>(hive)]; }
  const RegistryNode& Hive(RootHive hive) const { return hives_[static_cast<std::size_t>(hive)]; }

  RegistryNode* Find(RootHive hive, const std::vector<std::u16string>& path);
  const RegistryNode* Find(RootHive hive, const std::vector<std::u16string>& path) const;
  // The key at a path as SplitKeyPath takes it, nothing when the path is
  // not valid; scratch holds each name while it is looked up.
  const RegistryNode* Find(RootHive hive, std::string_view path, std::u16string& scratch) const;
  RegistryNode& Create(RootHive hive, const std::vector<std::u16string>& path);
  // A hive itself cannot be deleted.
  bool Delete(RootHive hive, const std::vector<std::u16string>& path);

  bool operator==(const RegistryTree&) const = default;

 private:
  std::array<RegistryNode, kAllHives.size()> hives_;
};

}  // namespace tb
