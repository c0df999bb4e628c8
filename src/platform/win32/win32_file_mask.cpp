/*
 * Matches a file name against a mask by upper-casing both with the system's case mapping. The
 * shared wildcard matcher then compares the characters exactly.
 */
#include "platform/win32/win32_file_mask.h"

#include "platform/win32/windows_api.h"

#include "core/wildcard.h"

namespace tb::win32 {

namespace {

std::wstring Upper(std::wstring text) {
  // Upper-cased in place over the string's own length; an empty string makes no call.
  if (!text.empty()) CharUpperBuffW(text.data(), static_cast<DWORD>(text.size()));
  return text;
}

}  // namespace

bool MaskMatches(const std::wstring& mask, const std::wstring& name) {
  // Upper-cased once here rather than per comparison.
  const std::wstring upper_mask = Upper(mask);
  const std::wstring upper_name = Upper(name);
  return FileMaskMatches(std::wstring_view(upper_mask), std::wstring_view(upper_name),
                         [](wchar_t m, wchar_t n) { return m == n; });
}

}  // namespace tb::win32
