/*
 * Wraps another RegistryStore so a test can make writes fail at a chosen point. OpenKey wraps
 * every key it returns in a Key that passes each write through Count before forwarding it. The
 * count lives on the store, not on the key, so the limit spans all keys opened through one
 * wrapper. Reads, value listing and key deletion go straight to the inner store. That store must
 * outlive the wrapper and its keys, since both hold references.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/registry_store.h"

namespace tb::testing {

// Passes writes on, recording their names in order, and refuses every
// write after the first `allowed` as a registry without write access would.
class WriteLimitStore : public RegistryStore {
 public:
  WriteLimitStore(RegistryStore& inner, int allowed) : inner_(inner), allowed_(allowed) {}
  std::vector<std::string> written;

  std::unique_ptr<RegistryKey> OpenKey(RootHive hive, const std::string& path,
                                       bool create) override {
    auto key = inner_.OpenKey(hive, path, create);
    // A null key from the inner store comes back unwrapped, so a missing key looks the same as
    // without the wrapper.
    return key ? std::make_unique<Key>(*this, std::move(key)) : nullptr;
  }
  bool DeleteKeyTree(RootHive hive, const std::string& path) override {
    return inner_.DeleteKeyTree(hive, path);
  }

 private:
  class Key : public RegistryKey {
   public:
    Key(WriteLimitStore& store, std::unique_ptr<RegistryKey> inner)
        : store_(store), inner_(std::move(inner)) {}
    std::optional<std::uint32_t> ValueType(const std::string& n) override {
      return inner_->ValueType(n);
    }
    std::string ReadString(const std::string& n) override { return inner_->ReadString(n); }
    std::uint32_t ReadDword(const std::string& n) override { return inner_->ReadDword(n); }
    void WriteString(const std::string& n, const std::string& t) override {
      Count(n);
      inner_->WriteString(n, t);
    }
    void WriteDword(const std::string& n, std::uint32_t v) override {
      Count(n);
      inner_->WriteDword(n, v);
    }
    void WriteBinary(const std::string& n, const std::string& b) override {
      Count(n);
      inner_->WriteBinary(n, b);
    }
    std::vector<RegistryData> AllValues() override { return inner_->AllValues(); }
    void WriteData(const RegistryData& value) override {
      Count(value.name);
      inner_->WriteData(value);
    }

   private:
    void Count(const std::string& name) {
      // The refusal is thrown before forwarding and before recording. A refused write therefore
      // leaves the inner store untouched, and every later write is refused too.
      if (static_cast<int>(store_.written.size()) == store_.allowed_) {
        throw ERegistryException("Failed to set data for '" + name + "'");
      }
      store_.written.push_back(name);
    }
    WriteLimitStore& store_;
    std::unique_ptr<RegistryKey> inner_;
  };
  RegistryStore& inner_;
  int allowed_;
};

}  // namespace tb::testing
