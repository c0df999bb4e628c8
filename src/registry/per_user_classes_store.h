#pragma once

#include <memory>
#include <optional>
#include <string>

#include "registry/pass_through_store.h"

// HKEY_LOCAL_MACHINE\SOFTWARE\Classes as a standard user's shell sees it,
// for a program that addresses the classes there but may not write the
// machine's keys (a standard user on Windows).
//
// A key below it reads from the same key below
// HKEY_CURRENT_USER\Software\Classes where the user has that key, and from
// the machine's otherwise: the merged view of HKEY_CLASSES_ROOT. Keys are
// created for the user alone. Deleting a key deletes the user's and the
// machine's; DeleteFailure tells why the machine's stayed. Deleting an empty
// key deletes the user's only: what the program made is the user's, an empty
// key of the machine's an administrator's. Every other request passes
// through.
namespace tb {

inline constexpr char kMachineClassesKey[] = "SOFTWARE\\Classes";
inline constexpr char kUserClassesKey[] = "Software\\Classes";

class PerUserClassesStore : public PassThroughStore {
 public:
  using PassThroughStore::PassThroughStore;

  std::unique_ptr<RegistryKey> OpenKey(RootHive hive, const std::string& path,
                                       bool create) override;
  bool DeleteKeyTree(RootHive hive, const std::string& path) override;
  bool DeleteKeyIfEmpty(RootHive hive, const std::string& path) override;
  std::optional<RegistryReading> ReadValue(RootHive hive, const std::string& path,
                                           const std::string& name) override;

 private:
  // The user's path of a machine's classes key; nothing for any other key.
  static std::optional<std::string> UserPath(RootHive hive, const std::string& path);
};

}  // namespace tb
