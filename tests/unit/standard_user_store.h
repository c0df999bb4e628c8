/*
 * StandardUserStore wraps another RegistryStore and passes every hive except LocalMachine straight
 * through. For LocalMachine it opens only keys that already exist, wrapped in ReadOnlyKey, whose
 * reads go to the inner key and whose writes all throw. Creating a missing machine key or deleting
 * any machine key fails, and the reason is kept for CreateFailure and DeleteFailure. The inner
 * store is held by reference and must outlive this one.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/registry_store.h"
#include "registry/registry_tree.h"

namespace tb::testing {

// The registry as a standard user on Windows meets it: the machine's keys
// read, but creating, writing or deleting one is refused ("Access denied");
// every other hive passes through.
class StandardUserStore : public RegistryStore {
 public:
  explicit StandardUserStore(RegistryStore& inner) : inner_(inner) {}

  std::string CreateFailure() const override { return create_failure_; }
  std::string DeleteFailure() const override { return delete_failure_; }

  std::unique_ptr<RegistryKey> OpenKey(RootHive hive, const std::string& path,
                                       bool create) override {
    if (hive != RootHive::LocalMachine) return inner_.OpenKey(hive, path, create);
    // Machine keys are always opened without create, so a missing key is never made.
    auto key = inner_.OpenKey(hive, path, false);
    if (!key) {
      // The reason is recorded only when the caller asked to create the key. A plain open of a
      // missing key leaves any earlier reason in place.
      if (create) create_failure_ = Denied("cannot create ", path);
      return nullptr;
    }
    // A create-open of a key that exists clears the old reason, so CreateFailure describes only
    // the latest create.
    if (create) create_failure_.clear();
    return std::make_unique<ReadOnlyKey>(std::move(key));
  }

  bool DeleteKeyTree(RootHive hive, const std::string& path) override {
    // Cleared on every call, including calls for other hives, so DeleteFailure reflects only this
    // call.
    delete_failure_.clear();
    if (hive != RootHive::LocalMachine) return inner_.DeleteKeyTree(hive, path);
    // A reason is set only when the key exists. A missing machine key also returns false, but with
    // an empty DeleteFailure.
    if (inner_.OpenKey(hive, path, false)) delete_failure_ = Denied("cannot delete ", path);
    return false;
  }

 private:
  class ReadOnlyKey : public RegistryKey {
   public:
    explicit ReadOnlyKey(std::unique_ptr<RegistryKey> inner) : inner_(std::move(inner)) {}
    std::optional<std::uint32_t> ValueType(const std::string& n) override {
      return inner_->ValueType(n);
    }
    std::string ReadString(const std::string& n) override { return inner_->ReadString(n); }
    std::uint32_t ReadDword(const std::string& n) override { return inner_->ReadDword(n); }
    std::vector<RegistryData> AllValues() override { return inner_->AllValues(); }
    void WriteString(const std::string& n, const std::string&) override { Refuse(n); }
    void WriteDword(const std::string& n, std::uint32_t) override { Refuse(n); }
    void WriteBinary(const std::string& n, const std::string&) override { Refuse(n); }
    void WriteData(const RegistryData& value) override { Refuse(value.name); }

   private:
    // Every write path ends here and throws, naming the value that was refused.
    [[noreturn]] static void Refuse(const std::string& name) {
      throw ERegistryException("Failed to set data for '" + name + "'");
    }
    std::unique_ptr<RegistryKey> inner_;
  };

  static std::string Denied(const std::string& what, const std::string& path) {
    // For example, Denied("cannot create ", "Software\\X") gives "cannot create ", then
    // HiveName(LocalMachine), then "\\Software\\X: Access denied.".
    return what + HiveName(RootHive::LocalMachine) + "\\" + path + ": Access denied.";
  }

  RegistryStore& inner_;
  std::string create_failure_;
  std::string delete_failure_;
};

}  // namespace tb::testing
