#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/registry_store.h"

// Value data as the registry keeps them, and the errors of reading and
// writing them: one rule for the real registry and the store of the model.
namespace tb {

// UTF-16 text as little-endian bytes, the form of the registry and its files.
std::string Utf16LeBytes(std::u16string_view text);
// The reverse; an odd last byte is left out.
std::u16string Utf16OfLeBytes(std::string_view bytes);

// REG_SZ data: UTF-16LE with a closing NUL.
std::string RegistryTextData(std::u16string_view text);
// The text of REG_SZ data up to the first NUL.
std::u16string TextOfRegistryData(std::string_view data);
// The same in Windows-1252.
std::string Windows1252OfRegistryData(std::string_view data);

// REG_DWORD data: four bytes, the lowest first.
std::string RegistryDwordData(std::uint32_t number);
// Nothing unless data are exactly four bytes.
std::optional<std::uint32_t> DwordOfRegistryData(std::string_view data);

// "Failed to get data for 'name'": the value is missing or cannot be read.
ERegistryException FailedToGetData(const std::string& name);
// "Failed to set data for 'name'": the write was refused.
ERegistryException FailedToSetData(const std::string& name);
// "Invalid data type for 'name'": the value is not of the type asked for.
ERegistryException InvalidDataType(const std::string& name);

}  // namespace tb
