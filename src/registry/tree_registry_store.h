#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/registry_store.h"
#include "registry/registry_tree.h"

// A RegistryStore over a RegistryTree kept by a backing: in memory, or in a
// file that other processes share.
namespace tb {

// The backing cannot be written at all (an I/O failure); a key that would
// have to be created is then treated like one the process may not create.
class ERegistryStoreUnwritable : public ERegistryException {
 public:
  using ERegistryException::ERegistryException;
};

class RegistryBacking {
 public:
  virtual ~RegistryBacking() = default;
  // The tree as it is now.
  virtual const RegistryTree& Current() = 0;
  // Applies change to the newest tree and keeps the result when change
  // returns true. Raises ERegistryException (or ERegistryStoreUnwritable)
  // when the result cannot be kept; then nothing changed.
  virtual void Modify(const std::function<bool(RegistryTree&)>& change) = 0;
  // Nothing when the tree holds everything the backing keeps.
  virtual std::optional<RegistryStoreProblem> Problem() { return std::nullopt; }
  // As RegistryStore's: a backing that other processes share may skip its
  // look for their changes within steady reads.
  virtual void BeginSteadyReads() {}
  virtual void EndSteadyReads() {}

  // Counts the trees Current() has given: the same count, the same tree.
  std::uint64_t Version() const { return version_; }

 protected:
  // Every backing calls this whenever it replaces or changes its tree.
  void TreeReplaced() { ++version_; }

 private:
  std::uint64_t version_ = 0;
};

class TreeRegistryStore : public RegistryStore {
 public:
  explicit TreeRegistryStore(std::shared_ptr<RegistryBacking> backing)
      : backing_(std::move(backing)) {}

  std::unique_ptr<RegistryKey> OpenKey(RootHive hive, const std::string& path,
                                       bool create) override;
  bool DeleteKeyTree(RootHive hive, const std::string& path) override;
  bool DeleteKeyIfEmpty(RootHive hive, const std::string& path) override;
  std::optional<RegistryStoreProblem> Problem() override { return backing_->Problem(); }
  std::string CreateFailure() const override { return create_failure_; }
  std::string DeleteFailure() const override { return delete_failure_; }
  void BeginSteadyReads() override { backing_->BeginSteadyReads(); }
  void EndSteadyReads() override { backing_->EndSteadyReads(); }
  // One look at the backing's tree, without opening a key.
  std::optional<RegistryReading> ReadValue(RootHive hive, const std::string& path,
                                           const std::string& name) override;

 private:
  // Shared with the open keys, which may outlive the store.
  std::shared_ptr<RegistryBacking> backing_;
  std::string create_failure_;
  std::string delete_failure_;
  std::optional<RegistryReading> LookUp(const RegistryTree& tree, RootHive hive,
                                        const std::string& path, const std::string& name);

  // Storage for the names a read looks up.
  std::u16string lookup_;
  // What reads of the backing's tree of version cached_version_ found: the
  // word lists are read for every file renamed, from a tree that seldom
  // changes.
  struct CachedReading {
    RootHive hive;
    std::string path;
    std::string name;
    std::optional<RegistryReading> reading;
  };
  std::vector<CachedReading> cached_;
  std::uint64_t cached_version_ = 0;
};

std::unique_ptr<RegistryStore> MakeMemoryRegistryStore();

}  // namespace tb
