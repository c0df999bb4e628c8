#include <windows.h>
// After windows.h, which it needs.
#include <shlobj.h>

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

// Empty when the system names none.
std::wstring ApplicationDataFolder() {
  wchar_t folder[MAX_PATH] = {};
  if (SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, folder) != S_OK) {
    return L"";
  }
  return folder;
}

class FileJournalAppender : public JournalAppender {
 public:
  FileJournalAppender(UniqueFile file, std::string path)
      : file_(std::move(file)), path_(std::move(path)) {}

  void Append(const std::string& text) override {
    DWORD written = 0;
    if (!WriteFile(file_.Get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr) ||
        written != text.size() || !FlushFileBuffers(file_.Get())) {
      ThrowLastError("cannot write the undo journal " + path_);
    }
  }

 private:
  UniqueFile file_;
  std::string path_;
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
    return Open(GENERIC_WRITE, CREATE_ALWAYS);
  }

  std::unique_ptr<JournalAppender> Extend() override {
    return Open(FILE_APPEND_DATA, OPEN_EXISTING);
  }

  std::optional<std::string> Read() override {
    RequireBase();
    UniqueFile file(CreateFileW(path_.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    const DWORD error = GetLastError();
    if (!file && (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)) {
      return std::nullopt;
    }
    const std::string what = "cannot read the undo journal " + FromWidePath(path_);
    if (!file) ThrowError(error, what);
    std::string text;
    char buffer[65536];
    for (;;) {
      DWORD got = 0;
      if (!ReadFile(file.Get(), buffer, sizeof buffer, &got, nullptr)) ThrowLastError(what);
      if (got == 0) return text;
      text.append(buffer, got);
    }
  }

 private:
  void RequireBase() const {
    if (base_.empty()) ThrowError(ERROR_PATH_NOT_FOUND, "cannot find the application data folder");
  }

  std::unique_ptr<JournalAppender> Open(DWORD access, DWORD disposition) {
    UniqueFile file(CreateFileW(path_.c_str(), access, FILE_SHARE_READ, nullptr, disposition,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) ThrowLastError("cannot open the undo journal " + FromWidePath(path_));
    return std::make_unique<FileJournalAppender>(std::move(file), FromWidePath(path_));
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
