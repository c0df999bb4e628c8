#include "platform/posix/posix_instance.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>

#include <cstdlib>

#include "components/just_one32.h"
#include "scratch_folder.h"

namespace tb::posix {
namespace {

constexpr char kTitle[] = "tarnBrooklet - rename";

// Copies in one process: each PosixInstanceServices opens its own lock file
// description, so they meet as separate processes would. The runtime folder
// is the test's own.
class PosixInstanceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* saved = std::getenv("XDG_RUNTIME_DIR");
    if (saved != nullptr) saved_ = saved;
    setenv("XDG_RUNTIME_DIR", tree_.Root().c_str(), 1);
  }
  void TearDown() override {
    if (saved_.empty()) {
      unsetenv("XDG_RUNTIME_DIR");
    } else {
      setenv("XDG_RUNTIME_DIR", saved_.c_str(), 1);
    }
  }

  testing::ScratchFolder tree_;
  std::string saved_;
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
    other.DetectPrevious("tb-rename2");
    EXPECT_FALSE(other.PreviousExists);
  }

  PosixInstanceServices secondServices(kTitle);
  TPreviousInstance second(secondServices);
  second.DetectPrevious("tb-rename");
  EXPECT_TRUE(second.PreviousExists);
  EXPECT_EQ(second.MutexHandle, 0u);
  EXPECT_EQ(secondServices.ActivationSocket(), -1);
  bool terminated = false;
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
    const auto held = services.WaitForFileWork();
    ASSERT_NE(held, nullptr);
    const int probe = open(lock.c_str(), O_RDONLY);
    EXPECT_NE(flock(probe, LOCK_EX | LOCK_NB), 0);
    close(probe);
  }
  const int probe = open(lock.c_str(), O_RDONLY);
  EXPECT_EQ(flock(probe, LOCK_EX | LOCK_NB), 0);
  close(probe);
}

}  // namespace
}  // namespace tb::posix
