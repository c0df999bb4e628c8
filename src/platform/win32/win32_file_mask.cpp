#include "platform/win32/win32_file_mask.h"

#include <windows.h>

namespace tb::win32 {

namespace {

std::wstring Upper(std::wstring text) {
  if (!text.empty()) CharUpperBuffW(text.data(), static_cast<DWORD>(text.size()));
  return text;
}

bool WildcardMatches(const std::wstring& mask, const std::wstring& name) {
  std::size_t m = 0, n = 0;
  std::size_t star = std::wstring::npos, star_name = 0;
  while (n < name.size()) {
    if (m < mask.size() && mask[m] == L'*') {
      star = m++;
      star_name = n;
    } else if (m < mask.size() && (mask[m] == L'?' || mask[m] == name[n])) {
      ++m, ++n;
    } else if (star != std::wstring::npos) {
      m = star + 1;
      n = ++star_name;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == L'*') ++m;
  return m == mask.size();
}

}  // namespace

bool MaskMatches(const std::wstring& mask, const std::wstring& name) {
  const std::wstring upper_mask = Upper(mask);
  const std::wstring upper_name = Upper(name);
  if (WildcardMatches(upper_mask, upper_name)) return true;
  const bool any_extension = mask.size() >= 2 && mask.compare(mask.size() - 2, 2, L".*") == 0;
  return any_extension && WildcardMatches(upper_mask.substr(0, upper_mask.size() - 2), upper_name);
}

}  // namespace tb::win32
