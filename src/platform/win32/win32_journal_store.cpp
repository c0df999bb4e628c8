#include "platform/win32/windows_api.h"
// After windows.h, which it needs.
#include <shlobj.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "core/path_escape.h"
#include "platform/platform.h"
#include "platform/win32/unique_handle.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/win32_error.h"

namespace tb::win32 {
namespace {

// The settings key's path below the per-user application data folder.
constexpr wchar_t kFolder[] = L"\\tarnBrooklet\\tB-rename";
constexpr wchar_t kFileName[] = L"\\undo.journal";

// Far more than the journal of any batch.
constexpr LONGLONG kLargestJournal = LONGLONG{256} * 1024 * 1024;
constexpr char kTooLarge[] = ": it is larger than 256 MB";

// Empty when the system names none.
std::wstring ApplicationDataFolder() {
  wchar_t folder[MAX_PATH] = {};
  if (SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, folder) != S_OK) {
    return L"";
  }
  return folder;
}

// The file a new journal is written to until it takes the journal's place:
// one per process, so that copies started together each write their own.
constexpr wchar_t kPendingSuffix[] = L".new";

std::wstring PendingPathOf(const std::wstring& path) {
  return path + kPendingSuffix + L"-" + std::to_wstring(GetCurrentProcessId());
}

// Where the last journal goes while a new one takes its place.
std::wstring AsidePathOf(const std::wstring& path) {
  return path + L".old-" + std::to_wstring(GetCurrentProcessId());
}

// Appends to the journal at path, or to a new one at its pending path until
// TakeOver moves it over the journal. What WriteFile returns from is in the
// system's cache, which a killed process cannot take back; FlushFileBuffers,
// which waits for the disk, is left to Sync, TakeOver and closing.
class FileJournalAppender : public JournalAppender {
 public:
  FileJournalAppender(UniqueFile file, std::wstring path, bool pending)
      : file_(std::move(file)), path_(std::move(path)), pending_(pending) {}
  // A new journal never taken over holds no change to keep.
  ~FileJournalAppender() override {
    if (!pending_) FlushFileBuffers(file_.Get());
  }

  void Append(const std::string& text) override {
    DWORD written = 0;
    if (!WriteFile(file_.Get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr) ||
        written != text.size()) {
      Fail();
    }
  }

  void Sync() override {
    if (!FlushFileBuffers(file_.Get())) Fail();
  }

  // The new journal's lines are on the disk before its name replaces the
  // last one's. A copy started before this one may still hold the last
  // journal open (its window is up, or its batch goes on), which the system
  // will not replace: that journal is moved aside and deleted first, and the
  // copy writes on to it unseen.
  void TakeOver() override {
    if (!pending_) return;
    Sync();
    const std::wstring pending = PendingPathOf(path_);
    const DWORD through = MOVEFILE_WRITE_THROUGH;
    if (!MoveFileExW(pending.c_str(), path_.c_str(), MOVEFILE_REPLACE_EXISTING | through)) {
      const std::wstring aside = AsidePathOf(path_);
      if (GetLastError() != ERROR_ACCESS_DENIED ||
          !MoveFileExW(path_.c_str(), aside.c_str(), MOVEFILE_REPLACE_EXISTING | through) ||
          !MoveFileExW(pending.c_str(), path_.c_str(), through)) {
        ThrowLastError("cannot write the undo journal " + FromWidePath(path_));
      }
      DeleteFileW(aside.c_str());
    }
    pending_ = false;
  }

 private:
  [[noreturn]] void Fail() const {
    ThrowLastError("cannot write the undo journal " + FromWidePath(path_));
  }

  UniqueFile file_;
  std::wstring path_;
  bool pending_;
};

class FileJournalStore : public JournalStore {
 public:
  FileJournalStore()
      : base_(ApplicationDataFolder()), folder_(base_ + kFolder), path_(folder_ + kFileName) {}

  std::string Location() const override { return Utf8OfCoreText(FromWidePath(path_)); }

  std::unique_ptr<JournalAppender> Replace() override {
    RequireBase();
    for (std::size_t end = folder_.find(L'\\', 3); end != std::wstring::npos;
         end = folder_.find(L'\\', end + 1)) {
      CreateDirectoryW(folder_.substr(0, end).c_str(), nullptr);
    }
    CreateDirectoryW(folder_.c_str(), nullptr);
    UniqueFile file =
        Open(PendingPathOf(path_), GENERIC_WRITE, OPEN_ALWAYS, "cannot open the undo journal ");
    // Emptied only once it is known to be a file of its own.
    if (!SetEndOfFile(file.Get())) ThrowLastError("cannot write the undo journal " + Shown());
    return std::make_unique<FileJournalAppender>(std::move(file), path_, true);
  }

  std::unique_ptr<JournalAppender> Extend() override {
    UniqueFile file =
        Open(path_, GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING, "cannot open the undo journal ");
    CutToLastWholeLine(file.Get());
    return std::make_unique<FileJournalAppender>(std::move(file), path_, false);
  }

  std::optional<std::string> Read() override {
    RequireBase();
    const std::string what = "cannot read the undo journal " + Shown();
    UniqueFile file =
        Open(path_, GENERIC_READ, OPEN_EXISTING, "cannot read the undo journal ", true);
    if (!file) return std::nullopt;
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.Get(), &size)) ThrowLastError(what);
    if (size.QuadPart > kLargestJournal) ThrowError(ERROR_FILE_TOO_LARGE, what + kTooLarge);
    std::string text;
    char buffer[65536];
    for (;;) {
      DWORD got = 0;
      if (!ReadFile(file.Get(), buffer, sizeof buffer, &got, nullptr)) ThrowLastError(what);
      if (got == 0) return text;
      text.append(buffer, got);
      // It may still be growing.
      if (static_cast<LONGLONG>(text.size()) > kLargestJournal) {
        ThrowError(ERROR_FILE_TOO_LARGE, what + kTooLarge);
      }
    }
  }

  bool Remove() override {
    if (base_.empty()) return false;
    RemoveLeftPending();
    bool existed = true;
    if (!DeleteFileW(path_.c_str())) {
      const DWORD error = GetLastError();
      if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND) {
        ThrowError(error, "cannot remove the undo journal " + Shown());
      }
      existed = false;
    }
    // Each folder only when empty; the vendor's may hold other programs' files.
    RemoveDirectoryW(folder_.c_str());
    RemoveDirectoryW(folder_.substr(0, folder_.rfind(L'\\')).c_str());
    return existed;
  }

 private:
  // New journals of copies that ended before taking over, or that run now;
  // also one named as before journals were named per process.
  void RemoveLeftPending() const {
    WIN32_FIND_DATAW entry;
    const UniqueFind search(FindFirstFileW((path_ + kPendingSuffix + L"*").c_str(), &entry));
    if (!search) return;
    do {
      DeleteFileW((folder_ + L"\\" + entry.cFileName).c_str());
    } while (FindNextFileW(search.Get(), &entry));
  }

  // Leaves the file position at the new end, where appending goes on.
  void CutToLastWholeLine(HANDLE file) const {
    const std::string what = "cannot write the undo journal " + Shown();
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file, &size)) ThrowLastError(what);
    LONGLONG end = size.QuadPart;
    char buffer[4096];
    while (end > 0) {
      const LONGLONG start = std::max<LONGLONG>(end - LONGLONG{sizeof buffer}, 0);
      const auto wanted = static_cast<DWORD>(end - start);
      LARGE_INTEGER at{};
      at.QuadPart = start;
      DWORD got = 0;
      if (!SetFilePointerEx(file, at, nullptr, FILE_BEGIN) ||
          !ReadFile(file, buffer, wanted, &got, nullptr) || got != wanted) {
        ThrowLastError(what);
      }
      const std::size_t lineEnd = std::string_view(buffer, wanted).rfind('\n');
      if (lineEnd != std::string_view::npos) {
        end = start + static_cast<LONGLONG>(lineEnd) + 1;
        break;
      }
      end = start;
    }
    LARGE_INTEGER cut{};
    cut.QuadPart = end;
    if (!SetFilePointerEx(file, cut, nullptr, FILE_BEGIN) ||
        (end < size.QuadPart && !SetEndOfFile(file))) {
      ThrowLastError(what);
    }
  }

  void RequireBase() const {
    if (base_.empty()) ThrowError(ERROR_PATH_NOT_FOUND, "cannot find the application data folder");
  }

  std::string Shown() const { return FromWidePath(path_); }

  // The journal itself, never what a link or junction in its place points
  // to, and only a file on a disk. With optional, a missing journal gives
  // no file instead of raising.
  // A new journal's file may be moved while it is open (FILE_SHARE_DELETE).
  UniqueFile Open(const std::wstring& path, DWORD access, DWORD disposition,
                  const std::string& what, bool optional = false) const {
    UniqueFile file(CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                disposition, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT,
                                nullptr));
    const DWORD error = GetLastError();
    if (!file && optional && (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)) {
      return file;
    }
    if (!file) ThrowError(error, what + Shown());
    BY_HANDLE_FILE_INFORMATION information{};
    if (!GetFileInformationByHandle(file.Get(), &information)) ThrowLastError(what + Shown());
    const DWORD notAFile = FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY;
    if ((information.dwFileAttributes & notAFile) != 0 ||
        GetFileType(file.Get()) != FILE_TYPE_DISK) {
      ThrowError(ERROR_INVALID_FUNCTION, what + Shown() + ": it is not a regular file");
    }
    return file;
  }

  std::wstring base_;
  std::wstring folder_;
  std::wstring path_;
};

}  // namespace
}  // namespace tb::win32

namespace tb {

std::unique_ptr<JournalStore> MakePlatformJournalStore() {
  return std::make_unique<win32::FileJournalStore>();
}

}  // namespace tb
