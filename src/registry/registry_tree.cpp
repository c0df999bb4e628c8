/*
 * Implements the in-memory registry tree. Each node keeps its children and values in maps keyed by
 * the RegistryUpcase form of their names, while the stored node or value keeps the name as first
 * given; lookups therefore ignore case while the original case is kept. The tree holds one root
 * node per hive, indexed by the hive's enum value. The path helpers take Windows-1252,
 * backslash-separated paths. The string_view Find and KeyPathBelow build map keys with
 * RegistryNameKey into a reused buffer instead of splitting the path into new strings.
 */
#include "registry/registry_tree.h"

#include <algorithm>

#include "core/windows1252.h"

namespace tb {

RegistryNode* RegistryNode::Child(const std::u16string& name) {
  auto it = children_.find(RegistryUpcase(name));
  return it == children_.end() ? nullptr : &it->second;
}

const RegistryNode* RegistryNode::Child(const std::u16string& name) const {
  auto it = children_.find(RegistryUpcase(name));
  return it == children_.end() ? nullptr : &it->second;
}

RegistryNode& RegistryNode::AddChild(const std::u16string& name) {
  // try_emplace builds a node only when no child with that upper-case name exists, so an existing
  // child keeps its case and subtree.
  return children_.try_emplace(RegistryUpcase(name), name).first->second;
}

bool RegistryNode::RemoveChild(const std::u16string& name) {
  // Erasing a child destroys its whole subtree.
  return children_.erase(RegistryUpcase(name)) > 0;
}

const RegistryValue* RegistryNode::Value(const std::u16string& name) const {
  auto it = values_.find(RegistryUpcase(name));
  return it == values_.end() ? nullptr : &it->second;
}

const RegistryNode* RegistryNode::ChildByKey(const std::u16string& key) const {
  // key must already be in RegistryNameKey form; a name in any other case misses.
  auto it = children_.find(key);
  return it == children_.end() ? nullptr : &it->second;
}

const RegistryValue* RegistryNode::ValueByKey(const std::u16string& key) const {
  auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second;
}

void RegistryNode::SetValue(const std::u16string& name, std::uint32_t type, std::string data) {
  // The given name is used only when the value is new; an existing value gets only new type and
  // data, so SetValue("FOO") after "Foo" keeps "Foo".
  RegistryValue& value =
      values_.try_emplace(RegistryUpcase(name), RegistryValue{name, reg::kNone, {}}).first->second;
  value.type = type;
  value.data = std::move(data);
}

bool RegistryNode::RemoveValue(const std::u16string& name) {
  return values_.erase(RegistryUpcase(name)) > 0;
}

namespace {

// HiveFromName pairs these names with kAllHives by position, while HiveName indexes them by enum
// value. The two agree only while each hive's enum value equals its position in kAllHives.
constexpr std::array<const char*, kAllHives.size()> kHiveNames = {
    "HKEY_CLASSES_ROOT", "HKEY_CURRENT_CONFIG", "HKEY_CURRENT_USER",
    "HKEY_DYN_DATA",     "HKEY_LOCAL_MACHINE",  "HKEY_USERS"};

constexpr std::array<const char*, kAllHives.size()> kHiveShortNames = {"HKCR", "HKCC", "HKCU",
                                                                       "HKDD", "HKLM", "HKU"};

std::string AsciiUpper(std::string text) {
  for (char& c : text) {
    // Only ASCII letters change, which covers the hive names.
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 0x20);
  }
  return text;
}

}  // namespace

std::string HiveName(RootHive hive) {
  return kHiveNames[static_cast<std::size_t>(hive)];
}

std::optional<RootHive> HiveFromName(const std::string& name) {
  const std::string upper = AsciiUpper(name);
  for (std::size_t i = 0; i < kAllHives.size(); ++i) {
    // "HKEY_LOCAL_MACHINE" and "hklm" both match.
    if (upper == kHiveNames[i] || upper == kHiveShortNames[i]) return kAllHives[i];
  }
  return std::nullopt;
}

std::optional<std::vector<std::u16string>> SplitKeyPath(const std::string& path) {
  std::string rest = path;
  // "\Software\X\" gives {"Software", "X"}. An empty path or a single backslash gives no names,
  // meaning the hive itself. "a\\b" gives nothing.
  if (!rest.empty() && rest.front() == '\\') rest.erase(0, 1);
  if (!rest.empty() && rest.back() == '\\') rest.pop_back();
  std::vector<std::u16string> names;
  if (rest.empty()) return names;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = rest.find('\\', start);
    const std::string name = rest.substr(start, end == std::string::npos ? end : end - start);
    if (name.empty()) return std::nullopt;
    names.push_back(Utf16FromWindows1252(name));
    if (end == std::string::npos) return names;
    start = end + 1;
  }
}

std::optional<std::string> KeyPathBelow(std::string_view path, std::string_view key) {
  const auto trim = [](std::string_view text) {
    if (text.starts_with('\\')) text.remove_prefix(1);
    if (text.ends_with('\\')) text.remove_suffix(1);
    return text;
  };
  path = trim(path);
  key = trim(key);
  if (path.size() < key.size()) return std::nullopt;
  // The key must end at a name boundary in path, so "Software\Ab" is not below "Software\A". An
  // empty key matches only an empty path.
  if (path.size() > key.size() && (key.empty() || path[key.size()] != '\\')) return std::nullopt;
  std::u16string pathStart;
  std::u16string keyNames;
  RegistryNameKey(path.substr(0, key.size()), pathStart);
  RegistryNameKey(key, keyNames);
  if (pathStart != keyNames) return std::nullopt;
  // min covers path equal to key, which gives "".
  return std::string(path.substr(std::min(path.size(), key.size() + 1)));
}

void RegistryNameKey(std::string_view name, std::u16string& key) {
  // Every settings read keys its path and value name: one look-up a byte.
  static const std::array<char16_t, 256> kKeyOfByte = [] {
    std::array<char16_t, 256> table{};
    for (std::size_t b = 0; b < table.size(); ++b) {
      table[b] = RegistryUpcase(Utf16FromWindows1252(static_cast<char>(b)));
    }
    return table;
  }();
  // resize reuses key's storage when it is already large enough.
  key.resize(name.size());
  for (std::size_t i = 0; i < name.size(); ++i) {
    key[i] = kKeyOfByte[static_cast<unsigned char>(name[i])];
  }
}

const RegistryNode* RegistryTree::Find(RootHive hive, std::string_view path,
                                       std::u16string& scratch) const {
  if (!path.empty() && path.front() == '\\') path.remove_prefix(1);
  if (!path.empty() && path.back() == '\\') path.remove_suffix(1);
  const RegistryNode* node = &Hive(hive);
  if (path.empty()) return node;
  while (true) {
    const std::size_t end = path.find('\\');
    const std::string_view name = path.substr(0, end);
    // A doubled backslash gives an empty name, rejected as SplitKeyPath rejects it.
    if (name.empty()) return nullptr;
    RegistryNameKey(name, scratch);
    node = node->ChildByKey(scratch);
    if (node == nullptr || end == std::string_view::npos) return node;
    path.remove_prefix(end + 1);
  }
}

RegistryNode* RegistryTree::Find(RootHive hive, const std::vector<std::u16string>& path) {
  RegistryNode* node = &Hive(hive);
  for (const auto& name : path) {
    node = node->Child(name);
    if (node == nullptr) return nullptr;
  }
  return node;
}

const RegistryNode* RegistryTree::Find(RootHive hive,
                                       const std::vector<std::u16string>& path) const {
  const RegistryNode* node = &Hive(hive);
  for (const auto& name : path) {
    node = node->Child(name);
    if (node == nullptr) return nullptr;
  }
  return node;
}

RegistryNode& RegistryTree::Create(RootHive hive, const std::vector<std::u16string>& path) {
  RegistryNode* node = &Hive(hive);
  // Missing keys on the path are created and existing ones keep their names; an empty path returns
  // the hive.
  for (const auto& name : path) node = &node->AddChild(name);
  return *node;
}

bool RegistryTree::Delete(RootHive hive, const std::vector<std::u16string>& path) {
  if (path.empty()) return false;
  // The key goes with everything below it. The result is false when the path is empty or any key
  // on it is missing.
  RegistryNode* parent = Find(hive, {path.begin(), path.end() - 1});
  return parent != nullptr && parent->RemoveChild(path.back());
}

}  // namespace tb
