#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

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

}  // namespace
}  // namespace tb
