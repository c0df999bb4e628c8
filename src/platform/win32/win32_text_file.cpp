#include <windows.h>

#include "platform/win32/wide_text.h"
#include "platform/win32/win32_error.h"
#include "platform/win32/win32_files.h"

namespace tb::win32 {

namespace {

constexpr char kCarriageReturn = '\r';
constexpr char kLineFeed = '\n';
constexpr char kEndOfFile = '\x1A';
constexpr DWORD kChunk = 64 * 1024;

class Win32TextFile : public TextFile {
 public:
  Win32TextFile(HANDLE handle, std::string path) : handle_(handle), path_(std::move(path)) {}
  ~Win32TextFile() override {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
  }

  bool Eof() override { return !Peek(); }

  std::string ReadLine() override {
    std::string line;
    while (Peek()) {
      const char c = buffer_[next_++];
      if (c == kCarriageReturn) {
        if (Peek() && buffer_[next_] == kLineFeed) ++next_;
        break;
      }
      line += c;
    }
    return line;
  }

  void Close() override {
    const HANDLE handle = handle_;
    if (handle == INVALID_HANDLE_VALUE) ThrowError(ERROR_INVALID_HANDLE, "cannot close " + path_);
    handle_ = INVALID_HANDLE_VALUE;
    if (!CloseHandle(handle)) ThrowLastError("cannot close " + path_);
  }

 private:
  // True when a character is ready at next_; refills the buffer as needed.
  bool Peek() {
    if (ended_) return false;
    if (next_ == buffer_.size()) {
      if (handle_ == INVALID_HANDLE_VALUE)
        ThrowError(ERROR_INVALID_HANDLE, "cannot read the closed file " + path_);
      buffer_.resize(kChunk);
      DWORD got = 0;
      if (!ReadFile(handle_, buffer_.data(), kChunk, &got, nullptr))
        ThrowLastError("cannot read " + path_);
      buffer_.resize(got);
      next_ = 0;
      if (got == 0) ended_ = true;
    }
    if (!ended_ && buffer_[next_] == kEndOfFile) ended_ = true;
    return !ended_;
  }

  HANDLE handle_;
  std::string path_;
  std::string buffer_;
  std::size_t next_ = 0;
  bool ended_ = false;
};

}  // namespace

std::unique_ptr<TextFile> OpenTextFile(const std::string& path) {
  const HANDLE handle =
      CreateFileW(ToWidePath(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (handle == INVALID_HANDLE_VALUE) ThrowLastError("cannot open " + path + " for reading");
  return std::make_unique<Win32TextFile>(handle, path);
}

}  // namespace tb::win32
