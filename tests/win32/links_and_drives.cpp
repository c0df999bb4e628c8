#include "links_and_drives.h"

#include "platform/win32/windows_api.h"

#include <winioctl.h>

#include <cstring>
#include <stdexcept>
#include <vector>

namespace tb::testing {

namespace {

// The layout DeviceIoControl expects for a mount point (junction).
struct MountPointReparseBuffer {
  DWORD ReparseTag;
  WORD ReparseDataLength;
  WORD Reserved;
  WORD SubstituteNameOffset;
  WORD SubstituteNameLength;
  WORD PrintNameOffset;
  WORD PrintNameLength;
  WCHAR PathBuffer[1];
};

using UnixFileName = char*(CDECL*)(const wchar_t*);

// Wine's own export that names the host path of a Windows path; absent on Windows.
UnixFileName WineUnixFileName() {
  const FARPROC found = GetProcAddress(GetModuleHandleW(L"kernel32"), "wine_get_unix_file_name");
  return reinterpret_cast<UnixFileName>(reinterpret_cast<void*>(found));
}

std::string HostPath(const std::wstring& path) {
  const UnixFileName unix_file_name = WineUnixFileName();
  char* host = unix_file_name ? unix_file_name(path.c_str()) : nullptr;
  if (!host) throw std::runtime_error("no host path");
  std::string result = host;
  HeapFree(GetProcessHeap(), 0, host);
  return result;
}

// Wine starts host programs like Windows ones. Their exit codes do not
// always come through, so callers check the result themselves.
void RunHostCommand(std::string command) {
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process)) {
    return;
  }
  WaitForSingleObject(process.hProcess, 30000);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
}

// Under Wine the host program may still be running when its process handle
// is signalled: give its result a moment to appear.
template <typename Done>
bool Eventually(Done done) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    if (done()) return true;
    Sleep(50);
  }
  return false;
}

bool SetJunction(const std::wstring& link, const std::wstring& target) {
  const HANDLE directory =
      CreateFileW(link.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                  FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (directory == INVALID_HANDLE_VALUE) return false;
  const std::wstring substitute = L"\\??\\" + target;
  const std::size_t name_bytes = substitute.size() * sizeof(wchar_t);
  std::vector<char> buffer(sizeof(MountPointReparseBuffer) + name_bytes + 2 * sizeof(wchar_t));
  auto* mount = reinterpret_cast<MountPointReparseBuffer*>(buffer.data());
  mount->ReparseTag = IO_REPARSE_TAG_MOUNT_POINT;
  mount->SubstituteNameLength = static_cast<WORD>(name_bytes);
  mount->PrintNameOffset = static_cast<WORD>(name_bytes + sizeof(wchar_t));
  std::memcpy(mount->PathBuffer, substitute.c_str(), name_bytes);
  // Header of the names, both names and their two terminators.
  mount->ReparseDataLength = static_cast<WORD>(4 * sizeof(WORD) + name_bytes + 2 * sizeof(wchar_t));
  DWORD returned = 0;
  const BOOL ok = DeviceIoControl(directory, FSCTL_SET_REPARSE_POINT, buffer.data(),
                                  mount->ReparseDataLength + 8, nullptr, 0, &returned, nullptr);
  CloseHandle(directory);
  return ok != 0;
}

}  // namespace

std::wstring HostTempFolder() {
  const DWORD attributes = GetFileAttributesW(L"Z:\\tmp");
  const bool host_tmp =
      attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  return WineUnixFileName() && host_tmp ? L"Z:\\tmp" : L"";
}

void MakeDirectoryJunction(const std::wstring& link, const std::wstring& target) {
  if (!CreateDirectoryW(link.c_str(), nullptr)) throw std::runtime_error("cannot make link dir");
  if (SetJunction(link, target)) return;
  const std::string host_link = HostPath(link);
  RemoveDirectoryW(link.c_str());
  // Quoted, as Windows splits a command line: names may hold spaces.
  if (WineUnixFileName()) {
    RunHostCommand("/bin/ln -s -n \"" + HostPath(target) + "\" \"" + host_link + "\"");
  }
  const bool made = Eventually([&] {
    const DWORD attributes = GetFileAttributesW(link.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
  });
  if (!made) {
    throw std::runtime_error("cannot make a junction");
  }
}

bool MakeHostFileLink(const std::wstring& link, const std::wstring& target) {
  if (!WineUnixFileName()) return false;
  RunHostCommand("/bin/ln -s \"" + HostPath(target) + "\" \"" + HostPath(link) + "\"");
  return Eventually([&] { return GetFileAttributesW(link.c_str()) != INVALID_FILE_ATTRIBUTES; });
}

MappedDrive::MappedDrive(const std::wstring& folder) {
  for (wchar_t letter = L'T'; letter > L'F' && !letter_; --letter) {
    const std::wstring drive = std::wstring(1, letter) + L":";
    if (GetFileAttributesW((drive + L"\\").c_str()) != INVALID_FILE_ATTRIBUTES) continue;
    if (!WineUnixFileName()) {
      if (!DefineDosDeviceW(0, drive.c_str(), folder.c_str())) continue;
    } else {
      // The prefix's drive links sit beside "c:".
      std::string devices = HostPath(L"C:\\");
      devices.resize(devices.size() - std::strlen("c:/"));
      const std::string host_link = devices + static_cast<char>(towlower(letter)) + ":";
      // A link that exists already belongs to a drive that is absent for now
      // and stays as it is.
      RunHostCommand("/bin/ln -s -n " + HostPath(folder) + " " + host_link);
      const bool mapped = Eventually(
          [&] { return GetFileAttributesW((drive + L"\\").c_str()) != INVALID_FILE_ATTRIBUTES; });
      if (!mapped) continue;
      host_link_ = host_link;
    }
    letter_ = letter;
  }
  if (!letter_) throw std::runtime_error("no free drive letter");
}

MappedDrive::~MappedDrive() {
  const std::wstring drive = std::wstring(1, letter_) + L":";
  if (host_link_.empty()) {
    DefineDosDeviceW(DDD_REMOVE_DEFINITION, drive.c_str(), nullptr);
  } else {
    RunHostCommand("/bin/rm -f " + host_link_);
  }
}

std::string MappedDrive::Root() const {
  return std::string(1, static_cast<char>(letter_)) + ":\\";
}

}  // namespace tb::testing
