#include "platform/win32/windows_api.h"

#include <fstream>
#include <vector>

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

// Runs command, a host program, and waits for its handle.
bool RunHostCommand(std::string command) {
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
  return true;
}

// Whether path shows before the deadline (GetTickCount64).
bool ListedBy(const std::filesystem::path& path, ULONGLONG deadline) {
  while (!Listed(path)) {
    if (GetTickCount64() > deadline) return false;
    Sleep(1);
  }
  return true;
}

}  // namespace

// Written under their own names into a folder of their own inside each
// folder, then moved out by the host's mv, which does not fold letter case.
// Starting a host program is the slow part: one shell moves the twins of
// many folders.
bool WriteCaseTwins(const std::vector<std::filesystem::path>& folders,
                    const std::map<std::string, std::string>& twins) {
  // Well within the 32767 characters of a command line.
  constexpr std::size_t kLongestScript = 16000;
  const std::filesystem::path kStaging = "case-twins.staged";
  std::vector<std::string> scripts(1);
  bool reachable = true;
  for (const std::filesystem::path& folder : folders) {
    std::filesystem::create_directory(folder / kStaging);
    const std::string host_staging = HostPath((folder / kStaging).wstring());
    const std::string host_folder = HostPath(folder.wstring());
    reachable = reachable && !host_staging.empty() && !host_folder.empty();
    // Single quotes for the shell, inside the double quotes of the
    // command line, which does not quote with single ones.
    std::string move = "mv -n";
    for (const auto& [name, bytes] : twins) {
      std::ofstream(folder / kStaging / name, std::ios::binary) << bytes;
      move += " '" + host_staging + "/" + name + "'";
    }
    move += " '" + host_folder + "/'; ";
    if (scripts.back().size() + move.size() > kLongestScript) scripts.emplace_back();
    scripts.back() += move;
  }
  for (const std::string& script : scripts) {
    reachable = reachable && RunHostCommand("/bin/sh -c \"" + script + "\"");
  }
  // The host program may still be running when its handle is signalled.
  const ULONGLONG deadline = GetTickCount64() + 5000;
  bool moved = reachable;
  for (const std::filesystem::path& folder : folders) {
    for (const auto& twin : twins) moved = moved && ListedBy(folder / twin.first, deadline);
    std::filesystem::remove_all(folder / kStaging);
  }
  return moved;
}

}  // namespace tb::testing
