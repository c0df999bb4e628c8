// A run with every file option on, killed at random moments: whatever the
// moment, no file is lost, doubled or torn.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <thread>

#include "child_process.h"
#include "kill_run_files.h"
#include "replayable_seed.h"

namespace tb {
namespace {

namespace fs = std::filesystem;

constexpr int kFiles = 1000;
constexpr int kKills = 20;

class KillRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("tb_e2e_kill_" + std::to_string(std::random_device{}()));
    fs::create_directories(root_ / "config" / "tb-rename");
  }
  void TearDown() override { fs::remove_all(root_); }

  // A fresh folder of the originals and a fresh store.
  fs::path FreshCopy(int run) {
    const fs::path music = root_ / ("music" + std::to_string(run));
    fs::create_directories(music);
    files_.WriteInto(music);
    std::ofstream(root_ / "config" / "tb-rename" / "registry.reg", std::ios::binary)
        << testing::EveryFileOptionRegText();
    return music;
  }

  testing::RunningChild Start(const fs::path& music) {
    return testing::RunningChild(TB_RENAME_EXE, {(music / files_.FirstName()).string()},
                                 music.string(), {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"},
                                 testing::OwnSettingsAndInstance(root_.string()));
  }

  fs::path root_;
  testing::KillRunFiles files_{kFiles};
};

TEST_F(KillRunTest, EveryFileSurvivesWholeWhereverTheRunIsKilled) {
  // A whole run gives each file's last place and tag.
  const fs::path whole = FreshCopy(0);
  const auto outcome = Start(whole).Wait(120);
  ASSERT_TRUE(outcome.endedByItself);
  ASSERT_EQ(outcome.exitCode, 0);
  files_.LearnWholeRun(whole);
  if (HasFatalFailure()) return;

  // Start-up and exit are no work, so the kill moments span only the work: up to when a second
  // run's folder looks like the first's.
  const std::set<std::string> done = testing::EntriesOf(whole);
  const fs::path watched = FreshCopy(kKills + 1);
  const auto started = std::chrono::steady_clock::now();
  {
    testing::RunningChild child = Start(watched);
    while (testing::EntriesOf(watched) != done &&
           std::chrono::steady_clock::now() - started < std::chrono::seconds(60)) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  ASSERT_EQ(testing::EntriesOf(watched), done);
  const auto workLength = std::chrono::steady_clock::now() - started;

  std::mt19937 random(testing::ReplayableSeed());
  std::uniform_int_distribution<std::int64_t> moment(
      0, std::chrono::duration_cast<std::chrono::microseconds>(workLength).count());
  for (int run = 1; run <= kKills; ++run) {
    const fs::path music = FreshCopy(run);
    const auto killAfter = std::chrono::microseconds(moment(random));
    {
      testing::RunningChild child = Start(music);
      std::this_thread::sleep_for(killAfter);
    }  // killed here, if still running
    SCOPED_TRACE("killed after " + std::to_string(killAfter.count()) + " us");

    files_.CheckKilledRun(music);
    fs::remove_all(music);
  }
}

}  // namespace
}  // namespace tb
