#include "platform/win32/windows_api.h"

#include <fstream>

#include "case_twin.h"
#include "platform/win32/unique_handle.h"

namespace tb::testing {
namespace {

using UnixFileName = char*(CDECL*)(const wchar_t*);

std::string HostPath(const std::wstring& path) {
  const FARPROC found = GetProcAddress(GetModuleHandleW(L"kernel32"), "wine_get_unix_file_name");
  const auto unix_file_name = reinterpret_cast<UnixFileName>(reinterpret_cast<void*>(found));
  char* host = unix_file_name ? unix_file_name(path.c_str()) : nullptr;
  if (!host) return "";
  std::string result = host;
  HeapFree(GetProcessHeap(), 0, host);
  return result;
}

// Whether the folder of path lists its name spelled exactly so.
bool Listed(const std::filesystem::path& path) {
  WIN32_FIND_DATAW entry;
  const win32::UniqueFind search(
      FindFirstFileW((path.parent_path().wstring() + L"\\*").c_str(), &entry));
  if (!search) return false;
  do {
    if (path.filename().wstring() == entry.cFileName) return true;
  } while (FindNextFileW(search.Get(), &entry));
  return false;
}

}  // namespace

// Written under a name of its own, then moved onto the twin's name by the
// host's mv, which does not fold letter case.
bool WriteCaseTwin(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::path staged = path;
  staged += L".staged";
  std::ofstream(staged, std::ios::binary) << bytes;
  const std::string host_staged = HostPath(staged.wstring());
  const std::string host_folder = HostPath(path.parent_path().wstring());
  if (host_staged.empty() || host_folder.empty()) {
    DeleteFileW(staged.wstring().c_str());
    return false;
  }
  // Double quotes: a Windows command line does not quote with single ones.
  std::string command =
      "/bin/mv -n \"" + host_staged + "\" \"" + host_folder + "/" + path.filename().string() + "\"";
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process)) {
    return false;
  }
  WaitForSingleObject(process.hProcess, 30000);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  // The host program may still be running when its handle is signalled.
  for (int attempt = 0; attempt < 100; ++attempt) {
    if (Listed(path)) return true;
    Sleep(50);
  }
  return false;
}

}  // namespace tb::testing
