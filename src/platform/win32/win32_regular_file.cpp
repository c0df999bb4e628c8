#include "platform/win32/win32_regular_file.h"

#include "platform/win32/windows_api.h"

#include <optional>
#include <string>
#include <string_view>

#include "platform/win32/wide_text.h"
#include "platform/win32/win32_error.h"

namespace tb::win32 {

namespace {

constexpr char kLinkLeftAlone[] = "it is a symbolic link, which a batch leaves alone";
constexpr char kNotRegular[] = "it is not a regular file";

UniqueFile Open(const std::string& path, DWORD access, DWORD share, DWORD flags,
                const std::string& what) {
  UniqueFile file(
      CreateFileW(ToWidePath(path).c_str(), access, share, nullptr, OPEN_EXISTING, flags, nullptr));
  if (!file) ThrowLastError(what);
  return file;
}

// The volume serial makes this a slow call under Wine (a question to its
// mount manager): asked only where two files are compared.
BY_HANDLE_FILE_INFORMATION Information(HANDLE file, const std::string& what) {
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(file, &info)) ThrowLastError(what);
  return info;
}

FILE_ATTRIBUTE_TAG_INFO AttributesAndTag(HANDLE file, const std::string& what) {
  FILE_ATTRIBUTE_TAG_INFO tag{};
  if (!GetFileInformationByHandleEx(file, FileAttributeTagInfo, &tag, sizeof tag)) {
    ThrowLastError(what);
  }
  return tag;
}

std::wstring NameOf(const std::wstring& path) {
  return path.substr(path.find_last_of(L"\\/") + 1);
}

std::wstring FolderOf(const std::wstring& path) {
  const std::size_t separator = path.find_last_of(L"\\/");
  return separator == std::wstring::npos ? L"." : path.substr(0, separator + 1);
}

// A final path as a drive path is written: "\\?\C:\x" is "C:\x".
std::wstring WithoutLongPrefix(const std::wstring& final) {
  constexpr std::wstring_view kLong = L"\\\\?\\";
  if (final.starts_with(kLong) && final.size() > kLong.size() + 1 &&
      final[kLong.size() + 1] == L':') {
    return final.substr(kLong.size());
  }
  return final;
}

// The volume and file index of a folder; nothing when it cannot be opened.
std::optional<BY_HANDLE_FILE_INFORMATION> FolderIdentity(const std::wstring& folder) {
  const UniqueFile handle(CreateFileW(folder.c_str(), 0,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  BY_HANDLE_FILE_INFORMATION info{};
  if (!handle || !GetFileInformationByHandle(handle.Get(), &info)) return std::nullopt;
  return info;
}

}  // namespace

bool OpensAsItself(void* file, const std::wstring& path) {
  std::wstring final(32768, L'\0');
  const DWORD length =
      GetFinalPathNameByHandleW(file, final.data(), static_cast<DWORD>(final.size()), 0);
  if (length == 0 || length >= final.size()) return true;
  final.resize(length);
  const std::wstring name = NameOf(path);
  const std::wstring final_name = NameOf(final);
  if (CompareStringOrdinal(name.c_str(), static_cast<int>(name.size()), final_name.c_str(),
                           static_cast<int>(final_name.size()), TRUE) != CSTR_EQUAL) {
    return false;
  }
  // The same name in another folder is still another file. A final path
  // goes through no link, so a folder spelled exactly as its folder is that
  // folder; otherwise it may be reached by another path (a link above the
  // start folder, a mapped drive, a short name), so the folders are
  // compared as themselves, which costs two opens and, under Wine, two
  // questions to its mount manager.
  if (FolderOf(path) == FolderOf(WithoutLongPrefix(final))) return true;
  const auto folder = FolderIdentity(FolderOf(path));
  const auto final_folder = FolderIdentity(FolderOf(final));
  return !folder || !final_folder ||
         (folder->dwVolumeSerialNumber == final_folder->dwVolumeSerialNumber &&
          folder->nFileIndexHigh == final_folder->nFileIndexHigh &&
          folder->nFileIndexLow == final_folder->nFileIndexLow);
}

bool IsLinkTag(unsigned long tag) {
  return tag == 0 || IsReparseTagNameSurrogate(tag);
}

bool IsListedAsLink(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
    return false;
  }
  // The listing tells the reparse tag: a cloud file or folder is itself.
  std::wstring entry = path;
  while (entry.size() > 1 && (entry.back() == L'\\' || entry.back() == L'/')) entry.pop_back();
  WIN32_FIND_DATAW found{};
  const UniqueFind search(
      FindFirstFileExW(entry.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0));
  return !search || IsLinkTag(found.dwReserved0);
}

UniqueFile OpenRegularFile(const std::string& path, unsigned long access, unsigned long share,
                           unsigned long flags, const std::string& what) {
  UniqueFile file = Open(path, access, share, flags | FILE_FLAG_OPEN_REPARSE_POINT, what);
  if (GetFileType(file.Get()) != FILE_TYPE_DISK) ThrowError(ERROR_ACCESS_DENIED, what, kNotRegular);
  if (!OpensAsItself(file.Get(), ToWidePath(path))) {
    ThrowError(ERROR_ACCESS_DENIED, what, kLinkLeftAlone);
  }
  const FILE_ATTRIBUTE_TAG_INFO tag = AttributesAndTag(file.Get(), what);
  if (tag.FileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
    ThrowError(ERROR_ACCESS_DENIED, what, kNotRegular);
  }
  if (!(tag.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) return file;
  if (IsLinkTag(tag.ReparseTag)) ThrowError(ERROR_ACCESS_DENIED, what, kLinkLeftAlone);
  // A cloud or deduplicated file is read through its filter, so it is opened
  // again normally; it must still be the same file, not a link put there in
  // between.
  const BY_HANDLE_FILE_INFORMATION info = Information(file.Get(), what);
  UniqueFile plain = Open(path, access, share, flags, what);
  const BY_HANDLE_FILE_INFORMATION again = Information(plain.Get(), what);
  if (again.dwVolumeSerialNumber != info.dwVolumeSerialNumber ||
      again.nFileIndexHigh != info.nFileIndexHigh || again.nFileIndexLow != info.nFileIndexLow) {
    ThrowError(ERROR_ACCESS_DENIED, what, kLinkLeftAlone);
  }
  return plain;
}

}  // namespace tb::win32
