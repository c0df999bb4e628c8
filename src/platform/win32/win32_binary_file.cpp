/*
 * Implements BinaryFile over a Windows file handle, which OpenBinaryFile opens with sharing chosen
 * by mode. The object keeps its own position, so Seek makes no system call. Each read, write and
 * cut first moves the system file pointer there and then advances position_ by what was moved.
 * Transfers loop in chunks until the whole count is done, and every failure raises an IoError
 * naming the operation, the offset and the path.
 */
#include "platform/win32/windows_api.h"

#include <algorithm>

#include "platform/win32/unique_handle.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/win32_error.h"
#include "platform/win32/win32_files.h"
#include "platform/win32/win32_regular_file.h"

namespace tb::win32 {

namespace {

class Win32BinaryFile : public BinaryFile {
 public:
  Win32BinaryFile(UniqueFile file, std::string path)
      : file_(std::move(file)), path_(std::move(path)) {}

  // Goes through Handle() so a closed file raises instead of passing an invalid handle to the
  // system.
  std::int64_t Size() override {
    LARGE_INTEGER size;
    if (!GetFileSizeEx(Handle(), &size)) ThrowLastError("cannot get the size of " + path_);
    return size.QuadPart;
  }

  void Seek(std::int64_t offset) override {
    if (offset < 0)
      ThrowError(ERROR_NEGATIVE_SEEK, "cannot seek to " + std::to_string(offset) + " in " + path_);
    // Only recorded, and an offset past the end is accepted; the next transfer moves the system
    // pointer there.
    position_ = offset;
  }

  std::string ReadBytes(std::size_t count) override {
    MoveToPosition();
    std::string bytes(count, '\0');
    std::size_t done = 0;
    while (done < count) {
      DWORD got = 0;
      // At most 1 << 20 bytes per call keeps the request within a DWORD; for example, 3 MiB is
      // read as three calls of 1048576 bytes.
      const DWORD want = static_cast<DWORD>(std::min<std::size_t>(count - done, 1 << 20));
      if (!ReadFile(file_.Get(), bytes.data() + done, want, &got, nullptr)) {
        ThrowLastError(ReadFailure(count));
      }
      // A successful read of zero bytes means the end of the file: a short file raises rather than
      // returning fewer bytes than asked.
      if (got == 0) ThrowError(ERROR_HANDLE_EOF, ReadFailure(count));
      done += got;
      position_ += got;
    }
    return bytes;
  }

  void WriteBytes(const std::string& bytes) override {
    MoveToPosition();
    std::size_t done = 0;
    while (done < bytes.size()) {
      DWORD put = 0;
      const DWORD want = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1 << 20));
      // A write that reports success but puts nothing would loop forever, so it is treated as a
      // failure too.
      if (!WriteFile(file_.Get(), bytes.data() + done, want, &put, nullptr) || put == 0) {
        ThrowLastError("cannot write " + std::to_string(bytes.size()) + " bytes at offset " +
                       std::to_string(position_) + " of " + path_);
      }
      done += put;
      position_ += put;
    }
  }

  void Truncate() override {
    // SetEndOfFile cuts at the system pointer, so the pointer is first moved to position_.
    MoveToPosition();
    if (!SetEndOfFile(file_.Get()))
      ThrowLastError("cannot cut " + path_ + " at offset " + std::to_string(position_));
  }

  std::int64_t LinkCount() override {
    BY_HANDLE_FILE_INFORMATION information;
    if (!GetFileInformationByHandle(Handle(), &information)) {
      ThrowLastError("cannot count the names of " + path_);
    }
    return information.nNumberOfLinks;
  }

  void Close() override {
    Handle();  // raises for a file closed before
    // Release takes the handle out of file_ before CloseHandle, so the destructor never closes it
    // a second time, even when closing fails.
    if (!CloseHandle(file_.Release())) ThrowLastError("cannot close " + path_);
  }

 private:
  HANDLE Handle() {
    // Every path that touches the handle comes through here or MoveToPosition, so use after Close
    // raises ERROR_INVALID_HANDLE.
    if (!file_) ThrowError(ERROR_INVALID_HANDLE, "cannot use the closed file " + path_);
    return file_.Get();
  }

  void MoveToPosition() {
    LARGE_INTEGER target;
    target.QuadPart = position_;
    if (!SetFilePointerEx(Handle(), target, nullptr, FILE_BEGIN)) {
      ThrowLastError("cannot seek to " + std::to_string(position_) + " in " + path_);
    }
  }

  std::string ReadFailure(std::size_t count) const {
    return "cannot read " + std::to_string(count) + " bytes at offset " +
           std::to_string(position_) + " of " + path_;
  }

  UniqueFile file_;
  std::string path_;
  std::int64_t position_ = 0;
};

}  // namespace

std::unique_ptr<BinaryFile> OpenBinaryFile(const std::string& path, OpenMode mode) {
  const bool write = mode == OpenMode::ReadWrite;
  // A file being rewritten is not shared with other writers.
  const DWORD access = write ? GENERIC_READ | GENERIC_WRITE : GENERIC_READ;
  // A reader lets others both read and write, while a writer lets others only read.
  const DWORD share = write ? FILE_SHARE_READ : FILE_SHARE_READ | FILE_SHARE_WRITE;
  UniqueFile file =
      OpenRegularFile(path, access, share, FILE_ATTRIBUTE_NORMAL,
                      "cannot open " + path + (write ? " for writing" : " for reading"));
  return std::make_unique<Win32BinaryFile>(std::move(file), path);
}

}  // namespace tb::win32
