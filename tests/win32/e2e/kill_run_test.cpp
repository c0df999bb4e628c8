// tb-rename.exe with every file option on, ended by TerminateProcess at
// random moments of its work: whatever the moment, no file is lost, doubled
// or torn.
#include <gtest/gtest.h>
#include "platform/win32/windows_api.h"

#include <chrono>
#include <filesystem>
#include <iostream>
#include <random>
#include <set>
#include <thread>

#include "kill_run_files.h"
#include "links_and_drives.h"
#include "platform/win32/unique_handle.h"
#include "program_window.h"
#include "replayable_seed.h"
#include "scratch_folder.h"
#include "settings_key_test.h"

namespace tb {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using UniqueProcess = win32::UniqueAny<HANDLE, &CloseHandle>;

// Under Wine every file costs the test a few milliseconds to write, check
// and remove, and each start about a third of a second: 300 files and 20
// kills take about a minute on an idle machine.
constexpr int kFiles = 300;
constexpr int kKills = 20;
constexpr auto kWatchPoll = std::chrono::milliseconds(20);
// Each look lists the 300 files, which under Wine takes a few milliseconds of
// the processor the starting program needs.
constexpr auto kStartPoll = std::chrono::milliseconds(5);
constexpr auto kRunTimeout = std::chrono::seconds(120);

std::wstring Wide(const std::string& ascii) {
  return std::wstring(ascii.begin(), ascii.end());
}

// The program started on a file of music, ended when the object goes unless
// it ended by itself.
class StartedProgram {
 public:
  StartedProgram(const fs::path& music, const std::string& name) {
    std::wstring command =
        L"\"" + testing::ProgramPath() + L"\" \"" + (music / name).wstring() + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(testing::ProgramPath().c_str(), command.data(), nullptr, nullptr, FALSE, 0,
                        nullptr, music.wstring().c_str(), &startup, &started)) {
      ADD_FAILURE() << "cannot start " << TB_RENAME_EXE << ": error " << GetLastError();
      return;
    }
    CloseHandle(started.hThread);
    process_.Reset(started.hProcess);
  }
  ~StartedProgram() {
    if (Running()) {
      TerminateProcess(process_.Get(), 1);
      WaitForSingleObject(process_.Get(), INFINITE);
    }
  }
  StartedProgram(const StartedProgram&) = delete;
  StartedProgram& operator=(const StartedProgram&) = delete;

  bool Running() const {
    return process_ && WaitForSingleObject(process_.Get(), 0) == WAIT_TIMEOUT;
  }

  // Whether it ended by itself, with exit code 0.
  bool EndsWell() const {
    DWORD code = 1;
    return process_ && !Running() && GetExitCodeProcess(process_.Get(), &code) && code == 0;
  }

 private:
  UniqueProcess process_;
};

class KillRunTest : public testing::FreshSettingsTest {
 protected:
  void TearDown() override {
    testing::FreshSettingsTest::TearDown();
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Classes\\tbrename.test.mp3");
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Classes\\.mp3");
  }

  // A fresh folder of the originals and fresh settings.
  fs::path FreshCopy(int run) {
    ForgetSettings();
    for (const testing::StoredSetting& setting : testing::EveryFileOption()) Store(setting);
    RegisterShellVerb();
    const fs::path music = scratch_.Native(L"music" + std::to_wstring(run));
    files_.WriteInto(music);
    return music;
  }

  StartedProgram Start(const fs::path& music) { return StartedProgram(music, files_.FirstName()); }

  static void Store(const testing::StoredSetting& setting) {
    const std::wstring name = Wide(setting.name);
    LSTATUS stored = ERROR_SUCCESS;
    if (const auto* number = std::get_if<std::uint32_t>(&setting.value)) {
      stored = RegSetKeyValueW(HKEY_LOCAL_MACHINE, kKey, name.c_str(), REG_DWORD, number,
                               sizeof *number);
    } else {
      const std::wstring text = Wide(std::get<std::string>(setting.value));
      stored = RegSetKeyValueW(HKEY_LOCAL_MACHINE, kKey, name.c_str(), REG_SZ, text.c_str(),
                               static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
    }
    ASSERT_EQ(stored, ERROR_SUCCESS) << setting.name;
  }

  // A machine where the program ran before: a first run would ask first.
  static void RegisterShellVerb() {
    const std::wstring command = L"\"" + testing::ProgramPath() + L"\" \"%1\"";
    for (const auto& [key, value] :
         {std::pair<const wchar_t*, std::wstring>{L"SOFTWARE\\Classes\\.mp3", kFileType},
          {L"SOFTWARE\\Classes\\tbrename.test.mp3\\shell\\tB-rename\\command", command}}) {
      ASSERT_EQ(RegSetKeyValueW(HKEY_LOCAL_MACHINE, key, nullptr, REG_SZ, value.c_str(),
                                static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t))),
                ERROR_SUCCESS);
    }
  }

  static constexpr const wchar_t* kFileType = L"tbrename.test.mp3";
  static constexpr const wchar_t* kKey = L"Software\\tarnBrooklet\\tB-rename";
  testing::ScratchFolder scratch_{testing::HostTempFolder()};
  testing::KillRunFiles files_{kFiles};
};

TEST_F(KillRunTest, EveryFileSurvivesWholeWhereverTheRunIsKilled) {
  // A whole run gives each file's last place and tag, and the span of the
  // work, as the folder shows it: start-up under Wine takes a while and the
  // program lingers after its work.
  const fs::path whole = FreshCopy(0);
  const std::set<std::string> untouched = testing::EntriesOf(whole);
  Clock::duration firstChange{};
  Clock::duration lastChange{};
  {
    StartedProgram program = Start(whole);
    const auto started = Clock::now();
    std::set<std::string> shown = untouched;
    while (program.Running() && Clock::now() - started < kRunTimeout) {
      std::set<std::string> entries = testing::EntriesOf(whole);
      if (entries != shown) {
        lastChange = Clock::now() - started;
        if (shown == untouched) firstChange = lastChange;
        shown = std::move(entries);
      }
      std::this_thread::sleep_for(kWatchPoll);
    }
    ASSERT_TRUE(program.EndsWell());
  }
  files_.LearnWholeRun(whole);
  if (HasFatalFailure()) return;
  const auto work = lastChange - firstChange;
  const auto ms = [](Clock::duration length) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(length).count();
  };
  std::cout << "the work on " << kFiles << " files took " << ms(work) << " ms of a run from "
            << ms(firstChange) << " ms after the start\n";

  // Each kill in its own slice of the work, so that they reach every pass.
  std::mt19937 random(testing::ReplayableSeed());
  std::uniform_real_distribution<double> within(0, 1);
  for (int run = 0; run < kKills; ++run) {
    const fs::path music = FreshCopy(run + 1);
    const auto killAfter = std::chrono::duration_cast<std::chrono::milliseconds>(
        work * ((run + within(random)) / kKills));
    {
      StartedProgram program = Start(music);
      // Timed from the first change: start-up varies more than a short pass lasts.
      while (program.Running() && testing::EntriesOf(music) == untouched) {
        std::this_thread::sleep_for(kStartPoll);
      }
      std::this_thread::sleep_for(killAfter);
    }  // terminated here, if still running
    SCOPED_TRACE("terminated " + std::to_string(killAfter.count()) + " ms into the work");

    const testing::KilledRunProgress progress = files_.CheckKilledRun(music);
    std::cout << "terminated " << killAfter.count() << " ms into the work: " << progress.withNewTag
              << " files had the new tag, " << progress.atLastPlace << " their last place\n";
    testing::RemoveTree(music);
  }
}

}  // namespace
}  // namespace tb
