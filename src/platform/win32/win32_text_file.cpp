/*
 * Opens a text file for reading as a regular file, never through a link, and reads it in 64 KiB
 * chunks that the core's LineReader splits into lines. The reader pulls each chunk through a
 * callback into ReadChunk. Close gives up the handle, after which any chunk read throws.
 */
#include "platform/win32/windows_api.h"

#include "core/line_reader.h"
#include "platform/win32/unique_handle.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/win32_error.h"
#include "platform/win32/win32_files.h"
#include "platform/win32/win32_regular_file.h"

namespace tb::win32 {

namespace {

constexpr DWORD kChunk = 64 * 1024;

// Read in chunks, split into lines by the core's LineReader.
class Win32TextFile : public TextFile {
 public:
  Win32TextFile(UniqueFile file, std::string path)
      : file_(std::move(file)), path_(std::move(path)), lines_([this] { return ReadChunk(); }) {}

  bool Eof() override { return lines_.Eof(); }
  std::string ReadLine() override { return lines_.ReadLine(); }

  void Close() override {
    if (!file_) ThrowError(ERROR_INVALID_HANDLE, "cannot close " + path_);
    // Release hands the handle over before CloseHandle, so it can never be closed twice; a second
    // Close finds no handle and throws.
    if (!CloseHandle(file_.Release())) ThrowLastError("cannot close " + path_);
  }

 private:
  std::string ReadChunk() {
    if (!file_) ThrowError(ERROR_INVALID_HANDLE, "cannot read the closed file " + path_);
    std::string chunk(kChunk, '\0');
    DWORD got = 0;
    if (!ReadFile(file_.Get(), chunk.data(), kChunk, &got, nullptr))
      ThrowLastError("cannot read " + path_);
    chunk.resize(got);
    return chunk;
  }

  UniqueFile file_;
  std::string path_;
  LineReader lines_;
};

}  // namespace

std::unique_ptr<TextFile> OpenTextFile(const std::string& path) {
  UniqueFile file =
      OpenRegularFile(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                      FILE_FLAG_SEQUENTIAL_SCAN, "cannot open " + path + " for reading");
  return std::make_unique<Win32TextFile>(std::move(file), path);
}

}  // namespace tb::win32
