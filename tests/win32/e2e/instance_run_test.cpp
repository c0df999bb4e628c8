#include <gtest/gtest.h>
#include "platform/win32/windows_api.h"

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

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

// Waits until done() holds; false when it never did.
template <typename Done>
bool Eventually(Done done) {
  for (int attempt = 0; attempt < 300; ++attempt) {
    if (done()) return true;
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    Sleep(50);
  }
  return done();
}

// A shown form of process other than except: the dialog once the main window went.
HWND OtherShownForm(DWORD process, HWND except) {
  struct Search {
    DWORD process;
    HWND except;
    HWND found = nullptr;
  } search{process, except};
  Eventually([&] {
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
          auto* search = reinterpret_cast<Search*>(data);
          wchar_t kind[64] = {};
          GetClassNameW(window, kind, 64);
          if (window != search->except && OwnerOf(window) == search->process &&
              std::wstring(kind) == L"TbRenameForm" && IsWindowVisible(window)) {
            search->found = window;
          }
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found != nullptr;
  });
  return search.found;
}

// The same, with a first copy whose window the user has put away; a window
// manager runs on the display, as on a desktop.
class GuardActivationTest : public InstanceRunTest {
 protected:
  void TearDown() override {
    if (firstCopy_ != 0) {
      if (const HANDLE process = OpenProcess(PROCESS_TERMINATE, FALSE, firstCopy_)) {
        TerminateProcess(process, 1);
        WaitForSingleObject(process, 10000);
        CloseHandle(process);
      }
    }
    if (first_.joinable()) first_.join();
    InstanceRunTest::TearDown();
  }

  HWND StartFirstCopy() {
    first_ = std::thread([this] { Run(120000); });
    const HWND form = MainWindowOnceUp();
    if (form != nullptr) firstCopy_ = OwnerOf(form);
    return form;
  }

  std::thread first_;
  DWORD firstCopy_ = 0;
};

TEST_F(GuardActivationTest, ASecondCopyRestoresTheMinimizedFirst) {
  const HWND form = StartFirstCopy();
  ASSERT_NE(form, nullptr);
  ShowWindow(form, SW_MINIMIZE);
  ASSERT_TRUE(Eventually([&] { return IsIconic(form) != FALSE; }));

  const testing::ProgramRun second = Run(60000);
  EXPECT_TRUE(second.endedByItself);
  EXPECT_TRUE(Eventually([&] { return !IsIconic(form) && IsWindowVisible(form); }))
      << "the first copy's window stayed minimized";
}

TEST_F(GuardActivationTest, ASecondCopyRaisesTheCoveredDialog) {
  const HWND form = StartFirstCopy();
  ASSERT_NE(form, nullptr);
  HWND button = nullptr;
  EnumChildWindows(
      form,
      [](HWND window, LPARAM found) -> BOOL {
        wchar_t text[64] = {};
        GetWindowTextW(window, text, 64);
        if (std::wstring(text) != L"Configuration") return TRUE;
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&button));
  ASSERT_NE(button, nullptr);
  PostMessageW(button, BM_CLICK, 0, 0);
  const HWND dialog = OtherShownForm(firstCopy_, form);
  ASSERT_NE(dialog, nullptr);

  RECT area{};
  GetWindowRect(dialog, &area);
  const HWND cover = CreateWindowExW(0, L"STATIC", L"cover", WS_POPUP | WS_VISIBLE, area.left,
                                     area.top, area.right - area.left, area.bottom - area.top,
                                     nullptr, nullptr, nullptr, nullptr);
  SetForegroundWindow(cover);
  ASSERT_TRUE(Eventually([&] { return GetForegroundWindow() == cover; }));

  const testing::ProgramRun second = Run(60000);
  EXPECT_TRUE(second.endedByItself);
  EXPECT_TRUE(Eventually([&] { return GetForegroundWindow() == dialog; }))
      << "the dialog stayed covered";
  DestroyWindow(cover);
}

// Copies started together on two folders, as a multiple selection in
// Explorer starts them: each asks the first-run question of its own, and
// each does its folder's work, whichever of them is the first, with the
// undo journal off or on; on, it holds the batch that changed something
// last.
TEST_F(InstanceRunTest, TwoCopiesOnTwoFoldersBothDoTheirWork) {
  DWORD on = 1;
  ASSERT_EQ(RegSetKeyValueW(HKEY_LOCAL_MACHINE, L"Software\\tarnBrooklet\\tB-rename", L"I_HATE_ID3",
                            REG_DWORD, &on, sizeof on),
            ERROR_SUCCESS);
  std::string tags;
  for (const char* title : {"one", "two", "three"}) {
    std::string tag = std::string("TAG") + title;
    tag.resize(128, '\0');
    tags += tag;
  }
  const std::string audio = std::string("\xFF\xFB\x90\x00") + std::string(1000, 'a');
  for (const wchar_t* journal : {L"off", L"on"}) {
    SCOPED_TRACE(journal);
    const testing::CommandRun set = testing::RunCommand(std::wstring(L"--undo-journal ") + journal);
    ASSERT_EQ(set.exitCode, 0u) << set.out;
    const std::wstring folders[] = {std::wstring(L"f1-") + journal, std::wstring(L"f2-") + journal};
    for (const std::wstring& folder : folders) {
      music.MakeDir(folder);
      music.WriteNative(folder + L"\\song.mp3", audio + tags);
    }
    const auto start = [&](const std::wstring& folder) {
      return testing::RunAndWatch({testing::ProgramPath(),
                                   {music.Wide(folder + L"\\song.mp3")},
                                   music.Wide(),
                                   true,
                                   60000});
    };
    testing::ProgramRun firstRun;
    std::thread first([&] { firstRun = start(folders[0]); });
    Sleep(500);
    testing::ProgramRun secondRun = start(folders[1]);
    first.join();

    for (const testing::ProgramRun* run : {&firstRun, &secondRun}) {
      EXPECT_TRUE(run->endedByItself);
      ASSERT_FALSE(run->messages.empty());
      EXPECT_EQ(run->messages[0], testing::kFirstRunOfferText);
    }
    // Each copy cut one of the three tags off its folder's file, now named
    // after its new last tag.
    for (const std::wstring& folder : folders) {
      SCOPED_TRACE(std::string(folder.begin(), folder.end()));
      std::vector<std::string> contents;
      for (const auto& entry : std::filesystem::directory_iterator(music.Native(folder))) {
        contents.push_back(
            music.ReadNative(std::filesystem::relative(entry.path(), music.Native())));
      }
      ASSERT_EQ(contents.size(), 1u);
      EXPECT_TRUE(contents[0] == audio + tags.substr(0, 256));
    }
  }
  // Undo takes back one of the two journaled batches, whole.
  const testing::CommandRun undo = testing::RunCommand(L"--undo");
  EXPECT_EQ(undo.exitCode, 0u) << undo.out;
  int undone = 0;
  for (const wchar_t* folder : {L"f1-on", L"f2-on"}) {
    const std::wstring song = std::wstring(folder) + L"\\song.mp3";
    undone += std::filesystem::exists(music.Native(song)) && music.ReadNative(song) == audio + tags;
  }
  EXPECT_EQ(undone, 1) << undo.out;
}

}  // namespace
}  // namespace tb
