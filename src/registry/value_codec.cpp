/*
 * Converts between UTF-16 text and the little-endian bytes of registry value data, for REG_SZ text
 * and REG_DWORD numbers, and builds the registry errors that name a value. Every text reader takes
 * the bytes in pairs through Utf16At and leaves out an odd last byte. The REG_SZ readers stop at
 * the first NUL.
 */
#include "registry/value_codec.h"

#include "core/windows1252.h"

namespace tb {
namespace {

// The byte at `at` is the low half and the next byte the high half, so bytes 0x41 0x00 give
// 0x0041. Callers must keep at + 1 inside bytes.
char16_t Utf16At(std::string_view bytes, std::size_t at) {
  return static_cast<char16_t>(static_cast<unsigned char>(bytes[at]) |
                               static_cast<unsigned char>(bytes[at + 1]) << 8);
}

ERegistryException Named(const std::string& text, const std::string& name) {
  return ERegistryException(text + " '" + name + "'");
}

}  // namespace

std::string Utf16LeBytes(std::u16string_view text) {
  std::string bytes;
  // Two bytes per character, plus two for the closing NUL that RegistryTextData appends.
  bytes.reserve(2 * text.size() + 2);
  for (char16_t c : text) {
    bytes.push_back(static_cast<char>(c & 0xFF));
    bytes.push_back(static_cast<char>(c >> 8));
  }
  return bytes;
}

std::u16string Utf16OfLeBytes(std::string_view bytes) {
  std::u16string text;
  text.reserve(bytes.size() / 2);
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) text.push_back(Utf16At(bytes, i));
  return text;
}

std::string RegistryTextData(std::u16string_view text) {
  return Utf16LeBytes(text).append(2, '\0');
}

std::u16string TextOfRegistryData(std::string_view data) {
  std::u16string text;
  for (std::size_t i = 0; i + 1 < data.size(); i += 2) {
    const char16_t c = Utf16At(data, i);
    if (c == 0) break;
    text.push_back(c);
  }
  return text;
}

std::string Windows1252OfRegistryData(std::string_view data) {
  // At most data.size() / 2 characters fit, so 2 * length + 1 always stays inside data. Five bytes
  // give two characters, and the odd last byte is never read.
  std::string text(data.size() / 2, '\0');
  std::size_t length = 0;
  for (; length < text.size(); ++length) {
    const char16_t c = Utf16At(data, 2 * length);
    if (c == 0) break;
    // Word lists are mostly ASCII, read on every file renamed.
    text[length] = c < 0x80 ? static_cast<char>(c) : Windows1252FromUtf16(c);
  }
  // Cuts off the unused room after a NUL.
  text.resize(length);
  return text;
}

std::string RegistryDwordData(std::uint32_t number) {
  std::string data;
  for (int i = 0; i < 4; ++i) data.push_back(static_cast<char>(number >> (8 * i) & 0xFF));
  return data;
}

std::optional<std::uint32_t> DwordOfRegistryData(std::string_view data) {
  if (data.size() != 4) return std::nullopt;
  std::uint32_t number = 0;
  // Builds the number from the highest byte down, so bytes 01 02 03 04 give 0x04030201.
  for (int i = 3; i >= 0; --i) number = number << 8 | static_cast<unsigned char>(data[i]);
  return number;
}

ERegistryException FailedToGetData(const std::string& name) {
  return Named("Failed to get data for", name);
}

ERegistryException FailedToSetData(const std::string& name) {
  return Named("Failed to set data for", name);
}

ERegistryException InvalidDataType(const std::string& name) {
  return Named("Invalid data type for", name);
}

}  // namespace tb
