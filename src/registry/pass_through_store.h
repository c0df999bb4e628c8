#pragma once

#include <memory>
#include <optional>
#include <string>

#include "core/registry_store.h"

// A store that sends some requests elsewhere and passes every other one to
// the store below it, which it borrows or owns. DeleteFailure tells why the
// last delete left a key that the deriving store meant to remove.
namespace tb {

class PassThroughStore : public RegistryStore {
 public:
  explicit PassThroughStore(RegistryStore& inner) : inner_(inner) {}
  explicit PassThroughStore(std::unique_ptr<RegistryStore> inner)
      : owned_(std::move(inner)), inner_(*owned_) {}

  std::optional<RegistryStoreProblem> Problem() override { return inner_.Problem(); }
  std::string CreateFailure() const override { return inner_.CreateFailure(); }
  std::string DeleteFailure() const override { return delete_failure_; }
  bool DeleteKeyIfEmpty(RootHive hive, const std::string& path) override {
    return inner_.DeleteKeyIfEmpty(hive, path);
  }
  void BeginSteadyReads() override { inner_.BeginSteadyReads(); }
  void EndSteadyReads() override { inner_.EndSteadyReads(); }

 private:
  std::unique_ptr<RegistryStore> owned_;

 protected:
  RegistryStore& inner_;
  std::string delete_failure_;
};

}  // namespace tb
