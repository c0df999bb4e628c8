/*
 * Tests the single-instance guard. DefaultApplicationTitle derives a window title from an
 * executable path. TPreviousInstance creates a named mutex and either closes it at once when a
 * previous copy already holds it, or keeps it until the object ends. TJustOne32, once a previous
 * copy is known, retitles one matching window, brings the other forward or restores it, and calls
 * its end callback. FakeInstanceServices keeps windows and the mutex result in memory and logs
 * each call in order; the last test runs the whole program as a second copy.
 */
#include "components/just_one32.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "app/program.h"
#include "config/settings.h"
#include "fake_shell_integration.h"
#include "recording_renderer.h"
#include "registry/tree_registry_store.h"
#include "scratch_folder.h"

namespace tb {
namespace {

TEST(DefaultApplicationTitleTest, IsTheExecutablesNameUpToItsFirstDotWithTheRestLowered) {
  // Only the last path part counts, after a slash of either kind or a drive colon. The first
  // letter keeps its case and the rest up to the first dot are lowered, so a leading dot gives an
  // empty title.
  const struct {
    const char* path;
    const char* title;
  } cases[] = {
      {"RENAME.EXE", "Rename"},
      {"C:\\Program Files\\tB\\rename.exe", "rename"},
      {"C:\\tB\\rename2.exe", "rename2"},
      {"Rename.exe", "Rename"},
      {"RENAME.exe", "Rename"},
      {"/usr/local/bin/tb-rename", "tb-rename"},
      {"d:my.prog.v2.exe", "my"},
      {"\xC4\xD6\xC5.EXE", "\xC4\xF6\xE5"},  // the code page's case mapping
      {"x", "x"},
      {".hidden", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DefaultApplicationTitle(c.path), c.title) << c.path;
  }
  // An over-long name is cut to 255 characters: the first letter plus 254 lowered ones.
  EXPECT_EQ(DefaultApplicationTitle("A" + std::string(300, 'B') + ".exe"),
            "A" + std::string(254, 'b'));
}

// Named mutexes and top-level windows as a list; records what was done.
class FakeInstanceServices : public InstanceServices {
 public:
  struct Window {
    std::string title;
    bool minimized = false;
  };

  CreatedMutex CreateNamedMutex(const std::string& name) override {
    calls.push_back("create " + name);
    return mutex;
  }
  void CloseMutex(Handle handle) override { calls.push_back("close " + std::to_string(handle)); }
  Handle FindTopLevelWindow(const std::string& title) override {
    for (std::size_t i = 0; i < windows.size(); ++i) {
      // Handles are one-based positions in windows, which leaves 0 free to mean not found.
      if (windows[i].title == title) return i + 1;
    }
    return 0;
  }
  void SetWindowTitle(Handle window, const std::string& title) override {
    // at() throws for a handle that was never handed out, so a bad handle fails the test instead
    // of writing out of range.
    windows.at(window - 1).title = title;
    calls.push_back("retitle " + std::to_string(window));
  }
  bool IsMinimized(Handle window) override { return windows.at(window - 1).minimized; }
  void RestoreWindow(Handle window) override {
    calls.push_back("restore " + std::to_string(window));
  }
  void BringWindowToTop(Handle window) override {
    calls.push_back("to top " + std::to_string(window));
  }
  // Returns no lock and records nothing.
  std::unique_ptr<HeldLock> WaitForFileWork(const std::function<void()>&) override {
    return nullptr;
  }

  CreatedMutex mutex;
  std::vector<Window> windows;
  std::vector<std::string> calls;
};

TEST(TPreviousInstanceTest, KeepsANewMutexUntilItEndsAndClosesAnExistingOneAtOnce) {
  const struct {
    InstanceServices::CreatedMutex created;
    bool previousExists;
    std::vector<std::string> calls;
  } cases[] = {
      {{7, false}, false, {"create Rename", "close 7"}},
      {{7, true}, true, {"create Rename", "close 7"}},
      {{0, false}, false, {"create Rename"}},  // no mutex: runs as the first copy
  };
  // A mutex that already existed is closed inside DetectPrevious and MutexHandle is cleared. A new
  // one is kept and closed only when previous is destroyed, and a zero handle is never closed.
  for (const auto& c : cases) {
    FakeInstanceServices services;
    services.mutex = c.created;
    {
      TPreviousInstance previous(services);
      previous.DetectPrevious("Rename");
      EXPECT_EQ(previous.PreviousExists, c.previousExists);
      EXPECT_EQ(previous.MutexHandle, c.previousExists ? 0 : c.created.handle);
      EXPECT_EQ(services.calls.size(), c.previousExists ? 2u : 1u);
    }
    EXPECT_EQ(services.calls, c.calls);
  }
}

TEST(TJustOne32Test, ClearsOneTitleActivatesTheOtherWindowAndAsksToEnd) {
  const std::string title = "tarnBrooklet - rename";
  using Windows = std::vector<FakeInstanceServices::Window>;
  const struct {
    bool previousExists;
    Windows windows;
    std::vector<std::string> calls;
    bool terminated;
  } cases[] = {
      {false, {{title}, {title}}, {}, false},
      {true, {{"other"}, {title}, {title}}, {"retitle 2", "to top 3"}, true},
      {true, {{title}, {title, true}}, {"retitle 1", "restore 2"}, true},
      {true, {{title}}, {"retitle 1"}, true},  // the other window is gone: still ends
      {true, {}, {}, true},
  };
  // With a previous copy, the first window with the title is retitled so that FindTopLevelWindow
  // then finds the other. That window is brought to the top, or restored if minimized. The end
  // callback runs even when no second window is left.
  for (const auto& c : cases) {
    FakeInstanceServices services;
    services.mutex = {1, c.previousExists};
    services.windows = c.windows;
    TPreviousInstance previous(services);
    previous.DetectPrevious("Rename");
    // Drops the create and close calls logged by detection, leaving only the guard's own calls.
    services.calls.clear();
    bool terminated = false;
    TJustOne32 guard(previous, title, [&terminated] { terminated = true; });
    EXPECT_EQ(services.calls, c.calls);
    EXPECT_EQ(terminated, c.terminated);
  }
}

// A second copy runs its whole start-up sequence: the first-run question is
// asked and answered by the user, not closed by the guard's quit request,
// and the batch runs before the copy ends.
TEST(TJustOne32Test, ASecondCopysStartUpAsksAndWorksBeforeItEnds) {
  FakeInstanceServices services;
  // The mutex reports that it already existed, so this run is the second copy.
  services.mutex = {7, true};
  services.windows = {{"tarnBrooklet - rename"}, {"tarnBrooklet - rename"}};
  TPreviousInstance previous(services);
  previous.DetectPrevious("Tb-rename");
  testing::ScratchFolder folder;
  const std::string song = folder.Write("a_song.mp3", "x");
  // The working folder is saved and put back after RunProgram, so the test leaves the process's
  // current path as it found it.
  const std::filesystem::path saved = std::filesystem::current_path();
  auto registry = MakeMemoryRegistryStore();
  testing::FakeShellIntegration shell;
  testing::RecordingRenderer renderer;  // answers No

  EXPECT_EQ(RunProgram(renderer, folder.Files(), *registry, shell, {song}, previous), 0);
  std::filesystem::current_path(saved);

  ASSERT_FALSE(renderer.messages.empty());
  EXPECT_EQ(renderer.messages[0].text, FirstRunOffer());
  EXPECT_EQ(renderer.boxesWithQuitPending, 0);
  EXPECT_FALSE(renderer.loopRan) << "ends once its start-up is done";
  // The renamed file proves the batch ran before this copy ended.
  EXPECT_TRUE(std::filesystem::exists(folder.Dir() + "A Song.mp3"));
  // The guard's last call brings the other copy's second window to the top.
  EXPECT_EQ(services.calls.back(), "to top 2");
}

}  // namespace
}  // namespace tb
