#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <string>

namespace tb::test {

// A fixture for runs of tb-rename.exe that start as its first run: the
// program keeps its settings in the machine's registry, so these runs need a
// registry that belongs to the tests.
class FreshSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* disposable = std::getenv("TB_DISPOSABLE_WINEPREFIX");
    if (disposable == nullptr || std::string(disposable) != "1") {
      GTEST_SKIP() << "changes the machine's settings: run through scripts/wine-run";
    }
    ForgetSettings();
  }
  void TearDown() override { ForgetSettings(); }

  // The settings and the shell verb.
  static void ForgetSettings() {
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, L"Software\\tarnBrooklet\\tB-rename");
    wchar_t type[256] = {};
    DWORD size = sizeof type;
    if (RegGetValueW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Classes\\.mp3", nullptr, RRF_RT_REG_SZ,
                     nullptr, type, &size) == ERROR_SUCCESS &&
        type[0] != L'\0') {
      RegDeleteTreeW(HKEY_LOCAL_MACHINE,
                     (std::wstring(L"SOFTWARE\\Classes\\") + type + L"\\shell\\tB-rename").c_str());
    }
  }
};

}  // namespace tb::test
