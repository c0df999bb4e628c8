#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// The registry as the core sees it: root hives, "\"-separated key paths and
// typed values, every key with a default (unnamed) value. Names are
// Windows-1252 and match without regard to case, keeping the case they were
// created with. On Windows this is the real registry; elsewhere a store of
// the same model.
namespace tb {

enum class RootHive { ClassesRoot, CurrentConfig, CurrentUser, DynData, LocalMachine, Users };

// Value types, numbered as the registry numbers them.
namespace reg {
inline constexpr std::uint32_t kNone = 0;
inline constexpr std::uint32_t kSz = 1;
inline constexpr std::uint32_t kExpandSz = 2;
inline constexpr std::uint32_t kBinary = 3;
inline constexpr std::uint32_t kDword = 4;
inline constexpr std::uint32_t kMultiSz = 7;
inline constexpr std::uint32_t kQword = 11;
}  // namespace reg

// The registry layer's error: "Failed to set data for 'name'" and its kin.
class ERegistryException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A value as the registry keeps it: its name, its type and its bytes.
struct RegistryData {
  std::string name;
  std::uint32_t type = reg::kNone;
  std::string bytes;

  bool operator==(const RegistryData&) const = default;
};

// An open key; closed when destroyed. The empty name is the default value.
class RegistryKey {
 public:
  virtual ~RegistryKey() = default;

  // The value's type, or nothing when the value does not exist.
  virtual std::optional<std::uint32_t> ValueType(const std::string& name) = 0;

  // A REG_SZ value's text up to its first NUL. Raises ERegistryException
  // ("Failed to get data for '%s'", "Invalid data type for '%s'").
  virtual std::string ReadString(const std::string& name) = 0;
  virtual std::uint32_t ReadDword(const std::string& name) = 0;

  // A refused write raises ERegistryException "Failed to set data for '%s'".
  virtual void WriteString(const std::string& name, const std::string& text) = 0;
  virtual void WriteDword(const std::string& name, std::uint32_t value) = 0;
  virtual void WriteBinary(const std::string& name, const std::string& bytes) = 0;

  // Every value of the key as it is kept, and the write of one such value,
  // so that a key can be copied whole. WriteData refuses as the writes above.
  virtual std::vector<RegistryData> AllValues() = 0;
  virtual void WriteData(const RegistryData& value) = 0;
};

// What one read of a value found: its type (nothing when the value does not
// exist) and, for REG_SZ and REG_DWORD, its data.
struct RegistryReading {
  std::optional<std::uint32_t> type;
  std::string text;
  std::uint32_t number = 0;
};

// What keeps a store from being used as it is. Unreadable: nothing could be
// read, so every read finds nothing. Damaged: the data exist but part of them
// could not be understood, so reads would see only the rest.
struct RegistryStoreProblem {
  enum class Kind { Unreadable, Damaged };
  Kind kind;
  std::string message;  // names the store
};

class RegistryStore {
 public:
  virtual ~RegistryStore() = default;

  // Nothing when the store can be used as it is.
  virtual std::optional<RegistryStoreProblem> Problem() { return std::nullopt; }

  // Why the last OpenKey asked to create a key gave nothing, naming the store
  // and the reason; empty when it gave a key.
  virtual std::string CreateFailure() const { return {}; }

  // Why the last DeleteKeyTree left a key in place that exists, naming the
  // key and the reason; empty when it deleted it or found nothing to delete.
  virtual std::string DeleteFailure() const { return {}; }

  // Opens path (a leading "\" is allowed; the empty path is the hive itself)
  // with full access; with create, every missing key along it is created
  // first. Nothing when the key is missing or cannot be opened or created.
  // A store kept in a file that cannot be parsed raises ERegistryException
  // instead of creating, so that the file is never written over.
  virtual std::unique_ptr<RegistryKey> OpenKey(RootHive hive, const std::string& path,
                                               bool create) = 0;

  // Deletes the key at path with every key and value below it. False when
  // it does not exist or cannot be deleted; a hive is never deleted. Raises
  // like OpenKey for a file that cannot be parsed.
  virtual bool DeleteKeyTree(RootHive hive, const std::string& path) = 0;
  // Deletes the key at path when it holds no key and no value. False when
  // it was not deleted; a store that cannot tell deletes nothing.
  virtual bool DeleteKeyIfEmpty(RootHive, const std::string&) { return false; }

  // Opens path without creating it and reads name's type and, for REG_SZ
  // and REG_DWORD, its data, raising as ReadString and ReadDword do. Nothing
  // when the key cannot be opened. A store may answer from one look at its
  // data instead of three.
  virtual std::optional<RegistryReading> ReadValue(RootHive hive, const std::string& path,
                                                   const std::string& name);

  // From BeginSteadyReads to the matching EndSteadyReads (they nest) the
  // caller takes the store as other processes left it at the first read:
  // a store they share looks for their changes then, not on every read.
  // The process's own writes are seen at once.
  virtual void BeginSteadyReads() {}
  virtual void EndSteadyReads() {}
};

// Steady reads of store for as long as it lives, say one pass of a batch
// that reads the same values for every file: the pass works with one
// version of the settings, and a change saved meanwhile counts from the
// next pass on.
class SteadyReads {
 public:
  explicit SteadyReads(RegistryStore& store) : store_(store) { store_.BeginSteadyReads(); }
  ~SteadyReads() { store_.EndSteadyReads(); }
  SteadyReads(const SteadyReads&) = delete;
  SteadyReads& operator=(const SteadyReads&) = delete;

 private:
  RegistryStore& store_;
};

}  // namespace tb
