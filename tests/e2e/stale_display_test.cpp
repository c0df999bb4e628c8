#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "child_process.h"

namespace tb {
namespace {

namespace fs = std::filesystem;

// DISPLAY names a display nobody serves (an ended SSH session's forwarding,
// a closed virtual display): tb-rename must not hand the batch to a window
// system that cannot open, but run it on the console and end.
TEST(StaleDisplayTest, ConsoleRunsTheBatchWhenNoServerAnswersOnDisplay) {
  for (const std::string display : {":59123", "unix:59123", "127.0.0.1:59123.0"}) {
    SCOPED_TRACE(display);
    const fs::path root = fs::temp_directory_path() / "tb_e2e_stale_display";
    fs::remove_all(root);
    fs::create_directories(root / "music");
    fs::create_directories(root / "config");
    std::ofstream(root / "music" / "a_song.mp3") << "a_song";

    const auto outcome = testing::RunChild(
        TB_RENAME_EXE, {(root / "music" / "a_song.mp3").string()}, (root / "music").string(),
        {"WAYLAND_DISPLAY", "QT_QPA_PLATFORM"},
        {{"DISPLAY", display}, {"XDG_CONFIG_HOME", (root / "config").string()}}, 60);

    ASSERT_TRUE(outcome.endedByItself) << outcome.out << outcome.err;
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_EQ(outcome.out.rfind("Welcome to tarnBrooklet - rename\n", 0), 0u) << outcome.out;
    EXPECT_TRUE(fs::exists(root / "music" / "A Song.mp3"));
    EXPECT_FALSE(fs::exists(root / "music" / "a_song.mp3"));
    fs::remove_all(root);
  }
}

// A socket that accepts connections but never answers, as a hung display
// server's does. Closed when destroyed.
class SilentListener {
 public:
  explicit SilentListener(const std::string& path) : fd_(socket(AF_UNIX, SOCK_STREAM, 0)) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    if (bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        listen(fd_, 4) != 0) {
      ADD_FAILURE() << "cannot listen on " << path;
    }
  }
  ~SilentListener() { close(fd_); }

 private:
  int fd_;
};

// Neither a display that never answers nor a compositor Qt has no plugin for
// (none is installed here for Wayland) may hold the batch up or end it.
TEST(StaleDisplayTest, ConsoleRunsTheBatchWhenTheDisplayNeverAnswers) {
  const fs::path root = fs::temp_directory_path() / "tb_e2e_silent_display";
  fs::remove_all(root);
  fs::create_directories(root / "config");
  const std::string xSocket = (root / "silent-x:0").string();
  const std::string compositorSocket = (root / "wayland-silent").string();
  const SilentListener xServer(xSocket);
  const SilentListener compositor(compositorSocket);
  const std::map<std::string, std::string> displays[] = {
      {{"DISPLAY", xSocket}},
      {{"WAYLAND_DISPLAY", compositorSocket}},
  };
  for (auto environment : displays) {
    SCOPED_TRACE(environment.begin()->first);
    fs::remove_all(root / "music");
    fs::create_directories(root / "music");
    std::ofstream(root / "music" / "a_song.mp3") << "a_song";
    environment["XDG_CONFIG_HOME"] = (root / "config").string();
    const auto outcome = testing::RunChild(
        TB_RENAME_EXE, {(root / "music" / "a_song.mp3").string()}, (root / "music").string(),
        {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}, environment, 60);
    ASSERT_TRUE(outcome.endedByItself) << outcome.out << outcome.err;
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_TRUE(fs::exists(root / "music" / "A Song.mp3"));
  }
  fs::remove_all(root);
}

}  // namespace
}  // namespace tb
