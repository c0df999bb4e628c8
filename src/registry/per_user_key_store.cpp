/*
 * Keeps one settings key per user by redirecting requests for it under the machine's hive to the
 * same path under the user's. Redirected decides which requests are redirected, and ReadHive picks
 * where reads go by whether the user's key exists yet. MoveToUser copies the machine's values
 * across before the first create, so an open with create is what switches a user over to the
 * user's key.
 */
#include "registry/per_user_key_store.h"

#include "registry/registry_tree.h"

namespace tb {

PerUserKeyStore::PerUserKeyStore(RegistryStore& inner, const std::string& path)
    : PassThroughStore(inner), path_(path) {}

PerUserKeyStore::PerUserKeyStore(std::unique_ptr<RegistryStore> inner, const std::string& path)
    : PassThroughStore(std::move(inner)), path_(path) {}

bool PerUserKeyStore::Redirected(RootHive hive, const std::string& path) const {
  // Covers path_ itself and every key below it.
  return hive == RootHive::LocalMachine && KeyPathBelow(path, path_);
}

RootHive PerUserKeyStore::ReadHive() {
  // Opens the user's key only to test that it exists; the key returned is discarded at once.
  return inner_.OpenKey(RootHive::CurrentUser, path_, false) ? RootHive::CurrentUser
                                                             : RootHive::LocalMachine;
}

void PerUserKeyStore::MoveToUser() {
  // Once the user's key exists, nothing is copied again, so machine values written later are never
  // copied.
  if (inner_.OpenKey(RootHive::CurrentUser, path_, false)) return;
  std::vector<RegistryData> values;
  // A machine's key that cannot be opened leaves the list empty, and the user's key is still
  // created, empty.
  if (const auto machine = inner_.OpenKey(RootHive::LocalMachine, path_, false)) {
    values = machine->AllValues();
  }
  const auto user = inner_.OpenKey(RootHive::CurrentUser, path_, true);
  if (!user) return;
  try {
    for (const RegistryData& value : values) {
      // Another copy that moved the key first may have written since.
      if (!user->ValueType(value.name)) user->WriteData(value);
    }
  } catch (const ERegistryException&) {
    // Half a copy would hide the rest of the machine's values for good.
    inner_.DeleteKeyTree(RootHive::CurrentUser, path_);
    throw;
  }
}

std::unique_ptr<RegistryKey> PerUserKeyStore::OpenKey(RootHive hive, const std::string& path,
                                                      bool create) {
  if (!Redirected(hive, path)) return inner_.OpenKey(hive, path, create);
  // A read goes to one hive only: the user's once it holds the key, otherwise the machine's.
  if (!create) return inner_.OpenKey(ReadHive(), path, false);
  MoveToUser();
  return inner_.OpenKey(RootHive::CurrentUser, path, true);
}

bool PerUserKeyStore::DeleteKeyTree(RootHive hive, const std::string& path) {
  if (!Redirected(hive, path)) {
    const bool deleted = inner_.DeleteKeyTree(hive, path);
    delete_failure_ = inner_.DeleteFailure();
    return deleted;
  }
  const bool user = inner_.DeleteKeyTree(RootHive::CurrentUser, path);
  // As in the classes store, the user's failure text wins, and the machine's is used only when the
  // user's delete left none.
  delete_failure_ = inner_.DeleteFailure();
  const bool machine = inner_.DeleteKeyTree(RootHive::LocalMachine, path);
  if (delete_failure_.empty()) delete_failure_ = inner_.DeleteFailure();
  return user || machine;
}

bool PerUserKeyStore::DeleteKeyIfEmpty(RootHive hive, const std::string& path) {
  // usersOwn holds for a key at or above path_. Example: with path_ "Software\\X", a request for
  // "Software" under the machine's hive deletes only the user's "Software", and only if it is
  // empty.
  const bool usersOwn = hive == RootHive::LocalMachine && KeyPathBelow(path_, path);
  if (!usersOwn && !Redirected(hive, path)) return inner_.DeleteKeyIfEmpty(hive, path);
  return inner_.DeleteKeyIfEmpty(RootHive::CurrentUser, path);
}

std::optional<RegistryReading> PerUserKeyStore::ReadValue(RootHive hive, const std::string& path,
                                                          const std::string& name) {
  if (!Redirected(hive, path)) return inner_.ReadValue(hive, path, name);
  if (auto reading = inner_.ReadValue(RootHive::CurrentUser, path, name)) return reading;
  // The user's key decides even where a key below it is missing.
  if (ReadHive() == RootHive::CurrentUser) return std::nullopt;
  return inner_.ReadValue(RootHive::LocalMachine, path, name);
}

}  // namespace tb
