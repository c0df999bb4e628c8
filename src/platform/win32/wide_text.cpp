/*
 * Converts between the core's narrow text and the wide strings of the W calls. Plain text goes
 * through the system's conversion with one fixed code page, checked for characters that code page
 * lacks. Paths go through the core's UTF-16 path escape instead.
 */
#include "platform/win32/wide_text.h"

#include "platform/win32/windows_api.h"

#include "core/path_escape.h"

namespace tb::win32 {

namespace {
// A fixed code page rather than the system's ANSI one, so the result does not depend on the
// machine's locale settings.
constexpr UINT kCodePage = 1252;
}

std::wstring ToWide(const std::string& text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  // The first call has no buffer and only measures the wide characters needed; the second fills a
  // string of exactly that size. Passing size rather than -1 keeps any terminator out of the
  // count.
  const int length = MultiByteToWideChar(kCodePage, 0, text.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(kCodePage, 0, text.data(), size, wide.data(), length);
  return wide;
}

std::optional<std::string> FromWide(const std::wstring& text) {
  if (text.empty()) return std::string();
  const int size = static_cast<int>(text.size());
  BOOL usedDefault = FALSE;
  const int length = WideCharToMultiByte(kCodePage, WC_NO_BEST_FIT_CHARS, text.data(), size,
                                         nullptr, 0, nullptr, &usedDefault);
  // With WC_NO_BEST_FIT_CHARS a missing character is never mapped to a look-alike; it takes the
  // default character, and usedDefault reports it.
  if (length <= 0 || usedDefault) return std::nullopt;
  std::string narrow(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(kCodePage, WC_NO_BEST_FIT_CHARS, text.data(), size, narrow.data(), length,
                      nullptr, &usedDefault);
  // Converting back and comparing is a last check: a text that does not come back the same would
  // name another file, so it is refused.
  if (usedDefault || ToWide(narrow) != text) return std::nullopt;
  return narrow;
}

std::string FromWideLossy(const std::wstring& text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  // No usedDefault pointer, so a missing character simply stays as the default character and the
  // text is kept.
  const int length = WideCharToMultiByte(kCodePage, WC_NO_BEST_FIT_CHARS, text.data(), size,
                                         nullptr, 0, nullptr, nullptr);
  std::string narrow(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(kCodePage, WC_NO_BEST_FIT_CHARS, text.data(), size, narrow.data(), length,
                      nullptr, nullptr);
  return narrow;
}

// wchar_t is 16 bits on Windows, so each UTF-16 unit copies across unchanged.
std::wstring ToWidePath(const std::string& text) {
  const std::u16string units = Utf16OfCoreText(text);
  return std::wstring(units.begin(), units.end());
}

std::string FromWidePath(const std::wstring& text) {
  return CoreTextOfUtf16(std::u16string(text.begin(), text.end()));
}

}  // namespace tb::win32
