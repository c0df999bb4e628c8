#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "registry/pass_through_store.h"

// One key of HKEY_LOCAL_MACHINE that each user keeps for himself below
// HKEY_CURRENT_USER, for a program that addresses it below the machine's hive
// but may not write there (a standard user on Windows).
//
// Requests for the key or a key below it under HKEY_LOCAL_MACHINE go to the
// same path under HKEY_CURRENT_USER. While the user's key does not exist,
// reads find the machine's key, so what an administrator or an earlier
// version stored still counts. The first request to create a key there
// copies every value of the machine's key into the user's first, so that no
// value is lost by the move. Deleting the key deletes the user's and the
// machine's; DeleteFailure tells why the machine's stayed. Deleting an empty
// key at or above the key's path deletes the user's only, as the keys above
// it were made for the user's. Every other request passes through.
namespace tb {

class PerUserKeyStore : public PassThroughStore {
 public:
  PerUserKeyStore(RegistryStore& inner, const std::string& path);
  PerUserKeyStore(std::unique_ptr<RegistryStore> inner, const std::string& path);

  std::unique_ptr<RegistryKey> OpenKey(RootHive hive, const std::string& path,
                                       bool create) override;
  bool DeleteKeyTree(RootHive hive, const std::string& path) override;
  bool DeleteKeyIfEmpty(RootHive hive, const std::string& path) override;
  std::optional<RegistryReading> ReadValue(RootHive hive, const std::string& path,
                                           const std::string& name) override;

 private:
  bool Redirected(RootHive hive, const std::string& path) const;
  // Where the key is read from now: the user's hive once it holds the key.
  RootHive ReadHive();
  // Creates the user's key, copying the machine's values into it, unless
  // it exists. A refused copy takes the new key away again and passes out.
  void MoveToUser();

  std::string path_;
};

}  // namespace tb
