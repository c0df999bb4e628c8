#pragma once

#include <gtest/gtest.h>
#include "platform/win32/windows_api.h"

#include <cstdlib>
#include <string>

#include "platform/win32/unique_handle.h"

namespace tb::testing {

// Tests that keep the program's settings in the registry: the user's key,
// and the machine's that is read while the user has none. A machine's own
// settings are left alone (the test is skipped); otherwise
// the settings belong to the test and are removed when it ends, however it
// ends, so a failed test never leaves settings that would make every later
// run in a kept Wine prefix skip.
class SettingsKeyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!InDisposablePrefix() && (KeyExists(HKEY_LOCAL_MACHINE, kWideSettingsKey) ||
                                  KeyExists(HKEY_CURRENT_USER, kWideSettingsKey))) {
      GTEST_SKIP() << "this machine has settings of its own, which the test leaves alone";
    }
    owns_settings_ = true;
    ForgetSettings();
  }
  // Also after a failure or a skip inside the test; never after a skip in SetUp.
  void TearDown() override {
    if (owns_settings_) ForgetSettings();
  }

  // The settings, and the vendor key above them when nothing else is in it.
  virtual void ForgetSettings() {
    for (HKEY hive : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) {
      RegDeleteTreeW(hive, kWideSettingsKey);
      if (KeyIsEmpty(hive, kWideVendorKey)) RegDeleteKeyW(hive, kWideVendorKey);
    }
  }

  // scripts/wine-run and scripts/test-windows run the tests in a prefix of
  // their own, whose registry belongs to the tests.
  static bool InDisposablePrefix() {
    const char* disposable = std::getenv("TB_DISPOSABLE_WINEPREFIX");
    return disposable != nullptr && std::string(disposable) == "1";
  }

 private:
  static constexpr const wchar_t* kWideVendorKey = L"Software\\tarnBrooklet";
  static constexpr const wchar_t* kWideSettingsKey = L"Software\\tarnBrooklet\\tB-rename";

  static bool KeyExists(HKEY hive, const wchar_t* path) {
    win32::UniqueKey key;
    return RegOpenKeyExW(hive, path, 0, KEY_READ, key.Put()) == ERROR_SUCCESS;
  }

  static bool KeyIsEmpty(HKEY hive, const wchar_t* path) {
    win32::UniqueKey key;
    if (RegOpenKeyExW(hive, path, 0, KEY_READ, key.Put()) != ERROR_SUCCESS) {
      return false;
    }
    DWORD keys = 0;
    DWORD values = 0;
    return RegQueryInfoKeyW(key.Get(), nullptr, nullptr, nullptr, &keys, nullptr, nullptr, &values,
                            nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS &&
           keys == 0 && values == 0;
  }

  bool owns_settings_ = false;
};

// Runs of tb-rename.exe that start as its first run. They register the shell
// verb too, so they only run in a disposable prefix.
class FreshSettingsTest : public SettingsKeyTest {
 protected:
  void SetUp() override {
    if (!InDisposablePrefix()) {
      GTEST_SKIP() << "changes the machine's settings: run through scripts/wine-run";
    }
    SettingsKeyTest::SetUp();
  }

  // The settings and the shell verbs, the user's and the machine's.
  void ForgetSettings() override {
    SettingsKeyTest::ForgetSettings();
    wchar_t type[256] = {};
    DWORD size = sizeof type;
    std::wstring types[] = {L"SystemFileAssociations\\.mp3", L""};
    if (RegGetValueW(HKEY_CLASSES_ROOT, L".mp3", nullptr, RRF_RT_REG_SZ, nullptr, type, &size) ==
            ERROR_SUCCESS &&
        type[0] != L'\0') {
      types[1] = type;
    }
    for (const std::wstring& classes : types) {
      if (classes.empty()) continue;
      RegDeleteTreeW(HKEY_CURRENT_USER,
                     (L"Software\\Classes\\" + classes + L"\\shell\\tB-rename").c_str());
      RegDeleteTreeW(HKEY_LOCAL_MACHINE,
                     (L"SOFTWARE\\Classes\\" + classes + L"\\shell\\tB-rename").c_str());
    }
  }
};

}  // namespace tb::testing
