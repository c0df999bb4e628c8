#include <windows.h>

#include <algorithm>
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

// Written under their own names into a folder of their own beside the
// others, then moved into folder by the host's mv, which does not fold
// letter case. Starting a host program is the slow part: one moves all.
bool WriteCaseTwins(const std::filesystem::path& folder,
                    const std::map<std::string, std::string>& twins) {
  const std::filesystem::path staging = folder / "case-twins.staged";
  std::filesystem::create_directory(staging);
  const std::string host_staging = HostPath(staging.wstring());
  const std::string host_folder = HostPath(folder.wstring());
  // Double quotes: a Windows command line does not quote with single ones.
  std::string command = "/bin/mv -n";
  for (const auto& [name, bytes] : twins) {
    std::ofstream(staging / name, std::ios::binary) << bytes;
    command += " \"" + host_staging + "/" + name + "\"";
  }
  command += " \"" + host_folder + "/\"";
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  const bool started = !host_staging.empty() && !host_folder.empty() &&
                       CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                      nullptr, &startup, &process);
  if (started) {
    WaitForSingleObject(process.hProcess, 30000);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
  // The host program may still be running when its handle is signalled.
  bool moved = false;
  for (int attempt = 0; started && !moved && attempt < 5000; ++attempt) {
    moved = std::all_of(twins.begin(), twins.end(),
                        [&](const auto& twin) { return Listed(folder / twin.first); });
    if (!moved) Sleep(1);
  }
  std::filesystem::remove_all(staging);
  return moved;
}

}  // namespace tb::testing
