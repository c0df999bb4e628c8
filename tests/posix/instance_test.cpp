/*
 * Tests how copies of the program find each other and take turns. PosixInstanceServices holds a
 * per-name lock file and an activation socket, used through TPreviousInstance and TJustOne32, and
 * a separate file-work lock. It also chooses a runtime folder when XDG_RUNTIME_DIR is unset.
 * Several service objects run in one process, and ScopedVariable points the environment at the
 * scratch folder. LockedByOther probes a lock from a fresh descriptor.
 */
#include "platform/posix/posix_instance.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "components/just_one32.h"
#include "core/io_error.h"
#include "platform/posix/posix_runtime_folder.h"
#include "scratch_folder.h"

namespace tb::posix {
namespace {

constexpr char kTitle[] = "tarnBrooklet - rename";

// Sets an environment variable (or unsets it, given nullptr) for as long as
// the object lives.
class ScopedVariable {
 public:
  // The current value is saved before Set changes it, so the destructor can put it back or unset
  // it.
  ScopedVariable(const char* name, const char* value) : name_(name) {
    const char* saved = std::getenv(name);
    if (saved != nullptr) saved_ = saved;
    had_ = saved != nullptr;
    Set(value);
  }
  ~ScopedVariable() { Set(had_ ? saved_.c_str() : nullptr); }
  // Copying is disabled so that only one object restores the variable.
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  void Set(const char* value) {
    if (value == nullptr) {
      unsetenv(name_);
    } else {
      setenv(name_, value, 1);
    }
  }
  // Only the pointer is kept, so the name must outlive the object; the tests pass string literals.
  const char* name_;
  std::string saved_;
  bool had_ = false;
};

bool LockedByOther(const std::string& path) {
  const int probe = open(path.c_str(), O_RDONLY);
  // A fresh open gets its own file description, so a failed non-blocking exclusive flock means
  // another description holds the lock. A missing file counts as unlocked.
  const bool locked = probe >= 0 && flock(probe, LOCK_EX | LOCK_NB) != 0;
  // Closing the probe also releases any lock it took, so the check never leaves the file locked.
  if (probe >= 0) close(probe);
  return locked;
}

// Copies in one process: each PosixInstanceServices opens its own lock file
// description, so they meet as separate processes would. The runtime folder
// is the test's own.
class PosixInstanceTest : public ::testing::Test {
 protected:
  testing::ScratchFolder tree_;
  // Members are built in declaration order and destroyed in reverse, so the folder exists before
  // the variable names it, and the variable is restored before the folder is removed.
  ScopedVariable runtime_{"XDG_RUNTIME_DIR", tree_.Root().c_str()};
};

TEST_F(PosixInstanceTest, ALaterCopyFindsTheFirstAndAsksItToComeForward) {
  PosixInstanceServices firstServices(kTitle);
  TPreviousInstance first(firstServices);
  first.DetectPrevious("tb-rename");
  ASSERT_FALSE(first.PreviousExists);
  ASSERT_GE(firstServices.ActivationSocket(), 0);
  EXPECT_FALSE(firstServices.TakeActivationRequests());

  {
    PosixInstanceServices otherName(kTitle);
    TPreviousInstance other(otherName);
    // A different name has its own lock, so it does not see the first copy.
    other.DetectPrevious("tb-rename2");
    EXPECT_FALSE(other.PreviousExists);
  }

  PosixInstanceServices secondServices(kTitle);
  TPreviousInstance second(secondServices);
  second.DetectPrevious("tb-rename");
  EXPECT_TRUE(second.PreviousExists);
  // A copy that finds a previous one holds no lock handle and opens no activation socket.
  EXPECT_EQ(second.MutexHandle, 0u);
  EXPECT_EQ(secondServices.ActivationSocket(), -1);
  bool terminated = false;
  // With a previous copy present, the guard calls the terminate callback and leaves exactly one
  // activation request, which the first copy reads once and then finds cleared.
  TJustOne32 guard(second, kTitle, [&terminated] { terminated = true; });
  EXPECT_TRUE(terminated);
  EXPECT_TRUE(firstServices.TakeActivationRequests());
  EXPECT_FALSE(firstServices.TakeActivationRequests());
}

TEST_F(PosixInstanceTest, ACopyStartedAfterTheFirstEndedIsTheFirst) {
  {
    PosixInstanceServices services(kTitle);
    TPreviousInstance first(services);
    first.DetectPrevious("tb-rename");
    ASSERT_FALSE(first.PreviousExists);
  }
  PosixInstanceServices services(kTitle);
  TPreviousInstance next(services);
  next.DetectPrevious("tb-rename");
  EXPECT_FALSE(next.PreviousExists);
  EXPECT_GE(services.ActivationSocket(), 0);
}

TEST_F(PosixInstanceTest, ALongNameStillGetsALockAndASocket) {
  const std::string name(255, 'n');
  PosixInstanceServices services(kTitle);
  TPreviousInstance first(services);
  // A 255-character name is longer than a Unix socket path allows, yet both the lock and the
  // socket are made, and a later copy still finds the first.
  first.DetectPrevious(name);
  EXPECT_FALSE(first.PreviousExists);
  EXPECT_GE(services.ActivationSocket(), 0);
  PosixInstanceServices laterServices(kTitle);
  TPreviousInstance later(laterServices);
  later.DetectPrevious(name);
  EXPECT_TRUE(later.PreviousExists);
}

TEST_F(PosixInstanceTest, FileWorkIsHeldUntilTheGuardEnds) {
  PosixInstanceServices services(kTitle);
  const std::string lock = tree_ / "tB-rename-file-work.lock";
  {
    bool waited = false;
    const auto held = services.WaitForFileWork([&waited] { waited = true; });
    ASSERT_NE(held, nullptr);
    // Without contention the callback is never called.
    EXPECT_FALSE(waited);
    EXPECT_TRUE(LockedByOther(lock));
  }
  // Leaving the scope destroys the holder, which releases the file-work lock.
  EXPECT_FALSE(LockedByOther(lock));
}

// The other copy ends once it is told about: the wait is said exactly once.
TEST_F(PosixInstanceTest, AWaitForAnotherCopyIsSaidOnce) {
  const std::string lock = tree_ / "tB-rename-file-work.lock";
  int otherCopy = open(lock.c_str(), O_RDWR | O_CREAT, 0600);
  ASSERT_EQ(flock(otherCopy, LOCK_EX), 0);
  PosixInstanceServices services(kTitle);
  int said = 0;
  // The callback closes the other descriptor, which releases its lock. That lets the wait finish
  // and shows the callback ran exactly once.
  const auto held = services.WaitForFileWork([&] {
    ++said;
    close(otherCopy);
  });
  EXPECT_NE(held, nullptr);
  EXPECT_EQ(said, 1);
  EXPECT_TRUE(LockedByOther(lock));
}

// Without $XDG_RUNTIME_DIR: a private folder of the temporary folder, and
// where anything else holds its name, one of the cache folder. Nothing
// outside them is touched, and without either no lock is had and the work
// does not run.
class PrivateRuntimeFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(temporary_);
    // The temporary folder is made world-writable with the sticky bit set.
    std::filesystem::permissions(temporary_,
                                 std::filesystem::perms::all | std::filesystem::perms::sticky_bit);
  }

  testing::ScratchFolder tree_;
  const std::string temporary_ = tree_ / "tmp";
  // The shared name includes the effective user id.
  const std::string shared_ = temporary_ + "/tb-rename-" + std::to_string(geteuid());
  const std::string cache_ = tree_ / "cache/tb-rename";
  ScopedVariable runtime_{"XDG_RUNTIME_DIR", nullptr};
  ScopedVariable tmpdir_{"TMPDIR", temporary_.c_str()};
  ScopedVariable cache_home_{"XDG_CACHE_HOME", (tree_ / "cache").c_str()};
};

TEST_F(PrivateRuntimeFolderTest, LocksLiveOnlyInAFolderOfThisUserAlone) {
  const std::string elsewhere = tree_.MakeDir("elsewhere").string();
  const struct {
    const char* label;
    std::function<void(const std::string&)> plant;  // what holds the name first
    bool used;
  } cases[] = {
      {"missing", [](const std::string&) {}, true},
      {"ours, 0700", [](const std::string& at) { mkdir(at.c_str(), 0700); }, true},
      {"open to others", [](const std::string& at) { mkdir(at.c_str(), 0777); }, false},
      {"another user's",
       [](const std::string& at) {
         mkdir(at.c_str(), 0700);
         (void)!chown(at.c_str(), 12345, 12345);
       },
       geteuid() == 12345},
      {"a link to a folder",
       [&](const std::string& at) { (void)!symlink(elsewhere.c_str(), at.c_str()); }, false},
      {"a file", [](const std::string& at) { close(open(at.c_str(), O_CREAT | O_WRONLY, 0600)); },
       false},
  };
  // Each case clears both candidate folders, plants something at the shared name, and expects
  // either that name or the cache fallback.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    std::filesystem::remove_all(shared_);
    std::filesystem::remove_all(tree_ / "cache");
    c.plant(shared_);
    const std::string expected = c.used ? shared_ : cache_;
    EXPECT_EQ(RuntimeFolder(), expected);
    struct stat info {};
    ASSERT_EQ(lstat(expected.c_str(), &info), 0);
    // lstat confirms the chosen folder is a real folder, not a link, with mode 0700.
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    PosixInstanceServices services(kTitle);
    const auto held = services.WaitForFileWork({});
    // Both the file-work lock and the instance lock must be created in the chosen folder.
    EXPECT_TRUE(LockedByOther(expected + "/tB-rename-file-work.lock"));
    TPreviousInstance first(services);
    first.DetectPrevious("tb-rename");
    EXPECT_NE(first.MutexHandle, 0u);
    EXPECT_TRUE(LockedByOther(expected + "/tb-rename.lock"));
    // The linked-to folder stays empty, so a link at the shared name is never followed.
    EXPECT_TRUE(std::filesystem::is_empty(elsewhere));
  }
}

TEST_F(PrivateRuntimeFolderTest, WithoutAPrivateFolderNothingRunsUnguarded) {
  // The shared name is open to others and the cache name is a link, so neither folder can be used.
  mkdir(shared_.c_str(), 0777);
  std::filesystem::create_directories(tree_ / "cache");
  const std::string elsewhere = tree_.MakeDir("elsewhere").string();
  ASSERT_EQ(symlink(elsewhere.c_str(), cache_.c_str()), 0);

  PosixInstanceServices services(kTitle);
  try {
    // Without a usable folder, the file work must throw instead of running without its lock.
    services.WaitForFileWork({});
    ADD_FAILURE() << "the file work ran without its lock";
  } catch (const IoError& error) {
    EXPECT_NE(std::string(error.what()).find("cannot keep copies of tB-rename apart"),
              std::string::npos)
        << error.what();
  }
  // The guard counts this copy as the first, as when a mutex cannot be made.
  TPreviousInstance first(services);
  first.DetectPrevious("tb-rename");
  EXPECT_FALSE(first.PreviousExists);
  EXPECT_EQ(first.MutexHandle, 0u);
  EXPECT_TRUE(std::filesystem::is_empty(elsewhere));
  // Neither the link target nor the rejected shared folder gets any file.
  EXPECT_TRUE(std::filesystem::is_empty(shared_));
}

}  // namespace
}  // namespace tb::posix
