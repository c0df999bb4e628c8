/*
 * Makes a uniquely named test directory and removes it with all its contents on destruction. The
 * constructor builds names from the process id, the tick count and an attempt number until
 * CreateDirectoryW makes a new one. The helpers build paths inside it and throw std::runtime_error
 * when a step fails. The destructor steps out of the directory and hands it to RemoveTree, which
 * clears attributes and recurses without following links.
 */
#include "scratch_dir.h"

#include <stdexcept>

#include "platform/win32/wide_text.h"

namespace tb::test {

namespace {

// A missing path counts as already removed; attributes are reset first because read-only files and
// directories cannot be deleted otherwise.
void RemoveTree(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return;
  SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    DeleteFileW(path.c_str());
    return;
  }
  // A link or junction is removed itself; what it points to is left alone.
  if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
    WIN32_FIND_DATAW entry;
    const HANDLE search = FindFirstFileW((path + L"\\*").c_str(), &entry);
    if (search != INVALID_HANDLE_VALUE) {
      do {
        const std::wstring name = entry.cFileName;
        // Skipping . and .. keeps the recursion from climbing to the parent or looping on the
        // directory itself.
        if (name != L"." && name != L"..") RemoveTree(path + L"\\" + name);
      } while (FindNextFileW(search, &entry));
      FindClose(search);
    }
  }
  // Runs for links too; for an ordinary directory it runs only after the entries are gone, as
  // RemoveDirectoryW needs it empty.
  RemoveDirectoryW(path.c_str());
}

}  // namespace

std::wstring TemporaryFolder() {
  wchar_t temp[MAX_PATH + 1];
  // The returned length excludes the terminator and includes the trailing backslash.
  const DWORD length = GetTempPathW(MAX_PATH + 1, temp);
  if (length == 0) throw std::runtime_error("no temporary folder");
  return std::wstring(temp, length);
}

ScratchDir::ScratchDir(const std::wstring& folder) {
  std::wstring base = folder.empty() ? TemporaryFolder() : folder;
  if (base.back() != L'\\') base += L'\\';
  // A name that already exists only moves on to the next attempt number; any other failure ends
  // the loop with an exception.
  for (unsigned attempt = 0;; ++attempt) {
    path_ = base + L"tb-test-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
            std::to_wstring(GetTickCount64()) + L"-" + std::to_wstring(attempt);
    if (CreateDirectoryW(path_.c_str(), nullptr)) return;
    if (GetLastError() != ERROR_ALREADY_EXISTS) throw std::runtime_error("cannot make scratch dir");
  }
}

ScratchDir::~ScratchDir() {
  // Leave the directory first, the finder may have entered it.
  SetCurrentDirectoryW(L"C:\\");
  RemoveTree(path_);
}

std::string ScratchDir::Path() const {
  return *win32::FromWide(path_);
}

std::wstring ScratchDir::WriteFile(const std::wstring& relative, const std::string& bytes) const {
  const std::wstring path = Wide(relative);
  // CREATE_NEW fails when the file exists, so writing over an existing file throws.
  const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot create test file");
  DWORD written = 0;
  const BOOL ok =
      ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(file);
  if (!ok || written != bytes.size()) throw std::runtime_error("cannot write test file");
  return path;
}

std::wstring ScratchDir::MakeDir(const std::wstring& relative) const {
  // Creates one level only; the parent must already exist.
  const std::wstring path = Wide(relative);
  if (!CreateDirectoryW(path.c_str(), nullptr)) throw std::runtime_error("cannot make test dir");
  return path;
}

std::string ScratchDir::ReadFile(const std::wstring& relative) const {
  const HANDLE file = CreateFileW(Wide(relative).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot open test file");
  std::string bytes;
  char buffer[4096];
  DWORD got = 0;
  // Reads until ReadFile fails or reports zero bytes, which marks end of file.
  while (::ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0)
    bytes.append(buffer, got);
  CloseHandle(file);
  return bytes;
}

void SetAttributesOrFail(const std::wstring& path, DWORD attributes) {
  if (!SetFileAttributesW(path.c_str(), attributes)) {
    throw std::runtime_error("cannot set test file attributes");
  }
}

}  // namespace tb::test
