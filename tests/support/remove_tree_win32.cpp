/*
 * Removes a file or a folder tree through the wide Windows calls. It sets each entry's attributes
 * to normal before deleting it, and empties folders depth first.
 */
#include "platform/win32/windows_api.h"

#include <filesystem>

#include "platform/win32/unique_handle.h"
#include "scratch_folder.h"

namespace tb::testing {

void RemoveTree(const std::filesystem::path& tree) {
  const std::wstring path = tree.wstring();
  const DWORD attributes = GetFileAttributesW(path.c_str());
  // A path whose attributes cannot be read, such as a missing one, is left alone and nothing is
  // reported.
  if (attributes == INVALID_FILE_ATTRIBUTES) return;
  SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    DeleteFileW(path.c_str());
    return;
  }
  // A link or junction is removed itself; what it points to is left alone.
  if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
    WIN32_FIND_DATAW entry;
    // The "\\*" pattern also lists "." and "..", which are skipped below so the walk never
    // recurses into the folder itself or its parent.
    const win32::UniqueFind search(FindFirstFileW((path + L"\\*").c_str(), &entry));
    if (search) {
      do {
        const std::wstring name = entry.cFileName;
        if (name != L"." && name != L"..") RemoveTree(path + L"\\" + name);
      } while (FindNextFileW(search.Get(), &entry));
    }
  }
  RemoveDirectoryW(path.c_str());
}

}  // namespace tb::testing
