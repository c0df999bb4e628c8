#pragma once

// The key of the program's settings, as every part of the program addresses
// it: below HKEY_LOCAL_MACHINE. On Windows each user keeps it below
// HKEY_CURRENT_USER instead (registry/per_user_key_store.h), since a standard
// user may not write the machine's keys.
namespace tb {

inline constexpr char kSettingsKey[] = "Software\\tarnBrooklet\\tB-rename";

}  // namespace tb
