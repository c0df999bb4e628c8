#include "platform/win32/win32_folder_chain.h"

#include "platform/win32/windows_api.h"

#include <utility>

#include "platform/win32/win32_regular_file.h"

namespace tb::win32 {

UniqueFile OpenFolderItself(const std::wstring& path) {
  // Reading the listing is access that takes part in sharing, so that a
  // rename or removal (which asks for DELETE) is refused while it is held.
  UniqueFile folder(CreateFileW(
      path.c_str(), FILE_LIST_DIRECTORY, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
      FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  if (!folder) return folder;
  const auto refuse = [] {
    SetLastError(ERROR_ACCESS_DENIED);
    return UniqueFile();
  };
  // Attributes and tag in one cheap question (the volume serial of
  // GetFileInformationByHandle is a slow one under Wine).
  FILE_ATTRIBUTE_TAG_INFO tag{};
  if (!GetFileInformationByHandleEx(folder.Get(), FileAttributeTagInfo, &tag, sizeof tag) ||
      !(tag.FileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
    return refuse();
  }
  // Looked at by name too, now that the folder is held: Wine opens a host
  // link as the folder it points at.
  if (IsListedAsLink(path)) return refuse();
  if ((tag.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) && IsLinkTag(tag.ReparseTag)) {
    return refuse();
  }
  return folder;
}

FolderChain::Result FolderChain::Hold(const std::wstring& start,
                                      const std::vector<std::wstring>& folders) {
  held_.clear();
  std::wstring path = start;
  for (const std::wstring& folder : folders) {
    if (path.empty() || path.back() != L'\\') path += L'\\';
    path += folder;
    UniqueFile held = OpenFolderItself(path);
    if (!held) {
      const DWORD code = GetLastError();
      held_.clear();
      return code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND ? Result::kMissing
                                                                          : Result::kRefused;
    }
    held_.push_back(std::move(held));
  }
  return Result::kHeld;
}

}  // namespace tb::win32
