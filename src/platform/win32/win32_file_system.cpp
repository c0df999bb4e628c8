#include "platform/win32/win32_file_system.h"

#include "platform/win32/windows_api.h"

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/path_escape.h"
#include "core/paths.h"
#include "core/restoring_binary_file.h"
#include "core/temporary_name.h"
#include "core/windows1252.h"
#include "platform/win32/unique_handle.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/win32_error.h"
#include "platform/win32/win32_file_mask.h"
#include "platform/win32/win32_files.h"
#include "platform/win32/win32_folder_chain.h"
#include "platform/win32/win32_regular_file.h"

namespace tb::win32 {

namespace {

// The old volume-label bit; no file should carry it, but such an entry is never a file to rename.
constexpr DWORD kVolumeLabel = 0x08;
constexpr DWORD kSettableAttributes = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN |
                                      FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                                      FILE_ATTRIBUTE_NORMAL | FILE_ATTRIBUTE_TEMPORARY |
                                      FILE_ATTRIBUTE_OFFLINE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

// Calls visit with each entry matching mask (a path whose name may hold
// wildcards), in enumeration order; what names the listing in an error. No
// match is no failure.
void Enumerate(const std::string& mask, const std::string& what,
               const std::function<void(const wchar_t*, DWORD)>& visit) {
  const std::wstring wide_mask = ToWidePath(mask);
  WIN32_FIND_DATAW entry;
  const UniqueFind search(FindFirstFileExW(wide_mask.c_str(), FindExInfoBasic, &entry,
                                           FindExSearchNameMatch, nullptr, 0));
  if (!search) {
    const DWORD code = GetLastError();
    if (code == ERROR_FILE_NOT_FOUND || code == ERROR_NO_MORE_FILES) return;
    ThrowError(code, what);
  }
  const std::wstring name_mask = wide_mask.substr(wide_mask.find_last_of(L"\\/:") + 1);
  do {
    if (!MaskMatches(name_mask, entry.cFileName)) continue;
    visit(entry.cFileName, entry.dwFileAttributes);
  } while (FindNextFileW(search.Get(), &entry));
  const DWORD code = GetLastError();
  if (code != ERROR_NO_MORE_FILES) ThrowError(code, what);
}

bool Skipped(DWORD attributes) {
  return (attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | kVolumeLabel)) != 0;
}

bool IsDirectory(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool EqualIgnoringCase(const std::wstring& a, const std::wstring& b) {
  return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(),
                              static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

// The name of path as the directory stores it, in its own letter case.
std::optional<std::wstring> StoredName(const std::wstring& path) {
  WIN32_FIND_DATAW entry;
  if (!UniqueFind(FindFirstFileW(path.c_str(), &entry))) return std::nullopt;
  return std::wstring(entry.cFileName);
}

// Whether an entry other than the source itself holds the target's name in
// another letter case. A Linux folder seen through Wine, or an NTFS folder
// with case sensitivity on, can hold both; a change of case onto such a name
// would land on the other file. The last character of the name becomes "?"
// so that the search lists every spelling rather than one.
bool CaseTwinExists(const std::wstring& source, const std::wstring& target) {
  const std::size_t name_start = target.find_last_of(L"\\/:") + 1;
  const std::wstring source_name = source.substr(source.find_last_of(L"\\/:") + 1);
  const std::wstring target_name = target.substr(name_start);
  std::wstring pattern = target;
  pattern.back() = L'?';
  WIN32_FIND_DATAW entry;
  const UniqueFind search(FindFirstFileW(pattern.c_str(), &entry));
  if (!search) return false;
  do {
    if (entry.cFileName != source_name && EqualIgnoringCase(entry.cFileName, target_name)) {
      return true;
    }
  } while (FindNextFileW(search.Get(), &entry));
  return false;
}

// The old name with " (2)", " (3)", ... before its extension: a name the
// batch's search finds, for a file whose change of case could not be
// finished nor taken back.
bool MoveToFreeName(const std::wstring& step, const std::wstring& old_path) {
  const std::size_t name_start = old_path.find_last_of(L"\\/:") + 1;
  std::size_t dot = old_path.rfind(L'.');
  if (dot == std::wstring::npos || dot < name_start) dot = old_path.size();
  for (int number = 2; number < 100; ++number) {
    const std::wstring free_path =
        old_path.substr(0, dot) + L" (" + std::to_wstring(number) + L")" + old_path.substr(dot);
    if (MoveFileW(step.c_str(), free_path.c_str())) return true;
  }
  return false;
}

bool IsSeparator(char c) {
  return c == '\\' || c == '/';
}

// "C:", "C:\" and "\" and "\\server\share" name no directory to create.
std::size_t RootLength(const std::string& path) {
  if (path.size() >= 2 && path[1] == ':') return path.size() >= 3 && IsSeparator(path[2]) ? 3 : 2;
  if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) {
    std::size_t separators = 0;
    for (std::size_t i = 2; i < path.size(); ++i) {
      if (IsSeparator(path[i]) && ++separators == 2) return i + 1;
    }
    return path.size();
  }
  return !path.empty() && IsSeparator(path[0]) ? 1 : 0;
}

// folder with its separator at the end, as IsInsideFolder takes it.
std::string WithSeparator(const std::string& folder) {
  return folder.ends_with('\\') ? folder : folder + '\\';
}

// The names of relative, a path of bare names, one by one.
std::vector<std::string> Pieces(const std::string& relative) {
  std::vector<std::string> pieces;
  for (std::size_t start = 0;;) {
    const std::size_t end = relative.find('\\', start);
    pieces.push_back(relative.substr(start, end - start));
    if (end == std::string::npos) return pieces;
    start = end + 1;
  }
}

// The entry at path itself, never what a link points at, for a change of
// its attributes; invalid for a link, a device or what cannot be opened.
UniqueFile OpenEntryItself(const std::string& path) {
  UniqueFile entry(
      CreateFileW(ToWidePath(path).c_str(), FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES,
                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                  FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  // By name too: Wine opens a host link to a folder as that folder.
  if (!entry || GetFileType(entry.Get()) != FILE_TYPE_DISK || IsListedAsLink(ToWidePath(path)) ||
      !OpensAsItself(entry.Get(), ToWidePath(path))) {
    return UniqueFile();
  }
  FILE_ATTRIBUTE_TAG_INFO tag{};
  if (!GetFileInformationByHandleEx(entry.Get(), FileAttributeTagInfo, &tag, sizeof tag)) {
    return UniqueFile();
  }
  if ((tag.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) && IsLinkTag(tag.ReparseTag)) {
    return UniqueFile();
  }
  return entry;
}

constexpr char kOutside[] = "it lies outside the folder the batch was started on";
constexpr char kLinkOnTheWay[] = "a folder on its way is a link or not a folder";
constexpr char kFolderMissing[] = "a folder on its way is missing";
constexpr char kStartUnreachable[] = "the folder the batch was started on cannot be opened";
constexpr char kLinkNotMoved[] = "it is a link or junction, which a batch leaves alone";
constexpr char kNotRegularFile[] = "it is not a regular file";

// Raises IoError for a refusal of Locate; a missing folder fails as the
// system would fail it.
[[noreturn]] void ThrowPlaceError(const char* why, const std::string& what) {
  if (why == kFolderMissing) ThrowError(ERROR_PATH_NOT_FOUND, what);
  ThrowError(ERROR_ACCESS_DENIED, what, why);
}

}  // namespace

void Win32FileSystem::ConfineTo(const std::string& folder) {
  start_folder_ = TrimTrailingBackslash(folder, Separator());
  start_handle_.reset();
  if (start_folder_.empty()) return;
  // The start folder may be reached through links (the user chose it), but
  // it is held where it is for the whole batch. One that cannot be opened
  // leaves every path refused.
  UniqueFile start(CreateFileW(ToWidePath(start_folder_).c_str(), FILE_LIST_DIRECTORY,
                               FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                               FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (start) start_handle_ = std::shared_ptr<void>(start.Release(), CloseHandle);
}

const char* Win32FileSystem::Locate(const std::string& path, FolderChain& chain) const {
  if (start_folder_.empty()) return nullptr;
  const std::string trimmed = TrimTrailingBackslash(path, Separator());
  const std::string inside = WithSeparator(start_folder_);
  const bool is_start = EqualsIgnoreCase(trimmed, start_folder_);
  // Bare names only below it: no "..", no drive-relative or stream names.
  if (!is_start && !IsInsideFolder(trimmed, inside, Separator())) return kOutside;
  if (!start_handle_) return kStartUnreachable;
  if (is_start) return nullptr;
  std::vector<std::wstring> folders;
  for (const std::string& name : Pieces(trimmed.substr(inside.size()))) {
    folders.push_back(ToWidePath(name));
  }
  folders.pop_back();
  switch (chain.Hold(ToWidePath(inside), folders)) {
    case FolderChain::Result::kHeld:
      return nullptr;
    case FolderChain::Result::kMissing:
      return kFolderMissing;
    case FolderChain::Result::kRefused:
      break;
  }
  return kLinkOnTheWay;
}

bool Win32FileSystem::MayLook(const std::string& path) const {
  if (start_folder_.empty()) return true;
  FolderChain chain;
  const char* why = Locate(path, chain);
  // A missing folder on the way makes the path missing, as the look finds.
  return why == nullptr || why == kOutside || why == kFolderMissing;
}

std::unique_ptr<BinaryFile> Win32FileSystem::OpenBinary(const std::string& path, OpenMode mode) {
  FolderChain chain;
  if (const char* why = Locate(path, chain)) {
    const bool write = mode == OpenMode::ReadWrite;
    ThrowPlaceError(why, "cannot open " + path + (write ? " for writing" : " for reading"));
  }
  if (mode == OpenMode::ReadOnly) return OpenBinaryFile(path, mode);
  return std::make_unique<RestoringBinaryFile>(OpenBinaryFile(path, mode));
}

std::unique_ptr<TextFile> Win32FileSystem::OpenText(const std::string& path) {
  FolderChain chain;
  if (const char* why = Locate(path, chain)) {
    ThrowPlaceError(why, "cannot open " + path + " for reading");
  }
  return OpenTextFile(path);
}

std::int64_t Win32FileSystem::GetAttributes(const std::string& path) {
  if (!MayLook(path)) return -1;
  const DWORD attributes = GetFileAttributesW(ToWidePath(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return -1;
  return attributes;
}

bool Win32FileSystem::SetAttributes(const std::string& path, std::uint32_t attributes) {
  FolderChain chain;
  if (Locate(path, chain)) return false;
  // Set through a handle of the entry itself, so a link is never changed
  // nor followed.
  const UniqueFile entry = OpenEntryItself(path);
  if (!entry) return false;
  FILE_BASIC_INFO basic{};
  // Zero would mean "no change": a file without any of the bits is normal.
  basic.FileAttributes = (attributes & kSettableAttributes) | FILE_ATTRIBUTE_NORMAL;
  return SetFileInformationByHandle(entry.Get(), FileBasicInfo, &basic, sizeof basic) != 0;
}

bool Win32FileSystem::FileExists(const std::string& path) {
  if (!MayLook(path)) return false;
  const DWORD attributes = GetFileAttributesW(ToWidePath(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

PathKind Win32FileSystem::KindOf(const std::string& path) {
  if (!MayLook(path)) return PathKind::kOther;
  const DWORD attributes = GetFileAttributesW(ToWidePath(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD code = GetLastError();
    return code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND ? PathKind::kMissing
                                                                        : PathKind::kOther;
  }
  const PathKind kind =
      (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? PathKind::kFolder : PathKind::kFile;
  if (!(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) return kind;
  return IsListedAsLink(ToWidePath(path)) ? PathKind::kLink : kind;
}

namespace {

// The volume and file index of the entry at path itself (a link or junction
// is not followed); nothing when it cannot be opened.
std::optional<BY_HANDLE_FILE_INFORMATION> Identity(const std::string& path) {
  const UniqueFile entry(CreateFileW(
      ToWidePath(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  BY_HANDLE_FILE_INFORMATION information{};
  if (!entry || !GetFileInformationByHandle(entry.Get(), &information)) return std::nullopt;
  return information;
}

}  // namespace

bool Win32FileSystem::IsSameFile(const std::string& a, const std::string& b) {
  const auto first = Identity(a);
  const auto second = Identity(b);
  return first && second && first->dwVolumeSerialNumber == second->dwVolumeSerialNumber &&
         first->nFileIndexHigh == second->nFileIndexHigh &&
         first->nFileIndexLow == second->nFileIndexLow;
}

// Wine renames what a host link points at, not the link: such a link, which
// it shows as a plain file, is left alone.
bool Win32FileSystem::MayRename(const std::string& path) {
  const std::wstring wide = ToWidePath(path);
  const UniqueFile entry(CreateFileW(
      wide.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  return !entry || OpensAsItself(entry.Get(), wide);
}

namespace {

// Why MoveFileW failed, as the batch tells it.
RenameResult MoveFailed(DWORD code) {
  if (code == ERROR_ALREADY_EXISTS || code == ERROR_FILE_EXISTS) return RenameResult::Taken();
  return RenameResult::Failed(SystemText(code));
}

}  // namespace

RenameResult Win32FileSystem::RenameFile(const std::string& from, const std::string& to) {
  FolderChain from_chain;
  FolderChain to_chain;
  if (const char* why = Locate(from, from_chain)) return RenameResult::Refused(why);
  if (const char* why = Locate(to, to_chain)) return RenameResult::Refused(why);
  // A link moved into another folder would point elsewhere if it is relative.
  if (DirectoryPart(from, Separator()) != DirectoryPart(to, Separator())) {
    switch (KindOf(from)) {
      case PathKind::kFile:
        break;
      case PathKind::kMissing:
        return MoveFailed(ERROR_FILE_NOT_FOUND);
      case PathKind::kLink:
        return RenameResult::Refused(kLinkNotMoved);
      default:
        return RenameResult::Refused(kNotRegularFile);
    }
  }
  if (!MayRename(from)) return RenameResult::Refused(kLinkNotMoved);
  const std::wstring source = ToWidePath(from);
  const std::wstring target = ToWidePath(to);
  const bool case_only = source != target && EqualIgnoringCase(source, target);
  if (case_only && CaseTwinExists(source, target)) return RenameResult::Taken();
  // Without MOVEFILE_REPLACE_EXISTING an existing target is never replaced.
  if (!MoveFileW(source.c_str(), target.c_str())) return MoveFailed(GetLastError());
  if (!case_only) return RenameResult::Done();
  const std::size_t name_start = target.find_last_of(L"\\/:") + 1;
  const auto stored = StoredName(target);
  if (!stored || *stored == target.substr(name_start)) return RenameResult::Done();
  // Some file systems accept a change of letter case only and keep the old
  // name: go through a step name in the same directory. A second step that
  // fails is taken back at once, so no file stays under the step name.
  const std::wstring directory = target.substr(0, name_start);
  const std::wstring step =
      directory +
      TemporaryName(source.substr(source.find_last_of(L"\\/:") + 1), GetCurrentProcessId());
  if (!MoveFileW(source.c_str(), step.c_str())) return MoveFailed(GetLastError());
  if (MoveFileW(step.c_str(), target.c_str())) return RenameResult::Done();
  const DWORD code = GetLastError();
  if (!MoveFileW(step.c_str(), source.c_str())) MoveToFreeName(step, source);
  return MoveFailed(code);
}

void Win32FileSystem::ForceDirectoryPath(const std::string& dir) {
  std::string path = dir;
  if (!path.empty() && IsSeparator(path.back())) path.pop_back();
  if (!start_folder_.empty()) {
    // Each folder made below the one before and held as itself, so that
    // none is a link and none is swapped for one on the way.
    const std::string inside = WithSeparator(start_folder_);
    if (!IsInsideFolder(path, inside, Separator()) || !start_handle_) return;
    std::wstring folder = ToWidePath(start_folder_);
    std::vector<UniqueFile> held;
    for (const std::string& name : Pieces(path.substr(inside.size()))) {
      folder += L'\\' + ToWidePath(name);
      UniqueFile made = OpenFolderItself(folder);
      if (!made && IsValidFolderName(name) && CreateDirectoryW(folder.c_str(), nullptr)) {
        made = OpenFolderItself(folder);
      }
      if (!made) return;
      held.push_back(std::move(made));
    }
    return;
  }
  const std::size_t root = RootLength(path);
  for (std::size_t start = root, end = root; end <= path.size(); ++end) {
    if (end != path.size() && !IsSeparator(path[end])) continue;
    if (end == root) continue;
    const std::wstring prefix = ToWidePath(path.substr(0, end));
    // A name the system would spell otherwise is never made.
    if (!IsDirectory(prefix)) {
      if (!IsValidFolderName(path.substr(start, end - start))) return;
      CreateDirectoryW(prefix.c_str(), nullptr);
    }
    start = end + 1;
  }
}

bool Win32FileSystem::RemoveEmptyDirectory(const std::string& dir) {
  const std::string path = TrimTrailingBackslash(dir, Separator());
  FolderChain chain;
  // A link or junction is no folder of the batch's to remove.
  if (Locate(path, chain) || KindOf(path) == PathKind::kLink) return false;
  return RemoveDirectoryW(ToWidePath(path).c_str()) != 0;
}

std::string Win32FileSystem::FolderPath(const std::string& dir) {
  const std::string what = "cannot enter directory " + dir;
  const std::wstring wide = ToWidePath(dir);
  const DWORD length = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (length == 0) ThrowLastError(what);
  std::wstring full(length, L'\0');
  const DWORD written = GetFullPathNameW(wide.c_str(), length, full.data(), nullptr);
  if (written == 0 || written >= length) ThrowLastError(what);
  full.resize(written);
  // As the system spells a current directory: no separator at the end but
  // at a drive's root.
  if (full.size() > 3 && full.back() == L'\\' && full[full.size() - 2] != L':') full.pop_back();
  const DWORD attributes = GetFileAttributesW(full.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) ThrowLastError(what);
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) ThrowError(ERROR_DIRECTORY, what);
  return FromWidePath(full);
}

void Win32FileSystem::ForEachEntryOf(
    const std::string& folder, const std::function<void(const wchar_t*, unsigned long)>& visit) {
  const std::string what = "cannot read directory " + folder;
  const std::string inside = WithSeparator(TrimTrailingBackslash(folder, Separator()));
  // Confined, the folder and those on its way are held as themselves while
  // it is listed: a link or junction in their place is refused, and none
  // can become one in between.
  FolderChain chain;
  if (const char* why = Locate(inside + "x", chain)) ThrowPlaceError(why, what);
  Enumerate(inside + "*", what, visit);
}

bool Win32FileSystem::IgnoresCase(const std::string& dir) {
  std::wstring pattern = ToWidePath(dir);
  if (!pattern.empty() && pattern.back() != L'\\') pattern += L'\\';
  pattern += L'*';
  WIN32_FIND_DATAW entry;
  const UniqueFind search(FindFirstFileW(pattern.c_str(), &entry));
  if (!search) return true;
  std::set<std::wstring> upper_names;
  do {
    std::wstring upper = entry.cFileName;
    CharUpperBuffW(upper.data(), static_cast<DWORD>(upper.size()));
    if (!upper_names.insert(std::move(upper)).second) return false;
  } while (FindNextFileW(search.Get(), &entry));
  return true;
}

FolderListing Win32FileSystem::ListFiles(const std::string& folder, const std::string& mask) {
  // All entries, as a file left under a step name matches no mask.
  const std::wstring name_mask = ToWidePath(mask);
  FolderListing listing;
  ForEachEntryOf(folder, [&](const wchar_t* system_name, DWORD attributes) {
    if (Skipped(attributes) || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return;
    const std::wstring name = system_name;
    if (!NameBeforeTemporary(name).empty()) {
      listing.temporaries.push_back(FromWidePath(name));
      return;
    }
    if (!MaskMatches(name_mask, name)) return;
    // Only a name the rules can spell is worked on.
    if (auto spelled = FromWide(name); spelled && !HasPathEscape(*spelled)) {
      listing.files.push_back(std::move(*spelled));
    } else {
      listing.outsideCodePage.push_back(FromWidePath(name));
    }
  });
  return listing;
}

std::vector<std::string> Win32FileSystem::ListSubfolders(const std::string& folder) {
  std::vector<std::string> names;
  // A folder needs no Windows-1252 name: its files are searched all the same.
  ForEachEntryOf(folder, [&](const wchar_t* system_name, DWORD attributes) {
    const std::string name = FromWidePath(system_name);
    const bool enterable = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 &&
                           (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0 &&
                           !Skipped(attributes) && name != "." && name != "..";
    if (enterable) names.push_back(name);
  });
  return names;
}

std::vector<std::string> Win32FileSystem::PutBackTemporaries(const std::string& folder) {
  std::vector<std::wstring> temporaries;
  ForEachEntryOf(folder, [&](const wchar_t* system_name, DWORD attributes) {
    if (Skipped(attributes) || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return;
    if (!NameBeforeTemporary(std::wstring(system_name)).empty()) {
      temporaries.emplace_back(system_name);
    }
  });
  // Copies of the program never work side by side: no lock is needed.
  const std::wstring inside = ToWidePath(WithSeparator(TrimTrailingBackslash(folder, Separator())));
  std::vector<std::string> restored;
  for (const std::wstring& temporary : temporaries) {
    const std::wstring before = NameBeforeTemporary(temporary);
    if (MoveFileW((inside + temporary).c_str(), (inside + before).c_str())) {
      restored.push_back(FromWidePath(before));
    }
  }
  return restored;
}

std::string Win32FileSystem::AbsolutePath(const std::string& path) {
  if (path.size() >= 3 && path[1] == ':' && IsSeparator(path[2])) return path;
  if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) return path;
  const std::wstring wide = ToWidePath(path);
  const DWORD length = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (length == 0) ThrowLastError("cannot resolve " + path);
  std::wstring full(length, L'\0');
  const DWORD written = GetFullPathNameW(wide.c_str(), length, full.data(), nullptr);
  if (written == 0 || written >= length) ThrowLastError("cannot resolve " + path);
  full.resize(written);
  return FromWidePath(full);
}

}  // namespace tb::win32
