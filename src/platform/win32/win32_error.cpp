/*
 * Turns system error codes into IoError exceptions with readable text. SystemText fetches the
 * system's message and trims its ending, and KindOf sorts a few resource codes apart. Each
 * ThrowError overload builds the message as what, a colon and the reason.
 */
#include "platform/win32/win32_error.h"

#include "platform/win32/windows_api.h"

#include "platform/win32/unique_handle.h"
#include "platform/win32/wide_text.h"

namespace tb::win32 {

std::string SystemText(unsigned long code) {
  UniqueLocal<wchar_t*> buffer;
  // With FORMAT_MESSAGE_ALLOCATE_BUFFER the buffer argument is where the
  // system puts the pointer to the memory it allocates.
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(buffer.Put()), 0, nullptr);
  // length counts wide characters without a terminator; zero means the system has no message, for
  // example for an unknown code.
  std::wstring text = length > 0 ? std::wstring(buffer.Get(), length) : std::wstring();
  // Strips the line break and period system messages end with: "text.\r\n" becomes "text".
  while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L'.' ||
                           text.back() == L' ')) {
    text.pop_back();
  }
  // Falls back to the number, so the reason is never empty.
  if (text.empty()) return "error " + std::to_string(code);
  return FromWideLossy(text);
}

namespace {

// Memory, handle and resource shortages become kOutOfResources; every other code is kOther.
IoErrorKind KindOf(DWORD code) {
  switch (code) {
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
    case ERROR_TOO_MANY_OPEN_FILES:
    case ERROR_NO_SYSTEM_RESOURCES:
      return IoErrorKind::kOutOfResources;
    default:
      return IoErrorKind::kOther;
  }
}

}  // namespace

void ThrowLastError(const std::string& what) {
  ThrowError(GetLastError(), what);
}

void ThrowError(unsigned long code, const std::string& what) {
  const auto system_code = static_cast<DWORD>(code);
  const std::string reason = SystemText(system_code);
  throw IoError(static_cast<int>(code), what + ": " + reason, reason, KindOf(system_code));
}

void ThrowError(unsigned long code, const std::string& what, const std::string& why) {
  // No system lookup here: why serves as both the reason and the text, and the kind is always
  // kOther.
  throw IoError(static_cast<int>(code), what + ": " + why, why, IoErrorKind::kOther);
}

}  // namespace tb::win32
