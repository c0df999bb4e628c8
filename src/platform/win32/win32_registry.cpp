/*
 * Implements the registry store on the Win32 registry calls. HiveHandle and WidePath turn a hive
 * and a backslash path into what those calls take. Win32RegistryStore opens, creates and deletes
 * keys, and each key it opens becomes a Win32RegistryKey that reads and writes values through its
 * own handle. Strings cross through ToWide and FromWideLossy, and value bytes through the value
 * codec. Create and delete failures are kept as text in the store until the next create or delete,
 * for CreateFailure and DeleteFailure to report. MakePlatformRegistryStore wraps the raw store in
 * the per-user classes store and then in the per-user settings key store.
 */
#include "platform/win32/win32_registry.h"

#include "platform/win32/windows_api.h"

#include "core/settings_key.h"
#include "platform/platform.h"
#include "platform/win32/unique_handle.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/win32_error.h"
#include "registry/per_user_classes_store.h"
#include "registry/per_user_key_store.h"
#include "registry/registry_tree.h"
#include "registry/value_codec.h"

namespace tb::win32 {
namespace {

// Maps each RootHive to its predefined handle; the return after the switch gives the current
// user's hive for a value outside the enumeration.
HKEY HiveHandle(RootHive hive) {
  switch (hive) {
    case RootHive::ClassesRoot:
      return HKEY_CLASSES_ROOT;
    case RootHive::CurrentConfig:
      return HKEY_CURRENT_CONFIG;
    case RootHive::CurrentUser:
      return HKEY_CURRENT_USER;
    case RootHive::DynData:
      return HKEY_DYN_DATA;
    case RootHive::LocalMachine:
      return HKEY_LOCAL_MACHINE;
    case RootHive::Users:
      return HKEY_USERS;
  }
  return HKEY_CURRENT_USER;
}

// The path below the hive, or nothing for a path with an empty name in it.
std::optional<std::wstring> WidePath(const std::string& path) {
  // The names from SplitKeyPath are joined with one backslash between each pair and none before
  // the first, so an empty list gives an empty path, which both delete methods refuse.
  const auto names = SplitKeyPath(path);
  if (!names) return std::nullopt;
  std::wstring wide;
  for (const std::u16string& name : *names) {
    if (!wide.empty()) wide.push_back(L'\\');
    // Each UTF-16 unit is copied unit for unit, as wchar_t has the same width on Windows.
    wide.append(name.begin(), name.end());
  }
  return wide;
}

// A key open on one handle, which it owns. Every read and write names its value and throws on
// failure, except ValueType, which answers nothing instead.
class Win32RegistryKey : public RegistryKey {
 public:
  explicit Win32RegistryKey(UniqueKey key) : key_(std::move(key)) {}

  // Asks for the type only, with no data buffer, so it serves as an existence test: any failure, a
  // missing value among them, gives nothing.
  std::optional<std::uint32_t> ValueType(const std::string& name) override {
    DWORD type = 0;
    if (RegQueryValueExW(key_.Get(), ToWide(name).c_str(), nullptr, &type, nullptr, nullptr) !=
        ERROR_SUCCESS) {
      return std::nullopt;
    }
    return type;
  }

  std::string ReadString(const std::string& name) override {
    // REG_EXPAND_SZ is accepted too and returned as stored, without expanding it; characters the
    // narrow text cannot hold are lost.
    const std::u16string text = TextOfRegistryData(Read(name, REG_SZ, REG_EXPAND_SZ));
    return FromWideLossy(std::wstring(text.begin(), text.end()));
  }

  std::uint32_t ReadDword(const std::string& name) override {
    // Read already refuses any other type, so a failed decode by DwordOfRegistryData is also
    // reported as a wrong type.
    const auto number = DwordOfRegistryData(Read(name, REG_DWORD, REG_DWORD));
    if (!number) throw InvalidDataType(name);
    return *number;
  }

  void WriteString(const std::string& name, const std::string& text) override {
    const std::wstring wide = ToWide(text);
    // The text goes to UTF-16, RegistryTextData encodes it, and it is stored as REG_SZ.
    Write(name, REG_SZ, RegistryTextData(std::u16string(wide.begin(), wide.end())));
  }

  void WriteDword(const std::string& name, std::uint32_t value) override {
    Write(name, REG_DWORD, RegistryDwordData(value));
  }

  void WriteBinary(const std::string& name, const std::string& bytes) override {
    // The bytes are stored exactly as given.
    Write(name, REG_BINARY, bytes);
  }

  std::vector<RegistryData> AllValues() override {
    DWORD count = 0;
    DWORD longestName = 0;
    DWORD longestData = 0;
    // Sizes both buffers once, from the longest value name and the longest data in the key, and
    // then enumerates by index.
    if (RegQueryInfoKeyW(key_.Get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &count,
                         &longestName, &longestData, nullptr, nullptr) != ERROR_SUCCESS) {
      throw ERegistryException("Failed to get the values of a key");
    }
    std::vector<RegistryData> values;
    // One unit more than the longest name, for the terminating null that RegEnumValueW writes but
    // does not count.
    std::wstring name(longestName + 1, L'\0');
    std::string data(longestData, '\0');
    for (DWORD index = 0; index < count; ++index) {
      // The full buffer sizes are passed again on each pass, since every call overwrites them with
      // the lengths it found.
      DWORD nameLength = static_cast<DWORD>(name.size());
      DWORD size = static_cast<DWORD>(data.size());
      DWORD type = 0;
      if (RegEnumValueW(key_.Get(), index, name.data(), &nameLength, nullptr, &type,
                        reinterpret_cast<BYTE*>(data.data()), &size) != ERROR_SUCCESS) {
        throw ERegistryException("Failed to get the values of a key");
      }
      // Only the returned lengths are kept, so the name loses its null and the data its unused
      // tail.
      values.push_back({FromWideLossy(name.substr(0, nameLength)), type, data.substr(0, size)});
    }
    return values;
  }

  // Writes the bytes under the type they carry, as AllValues returned them, so that MoveToUser can
  // copy a value of any type unchanged.
  void WriteData(const RegistryData& value) override { Write(value.name, value.type, value.bytes); }

 private:
  // Makes two queries. The first gets the type and size, so that a value of neither type is
  // refused before any buffer is made; the second fills a buffer of that size. ReadDword passes
  // the same type twice to accept only one.
  std::string Read(const std::string& name, DWORD type, DWORD other_type) {
    const std::wstring wide = ToWide(name);
    DWORD found = 0;
    DWORD size = 0;
    if (RegQueryValueExW(key_.Get(), wide.c_str(), nullptr, &found, nullptr, &size) !=
        ERROR_SUCCESS) {
      throw FailedToGetData(name);
    }
    if (found != type && found != other_type) throw InvalidDataType(name);
    std::string data(size, '\0');
    if (RegQueryValueExW(key_.Get(), wide.c_str(), nullptr, &found,
                         reinterpret_cast<BYTE*>(data.data()), &size) != ERROR_SUCCESS) {
      throw FailedToGetData(name);
    }
    // The second query reports the bytes it actually wrote, and the buffer is cut to them.
    data.resize(size);
    return data;
  }

  void Write(const std::string& name, DWORD type, const std::string& data) {
    if (RegSetValueExW(key_.Get(), ToWide(name).c_str(), 0, type,
                       reinterpret_cast<const BYTE*>(data.data()),
                       static_cast<DWORD>(data.size())) != ERROR_SUCCESS) {
      throw FailedToSetData(name);
    }
  }

  UniqueKey key_;
};

// Keys are opened with full access where the user is allowed it, and read-only otherwise.
class Win32RegistryStore : public RegistryStore {
 public:
  std::unique_ptr<RegistryKey> OpenKey(RootHive hive, const std::string& path,
                                       bool create) override {
    const auto wide = WidePath(path);
    if (!wide) return nullptr;
    UniqueKey key;
    if (create) create_failure_.clear();
    // Creating also opens a key that already exists; REG_OPTION_NON_VOLATILE keeps the key across
    // restarts.
    LSTATUS status =
        create
            ? RegCreateKeyExW(HiveHandle(hive), wide->c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                              KEY_ALL_ACCESS, nullptr, key.Put(), nullptr)
            : RegOpenKeyExW(HiveHandle(hive), wide->c_str(), 0, KEY_ALL_ACCESS, key.Put());
    // A standard user may read the machine's keys but not write them: such a
    // key still reads, and its writes are refused as writes.
    if (!create && status == ERROR_ACCESS_DENIED) {
      // Only an open is retried; a refused create falls through to the failure text below.
      status = RegOpenKeyExW(HiveHandle(hive), wide->c_str(), 0, KEY_READ, key.Put());
    }
    if (status != ERROR_SUCCESS) {
      if (create) {
        // The path's leading backslash is dropped, so that exactly one backslash follows the hive
        // name; the text ends with the system's message for the status.
        create_failure_ = "cannot create " + HiveName(hive) + "\\" +
                          (path.starts_with('\\') ? path.substr(1) : path) + ": " +
                          SystemText(status);
      }
      return nullptr;
    }
    return std::make_unique<Win32RegistryKey>(std::move(key));
  }

  std::string CreateFailure() const override { return create_failure_; }

  // Deletes the key and everything below it. A key that is already missing returns false but sets
  // no failure text, so callers can tell an absent key from a refused delete.
  bool DeleteKeyTree(RootHive hive, const std::string& path) override {
    delete_failure_.clear();
    const auto wide = WidePath(path);
    // An empty path would empty the whole hive.
    if (!wide || wide->empty()) return false;
    const LSTATUS status = RegDeleteTreeW(HiveHandle(hive), wide->c_str());
    if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND) {
      delete_failure_ = "cannot delete " + HiveName(hive) + "\\" +
                        (path.starts_with('\\') ? path.substr(1) : path) + ": " +
                        SystemText(status);
    }
    return status == ERROR_SUCCESS;
  }

  std::string DeleteFailure() const override { return delete_failure_; }

  // Opens read-only to count subkeys and values. A failure to open or count, or any key or value
  // found, leaves the key in place and returns false, and sets no failure text.
  bool DeleteKeyIfEmpty(RootHive hive, const std::string& path) override {
    const auto wide = WidePath(path);
    if (!wide || wide->empty()) return false;
    {
      // The handle lives only in this block, so it is closed again before the delete below.
      UniqueKey key;
      if (RegOpenKeyExW(HiveHandle(hive), wide->c_str(), 0, KEY_READ, key.Put()) != ERROR_SUCCESS) {
        return false;
      }
      DWORD keys = 0;
      DWORD values = 0;
      if (RegQueryInfoKeyW(key.Get(), nullptr, nullptr, nullptr, &keys, nullptr, nullptr, &values,
                           nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS ||
          keys != 0 || values != 0) {
        return false;
      }
    }
    // RegDeleteKeyW itself refuses a key that still has keys below it.
    return RegDeleteKeyW(HiveHandle(hive), wide->c_str()) == ERROR_SUCCESS;
  }

 private:
  std::string create_failure_;
  std::string delete_failure_;
};

}  // namespace

// The raw store, with no per-user redirection.
std::unique_ptr<RegistryStore> MakeWin32RegistryStore() {
  return std::make_unique<Win32RegistryStore>();
}

}  // namespace tb::win32

namespace tb {

// Each user keeps the settings and the context-menu verb: without elevation
// a program may not write the machine's keys, and a 64-bit program gets no
// registry virtualization.
std::unique_ptr<RegistryStore> MakePlatformRegistryStore() {
  // The settings store is outermost, so a settings request is sent to the user's hive first. The
  // classes store below it then sees the user's hive and passes that request through, while it
  // still redirects the machine's classes keys.
  return std::make_unique<PerUserKeyStore>(
      std::make_unique<PerUserClassesStore>(win32::MakeWin32RegistryStore()), kSettingsKey);
}

}  // namespace tb
