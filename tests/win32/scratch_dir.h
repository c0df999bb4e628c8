#pragma once

#include <windows.h>
#undef SetCurrentDirectory

#include <string>

namespace tb::test {

// A fresh directory under the temporary folder, removed with everything in
// it (read-only files too, links without following them) when done.
class ScratchDir {
 public:
  // In the temporary folder, or in base when given.
  explicit ScratchDir(const std::wstring& base = L"");
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  // The directory as a wide path without trailing backslash.
  const std::wstring& Wide() const { return path_; }
  // The directory as the core's Windows-1252 text, without trailing backslash.
  std::string Path() const;
  std::wstring Wide(const std::wstring& relative) const { return path_ + L"\\" + relative; }

  // Creates a file (and no directories) holding bytes; returns its wide path.
  std::wstring WriteFile(const std::wstring& relative, const std::string& bytes = "") const;
  std::wstring MakeDir(const std::wstring& relative) const;
  std::string ReadFile(const std::wstring& relative) const;

 private:
  std::wstring path_;
};

void SetAttributesOrFail(const std::wstring& path, DWORD attributes);

}  // namespace tb::test
