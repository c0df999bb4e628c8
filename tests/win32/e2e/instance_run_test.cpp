#include <gtest/gtest.h>
#include <windows.h>

#include <thread>

#include "links_and_drives.h"
#include "program_window.h"
#include "scratch_folder.h"
#include "settings_key_test.h"

namespace tb {
namespace {

constexpr wchar_t kApplicationTitle[] = L"tarnBrooklet - rename";
constexpr wchar_t kMainCaption[] = L"tarnBrooklet - rename v0.91.2";

DWORD OwnerOf(HWND window) {
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  return owner;
}

// The main window of a copy that is up; waits for one to appear.
HWND MainWindowOnceUp() {
  for (int attempt = 0; attempt < 1200; ++attempt) {
    const HWND window = FindWindowW(nullptr, kMainCaption);
    if (window != nullptr && IsWindowVisible(window)) return window;
    Sleep(100);
  }
  return nullptr;
}

// Copies of tb-rename.exe started one beside the other, without an argument,
// so that a first copy's window stays up.
class InstanceRunTest : public testing::FreshSettingsTest {
 protected:
  testing::ProgramRun Run(DWORD waitAfterWindowMs) const {
    return testing::RunAndWatch(
        {testing::ProgramPath(), {}, music.Wide(), false, waitAfterWindowMs});
  }

  testing::ScratchFolder music{testing::HostTempFolder()};
};

TEST_F(InstanceRunTest, ASecondCopyActivatesTheFirstAndEndsAfterItsStartUp) {
  testing::ProgramRun firstRun;
  std::thread first([&] { firstRun = Run(120000); });
  const HWND firstForm = MainWindowOnceUp();
  ASSERT_NE(firstForm, nullptr);
  const DWORD firstCopy = OwnerOf(firstForm);

  const testing::ProgramRun second = Run(60000);
  EXPECT_TRUE(second.endedByItself) << "a second copy asks itself to end";
  EXPECT_EQ(second.exitCode, 0u);
  // It cleared its own application window's title and brought the other
  // forward, so the first copy's still carries the title and its form is in front.
  EXPECT_EQ(OwnerOf(FindWindowW(nullptr, kApplicationTitle)), firstCopy);
  EXPECT_EQ(OwnerOf(GetForegroundWindow()), firstCopy);

  const HANDLE process = OpenProcess(PROCESS_TERMINATE, FALSE, firstCopy);
  ASSERT_NE(process, nullptr);
  TerminateProcess(process, 1);
  CloseHandle(process);
  first.join();
  EXPECT_TRUE(firstRun.windowShown);

  // The first copy's mutex ended with it: the next copy is a first copy again.
  const testing::ProgramRun next = Run(3000);
  EXPECT_TRUE(next.windowShown);
  EXPECT_FALSE(next.endedByItself);
}

}  // namespace
}  // namespace tb
