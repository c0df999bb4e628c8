// The files a run leaves alone or fails on, as a user meets them: named with
// the reason on the console and in the preview (its JSON read by python3's
// own parser), and the exit code telling a failure from a refusal by design.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "child_process.h"
#include "folder_listing.h"
#include "python_judge.h"

namespace tb {
namespace {

namespace fs = std::filesystem;
using Names = std::set<std::string>;

class FilesLeftAloneRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ =
        fs::temp_directory_path() /
        ("tb_e2e_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(root_);
    fs::create_directories(music_ = root_ / "music");
  }
  void TearDown() override { fs::remove_all(root_); }

  void Put(const std::string& name) { std::ofstream(music_ / name) << name; }

  // tb-rename with arguments, through wrapper (a command put before it) when
  // one is given.
  testing::ChildOutcome Run(const std::vector<std::string>& arguments,
                            std::vector<std::string> wrapper = {}) {
    wrapper.push_back(TB_RENAME_EXE);
    wrapper.insert(wrapper.end(), arguments.begin(), arguments.end());
    const std::string program = wrapper.front();
    return testing::RunChild(program, {wrapper.begin() + 1, wrapper.end()}, root_.string(),
                             {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"},
                             testing::OwnSettingsAndInstance(root_.string()), 60);
  }

  // The "messages" of a plan as python3's JSON parser reads them, one a
  // line; "!" when the plan is no valid JSON.
  std::string MessagesByPython(const std::string& json) {
    return testing::PythonReads(
        root_ / "plan.json", json,
        "import json,sys\n"
        "try: p = json.loads(open(sys.argv[1], \"rb\").read().decode(\"utf-8\"))\n"
        "except Exception: print(\"!\"); sys.exit()\n"
        "print(len(p[\"changes\"]), \"changes\")\n"
        "for m in p[\"messages\"]: print(m)\n");
  }

  fs::path root_;
  fs::path music_;
};

bool Holds(const std::string& text, const std::string& piece) {
  return text.find(piece) != std::string::npos;
}

// A taken name is a refusal by design: named with the name in the way, and
// the run still succeeds.
TEST_F(FilesLeftAloneRunTest, ATakenNameIsNamedEverywhereAndIsNoFailure) {
  if (std::system("/usr/bin/python3 -c '' 2>/dev/null") != 0) GTEST_SKIP() << "needs python3";
  Put("Artist-Song.mp3");
  Put("artist_-_song.mp3");
  const std::string line =
      (music_ / "artist_-_song.mp3").string() + " kept its name: `Artist-Song.mp3` exists";

  const auto json = Run({"--preview", "--json", music_.string()});
  EXPECT_EQ(json.exitCode, 0) << json.err;
  EXPECT_EQ(MessagesByPython(json.out), "0 changes\n" + line + "\n");
  const auto text = Run({"--preview", music_.string()});
  EXPECT_TRUE(Holds(text.out, "Message: " + line + "\n")) << text.out;

  const auto run = Run({(music_ / "artist_-_song.mp3").string()});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(Holds(run.out, "\n   " + line + "\n")) << run.out;
  EXPECT_EQ(testing::NamesWithContent(music_),
            (Names{"Artist-Song.mp3=Artist-Song.mp3", "artist_-_song.mp3=artist_-_song.mp3"}));
}

// On a read-only mount every rename fails: the preview promises none of
// them, and the run names each file with the system's reason and exits 1.
TEST_F(FilesLeftAloneRunTest, ARenameOnAReadOnlyMountIsNamedWithTheReasonAndFailsTheRun) {
  if (std::system("/usr/bin/python3 -c '' 2>/dev/null") != 0) GTEST_SKIP() << "needs python3";
  Put("a_b.mp3");
  Put("c_d.mp3");
  Put("Tidy.mp3");
  const fs::path mount = root_ / "mount";
  fs::create_directories(mount);
  // A private mount namespace (a user namespace too without root): the
  // bind mount goes with the child, and the folder below stays writable.
  std::vector<std::string> readOnly = {"/usr/bin/unshare", "--mount", "--propagation", "private"};
  if (::geteuid() != 0) readOnly.push_back("--map-root-user");
  readOnly.insert(readOnly.end(),
                  {"/bin/sh", "-c",
                   "mount --bind \"$1\" \"$2\" && mount -o remount,bind,ro \"$2\" || exit 97\n"
                   "shift 2; exec \"$@\"",
                   "sh", music_.string(), mount.string()});
  const std::vector<std::string> lines = {
      (mount / "a_b.mp3").string() + " kept its name: Read-only file system",
      (mount / "c_d.mp3").string() + " kept its name: Read-only file system"};

  const auto json = Run({"--preview", "--json", mount.string()}, readOnly);
  if (json.exitCode == 97) GTEST_SKIP() << "no read-only bind mount here: " << json.err;
  EXPECT_EQ(json.exitCode, 0) << json.err;
  EXPECT_EQ(MessagesByPython(json.out), "0 changes\n" + lines[0] + "\n" + lines[1] + "\n");
  const auto text = Run({"--preview", mount.string()}, readOnly);
  EXPECT_TRUE(Holds(text.out, "Message: " + lines[1] + "\n\nNo file would change.\n")) << text.out;

  const auto run = Run({(mount / "a_b.mp3").string()}, readOnly);
  EXPECT_EQ(run.exitCode, 1) << run.err;
  EXPECT_TRUE(Holds(run.out, "\n   " + lines[0] + "\n   " + lines[1] + "\n")) << run.out;
  EXPECT_EQ(testing::NamesWithContent(music_),
            (Names{"a_b.mp3=a_b.mp3", "c_d.mp3=c_d.mp3", "Tidy.mp3=Tidy.mp3"}));
}

}  // namespace
}  // namespace tb
