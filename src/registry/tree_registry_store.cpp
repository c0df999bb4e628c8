/*
 * Serves the RegistryStore and RegistryKey interfaces from a RegistryTree held by a shared
 * RegistryBacking. A key handle keeps only the backing, hive and name path, and finds its node
 * again on each call. It therefore sees later changes, and reads as missing after its key is
 * deleted. Every change goes through Modify with a function that edits a tree and returns whether
 * anything changed; the memory backing applies it to a copy and adopts the copy only on true.
 * ReadValue keeps a short cache of readings, dropped whenever the backing's Version changes.
 */
#include "registry/tree_registry_store.h"

#include "core/windows1252.h"
#include "registry/value_codec.h"

namespace tb {
namespace {

std::uint32_t DwordOf(const RegistryValue& value, const std::string& name) {
  // Throws InvalidDataType when the value is not a dword or DwordOfRegistryData cannot decode its
  // data.
  const auto number = value.type == reg::kDword ? DwordOfRegistryData(value.data) : std::nullopt;
  if (!number) throw InvalidDataType(name);
  return *number;
}

class TreeRegistryKey : public RegistryKey {
 public:
  TreeRegistryKey(std::shared_ptr<RegistryBacking> backing, RootHive hive,
                  std::vector<std::u16string> path)
      : backing_(std::move(backing)), hive_(hive), path_(std::move(path)) {}

  std::optional<std::uint32_t> ValueType(const std::string& name) override {
    const RegistryValue* value = Find(name);
    if (value == nullptr) return std::nullopt;
    return value->type;
  }

  std::string ReadString(const std::string& name) override {
    const RegistryValue& value = Get(name);
    // Both kSz and kExpandSz are read and converted to Windows-1252; a missing value or key throws
    // FailedToGetData through Get.
    if (value.type != reg::kSz && value.type != reg::kExpandSz) {
      throw InvalidDataType(name);
    }
    return Windows1252OfRegistryData(value.data);
  }

  std::uint32_t ReadDword(const std::string& name) override { return DwordOf(Get(name), name); }

  void WriteString(const std::string& name, const std::string& text) override {
    Write(name, reg::kSz, RegistryTextData(Utf16FromWindows1252(text)));
  }

  void WriteDword(const std::string& name, std::uint32_t value) override {
    Write(name, reg::kDword, RegistryDwordData(value));
  }

  void WriteBinary(const std::string& name, const std::string& bytes) override {
    Write(name, reg::kBinary, bytes);
  }

  std::vector<RegistryData> AllValues() override {
    std::vector<RegistryData> values;
    // Empty when the key no longer exists; values come in upper-case name order.
    const RegistryNode* node = backing_->Current().Find(hive_, path_);
    if (node == nullptr) return values;
    for (const auto& [key, value] : node->Values()) {
      values.push_back({Windows1252FromUtf16(value.name), value.type, value.data});
    }
    return values;
  }

  void WriteData(const RegistryData& value) override { Write(value.name, value.type, value.bytes); }

 private:
  const RegistryValue* Find(const std::string& name) {
    const RegistryNode* node = backing_->Current().Find(hive_, path_);
    return node == nullptr ? nullptr : node->Value(Utf16FromWindows1252(name));
  }

  const RegistryValue& Get(const std::string& name) {
    const RegistryValue* value = Find(name);
    if (value == nullptr) throw FailedToGetData(name);
    return *value;
  }

  void Write(const std::string& name, std::uint32_t type, const std::string& data) {
    // Built once so this method's own throw can be told apart from others. An ERegistryException
    // with exactly this text is rethrown as it is, and any other is prefixed with it as "failure:
    // cause".
    const std::string failure = FailedToSetData(name).what();
    try {
      backing_->Modify([&](RegistryTree& tree) {
        // A key deleted since it was opened takes no values.
        RegistryNode* node = tree.Find(hive_, path_);
        if (node == nullptr) throw ERegistryException(failure);
        node->SetValue(Utf16FromWindows1252(name), type, data);
        return true;
      });
    } catch (const ERegistryException& error) {
      if (error.what() == failure) throw;
      throw ERegistryException(failure + ": " + error.what());
    }
  }

  std::shared_ptr<RegistryBacking> backing_;
  RootHive hive_;
  std::vector<std::u16string> path_;
};

class MemoryBacking : public RegistryBacking {
 public:
  const RegistryTree& Current() override { return tree_; }
  void Modify(const std::function<bool(RegistryTree&)>& change) override {
    // The change runs on a copy, so a change that throws or returns false leaves tree_ as it was.
    // TreeReplaced runs only after a change is adopted. Each change copies the whole tree.
    RegistryTree changed = tree_;
    if (!change(changed)) return;
    tree_ = std::move(changed);
    TreeReplaced();
  }

 private:
  RegistryTree tree_;
};

}  // namespace

std::unique_ptr<RegistryKey> TreeRegistryStore::OpenKey(RootHive hive, const std::string& path,
                                                        bool create) {
  auto names = SplitKeyPath(path);
  // A path with an empty name inside opens nothing.
  if (!names) return nullptr;
  // Only calls that may create reset create_failure_, so a plain open leaves an earlier message in
  // place.
  if (create) create_failure_.clear();
  // An existing key opens without any Modify.
  if (backing_->Current().Find(hive, *names) == nullptr) {
    if (!create) return nullptr;
    try {
      backing_->Modify([&](RegistryTree& tree) {
        tree.Create(hive, *names);
        return true;
      });
    } catch (const ERegistryStoreUnwritable& error) {
      create_failure_ = error.what();
      return nullptr;
    }
  }
  return std::make_unique<TreeRegistryKey>(backing_, hive, std::move(*names));
}

bool TreeRegistryStore::DeleteKeyTree(RootHive hive, const std::string& path) {
  delete_failure_.clear();
  auto names = SplitKeyPath(path);
  // Deleting a hive itself changes nothing, because Delete refuses the empty path and the change
  // then returns false.
  if (!names || backing_->Current().Find(hive, *names) == nullptr) return false;
  bool deleted = false;
  try {
    backing_->Modify([&](RegistryTree& tree) {
      deleted = tree.Delete(hive, *names);
      return deleted;
    });
  } catch (const ERegistryStoreUnwritable& error) {
    delete_failure_ = error.what();
    return false;
  }
  return deleted;
}

bool TreeRegistryStore::DeleteKeyIfEmpty(RootHive hive, const std::string& path) {
  auto names = SplitKeyPath(path);
  if (!names || names->empty()) return false;
  bool deleted = false;
  try {
    // The test runs inside the change, on the tree being modified, so the emptiness check and the
    // delete see the same tree.
    backing_->Modify([&](RegistryTree& tree) {
      const RegistryNode* key = tree.Find(hive, *names);
      deleted = key != nullptr && key->Children().empty() && key->Values().empty() &&
                tree.Delete(hive, *names);
      return deleted;
    });
  } catch (const ERegistryStoreUnwritable&) {
    // An unwritable store gives false here with no failure message kept.
    return false;
  }
  return deleted;
}

std::optional<RegistryReading> TreeRegistryStore::ReadValue(RootHive hive, const std::string& path,
                                                            const std::string& name) {
  // A handful of values is read over and over; any other mix just starts
  // the list again.
  constexpr std::size_t kMostCached = 64;
  const RegistryTree& tree = backing_->Current();
  // The cache is cleared when Version changed or when 64 entries have built up. Entries match on
  // exact path and name strings, so "Software" and "SOFTWARE" are cached apart though they reach
  // the same value. Misses are cached too.
  if (backing_->Version() != cached_version_ || cached_.size() == kMostCached) {
    cached_.clear();
    cached_version_ = backing_->Version();
  }
  for (const CachedReading& cached : cached_) {
    if (cached.hive == hive && cached.path == path && cached.name == name) return cached.reading;
  }
  auto reading = LookUp(tree, hive, path, name);
  cached_.push_back({hive, path, name, reading});
  return reading;
}

std::optional<RegistryReading> TreeRegistryStore::LookUp(const RegistryTree& tree, RootHive hive,
                                                         const std::string& path,
                                                         const std::string& name) {
  // A missing key gives nothing, and an existing key without the value gives a default
  // RegistryReading. lookup_ holds each path name in turn and then the value name.
  const RegistryNode* node = tree.Find(hive, path, lookup_);
  if (node == nullptr) return std::nullopt;
  RegistryReading reading;
  RegistryNameKey(name, lookup_);
  const RegistryValue* value = node->ValueByKey(lookup_);
  if (value == nullptr) return reading;
  reading.type = value->type;
  // Only kSz gets text here, unlike ReadString, which also takes kExpandSz. A dword whose data
  // cannot be decoded throws InvalidDataType.
  if (value->type == reg::kSz) {
    reading.text = Windows1252OfRegistryData(value->data);
  } else if (value->type == reg::kDword) {
    reading.number = DwordOf(*value, name);
  }
  return reading;
}

std::unique_ptr<RegistryStore> MakeMemoryRegistryStore() {
  // The backing is shared because every key handle keeps it.
  return std::make_unique<TreeRegistryStore>(std::make_shared<MemoryBacking>());
}

}  // namespace tb
