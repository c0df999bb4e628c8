#include "platform/win32/win32_registry.h"

#include <windows.h>

#include "platform/platform.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/win32_error.h"
#include "registry/registry_tree.h"

namespace tb::win32 {
namespace {

std::string Quoted(const char* format, const std::string& name) {
  return std::string(format) + " '" + name + "'";
}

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
  const auto names = SplitKeyPath(path);
  if (!names) return std::nullopt;
  std::wstring wide;
  for (const std::u16string& name : *names) {
    if (!wide.empty()) wide.push_back(L'\\');
    wide.append(name.begin(), name.end());
  }
  return wide;
}

class Win32RegistryKey : public RegistryKey {
 public:
  explicit Win32RegistryKey(HKEY key) : key_(key) {}
  ~Win32RegistryKey() override { RegCloseKey(key_); }
  Win32RegistryKey(const Win32RegistryKey&) = delete;
  Win32RegistryKey& operator=(const Win32RegistryKey&) = delete;

  std::optional<std::uint32_t> ValueType(const std::string& name) override {
    DWORD type = 0;
    if (RegQueryValueExW(key_, ToWide(name).c_str(), nullptr, &type, nullptr, nullptr) !=
        ERROR_SUCCESS) {
      return std::nullopt;
    }
    return type;
  }

  std::string ReadString(const std::string& name) override {
    const std::string data = Read(name, REG_SZ, REG_EXPAND_SZ);
    std::wstring text;
    for (std::size_t i = 0; i + 1 < data.size(); i += 2) {
      const wchar_t c = static_cast<wchar_t>(static_cast<unsigned char>(data[i]) |
                                             static_cast<unsigned char>(data[i + 1]) << 8);
      if (c == L'\0') break;
      text.push_back(c);
    }
    return FromWideLossy(text);
  }

  std::uint32_t ReadDword(const std::string& name) override {
    const std::string data = Read(name, REG_DWORD, REG_DWORD);
    if (data.size() != 4) throw ERegistryException(Quoted("Invalid data type for", name));
    std::uint32_t number = 0;
    for (int i = 3; i >= 0; --i) number = number << 8 | static_cast<unsigned char>(data[i]);
    return number;
  }

  void WriteString(const std::string& name, const std::string& text) override {
    const std::wstring wide = ToWide(text);
    Write(name, REG_SZ, reinterpret_cast<const BYTE*>(wide.c_str()),
          (wide.size() + 1) * sizeof(wchar_t));
  }

  void WriteDword(const std::string& name, std::uint32_t value) override {
    const DWORD number = value;
    Write(name, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number);
  }

  void WriteBinary(const std::string& name, const std::string& bytes) override {
    Write(name, REG_BINARY, reinterpret_cast<const BYTE*>(bytes.data()), bytes.size());
  }

 private:
  std::string Read(const std::string& name, DWORD type, DWORD other_type) {
    const std::wstring wide = ToWide(name);
    DWORD found = 0;
    DWORD size = 0;
    if (RegQueryValueExW(key_, wide.c_str(), nullptr, &found, nullptr, &size) != ERROR_SUCCESS) {
      throw ERegistryException(Quoted("Failed to get data for", name));
    }
    if (found != type && found != other_type) {
      throw ERegistryException(Quoted("Invalid data type for", name));
    }
    std::string data(size, '\0');
    if (RegQueryValueExW(key_, wide.c_str(), nullptr, &found, reinterpret_cast<BYTE*>(data.data()),
                         &size) != ERROR_SUCCESS) {
      throw ERegistryException(Quoted("Failed to get data for", name));
    }
    data.resize(size);
    return data;
  }

  void Write(const std::string& name, DWORD type, const BYTE* data, std::size_t size) {
    if (RegSetValueExW(key_, ToWide(name).c_str(), 0, type, data, static_cast<DWORD>(size)) !=
        ERROR_SUCCESS) {
      throw ERegistryException(Quoted("Failed to set data for", name));
    }
  }

  HKEY key_;
};

class Win32RegistryStore : public RegistryStore {
 public:
  std::unique_ptr<RegistryKey> OpenKey(RootHive hive, const std::string& path,
                                       bool create) override {
    const auto wide = WidePath(path);
    if (!wide) return nullptr;
    HKEY key = nullptr;
    if (create) create_failure_.clear();
    const LSTATUS status =
        create ? RegCreateKeyExW(HiveHandle(hive), wide->c_str(), 0, nullptr,
                                 REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key, nullptr)
               : RegOpenKeyExW(HiveHandle(hive), wide->c_str(), 0, KEY_ALL_ACCESS, &key);
    if (status != ERROR_SUCCESS) {
      if (create) {
        create_failure_ = "cannot create " + HiveName(hive) + "\\" +
                          (path.starts_with('\\') ? path.substr(1) : path) + ": " +
                          SystemText(status);
      }
      return nullptr;
    }
    return std::make_unique<Win32RegistryKey>(key);
  }

  std::string CreateFailure() const override { return create_failure_; }

  bool DeleteKeyTree(RootHive hive, const std::string& path) override {
    const auto wide = WidePath(path);
    // An empty path would empty the whole hive.
    if (!wide || wide->empty()) return false;
    return RegDeleteTreeW(HiveHandle(hive), wide->c_str()) == ERROR_SUCCESS;
  }

 private:
  std::string create_failure_;
};

}  // namespace

std::unique_ptr<RegistryStore> MakeWin32RegistryStore() {
  return std::make_unique<Win32RegistryStore>();
}

}  // namespace tb::win32

namespace tb {

std::unique_ptr<RegistryStore> MakePlatformRegistryStore() {
  return win32::MakeWin32RegistryStore();
}

}  // namespace tb
