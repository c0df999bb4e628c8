/*
 * Redirects the machine's classes keys to the user's classes keys. UserPath decides which requests
 * are redirected, and each method then goes to the user's key, the machine's, or both, with reads
 * trying the user's key first.
 */
#include "registry/per_user_classes_store.h"

#include "registry/registry_tree.h"

namespace tb {

std::optional<std::string> PerUserClassesStore::UserPath(RootHive hive, const std::string& path) {
  if (hive != RootHive::LocalMachine) return std::nullopt;
  const auto below = KeyPathBelow(path, kMachineClassesKey);
  if (!below) return std::nullopt;
  // Example: a remainder ".mp3" below the machine's classes key gives "Software\\Classes\\.mp3",
  // and an empty remainder gives the user's classes key itself.
  return below->empty() ? std::string(kUserClassesKey) : kUserClassesKey + ("\\" + *below);
}

std::unique_ptr<RegistryKey> PerUserClassesStore::OpenKey(RootHive hive, const std::string& path,
                                                          bool create) {
  const auto userPath = UserPath(hive, path);
  if (!userPath) return inner_.OpenKey(hive, path, create);
  if (create) return inner_.OpenKey(RootHive::CurrentUser, *userPath, true);
  if (auto key = inner_.OpenKey(RootHive::CurrentUser, *userPath, false)) return key;
  // Only an open falls back to the machine's key, which the Win32 store may then open read-only.
  return inner_.OpenKey(hive, path, false);
}

bool PerUserClassesStore::DeleteKeyTree(RootHive hive, const std::string& path) {
  const auto userPath = UserPath(hive, path);
  bool user = false;
  delete_failure_.clear();
  if (userPath) {
    user = inner_.DeleteKeyTree(RootHive::CurrentUser, *userPath);
    delete_failure_ = inner_.DeleteFailure();
  }
  const bool machine = inner_.DeleteKeyTree(hive, path);
  // The user's failure text is kept first; the machine's replaces it only when the user's delete
  // left none, so the first failure is the one reported.
  if (delete_failure_.empty()) delete_failure_ = inner_.DeleteFailure();
  // True when either delete removed a key.
  return user || machine;
}

bool PerUserClassesStore::DeleteKeyIfEmpty(RootHive hive, const std::string& path) {
  const auto userPath = UserPath(hive, path);
  if (!userPath) return inner_.DeleteKeyIfEmpty(hive, path);
  return inner_.DeleteKeyIfEmpty(RootHive::CurrentUser, *userPath);
}

std::optional<RegistryReading> PerUserClassesStore::ReadValue(RootHive hive,
                                                              const std::string& path,
                                                              const std::string& name) {
  const auto userPath = UserPath(hive, path);
  if (userPath) {
    if (auto reading = inner_.ReadValue(RootHive::CurrentUser, *userPath, name)) return reading;
  }
  return inner_.ReadValue(hive, path, name);
}

}  // namespace tb
