#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <thread>

#include "child_process.h"
#include "folder_listing.h"
#include "scratch_folder.h"
#include "tag_bytes.h"

namespace tb {
namespace {

namespace fs = std::filesystem;
using Names = std::set<std::string>;

constexpr std::size_t kTagSize = 128;
constexpr int kSongs = 150;

// Unique bytes that start with the song's number, so a file is known by its
// content whatever its name; their last 128 never read as a tag.
std::string Audio(int song) {
  std::mt19937 random(static_cast<unsigned>(song));
  std::string audio = "audio#" + std::to_string(song) + "#";
  audio.resize(600 + static_cast<std::size_t>(song) * 7);
  for (std::size_t at = audio.find('#', 6) + 1; at < audio.size(); ++at) {
    audio[at] = static_cast<char>(random());
  }
  audio[audio.size() - kTagSize] = '\xFF';
  return audio;
}

std::string Tag(const std::string& title) {
  return testing::Id3v1Tag({.title = title});
}

// A change list that moves a counter in a name on by one per run.
std::string CounterChanges() {
  std::string changes = "\"changeWords\"=dword:00000001\r\n\"changeWordlist\"=\"";
  for (int n = 9; n >= 0; --n) {
    changes += "#" + std::to_string(n) + "#=#" + std::to_string(n + 1) + "#,";
  }
  return changes + "\"\r\n";
}

struct Song {
  std::string name;
  std::string bytes;
};

// Copies of tb-rename started side by side, meeting in a runtime folder of
// the test's own.
class InstanceRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() /
            ("tb_instance_" +
             std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(root_);
    for (const char* folder : {"music", "config", "runtime", "data"}) {
      fs::create_directories(root_ / folder);
    }
  }
  void TearDown() override { fs::remove_all(root_); }

  // The verb counts as registered, so that no copy asks the first-run
  // question, which a window would wait on.
  void WriteSettings(const std::string& values) const {
    fs::create_directories(root_ / "config" / "tb-rename");
    std::ofstream(root_ / "config" / "tb-rename" / "registry.reg", std::ios::binary)
        << "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\.mp3]\r\n@=\"mp3file\"\r\n\r\n"
           "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\mp3file\\shell\\tB-rename\\command]\r\n"
           "@=\"tb-rename \\\"%1\\\"\"\r\n\r\n"
           "[HKEY_LOCAL_MACHINE\\Software\\tarnBrooklet\\tB-rename]\r\n"
        << values;
  }

  std::map<std::string, std::string> Environment(bool window) const {
    std::map<std::string, std::string> set = {{"XDG_CONFIG_HOME", (root_ / "config").string()},
                                              {"XDG_RUNTIME_DIR", (root_ / "runtime").string()},
                                              {"XDG_DATA_HOME", (root_ / "data").string()}};
    if (window) set["QT_QPA_PLATFORM"] = "offscreen";
    return set;
  }
  // window: the Qt front end (offscreen), whose window stays up without an
  // argument; otherwise the console front end.
  std::unique_ptr<testing::RunningChild> Start(const std::vector<std::string>& arguments,
                                               bool window) const {
    return std::make_unique<testing::RunningChild>(
        TB_RENAME_EXE, arguments, root_.string(),
        std::vector<std::string>{"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"},
        Environment(window));
  }

  // Ten copies on the console, all on the file selected, as the shell starts
  // one per selected file; waits for every one to end.
  void RunTenCopies(const std::string& selected) const {
    std::vector<std::unique_ptr<testing::RunningChild>> copies;
    for (int copy = 0; copy < 10; ++copy) copies.push_back(Start({selected}, false));
    for (auto& copy : copies) {
      const auto outcome = copy->Wait(120);
      EXPECT_TRUE(outcome.endedByItself);
      EXPECT_EQ(outcome.exitCode, 0);
    }
  }

  // Songs 0 to kSongs - 1 in music, the tagged ones with one ID3v1 tag after
  // their audio, named "Song n" + mark; returns song 0, to be selected, whose
  // name has no mark so that it stays and every copy finds it.
  std::string WriteSongs(bool (*tagged)(int song), const std::string& mark) const {
    for (int song = 0; song < kSongs; ++song) {
      const std::string name = "Song " + std::to_string(song) + (song > 0 ? mark : "") + ".mp3";
      std::ofstream(root_ / "music" / name, std::ios::binary)
          << Audio(song) << (tagged(song) ? Tag("Old " + std::to_string(song)) : "");
    }
    return (root_ / "music" / "Song 0.mp3").string();
  }

  // Every file by the song its audio starts with; a song found twice keeps
  // one file and is counted in files.
  std::map<int, Song> Songs(int& files) const {
    std::map<int, Song> songs;
    files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(root_ / "music")) {
      if (!entry.is_regular_file()) continue;
      ++files;
      Song song{entry.path().filename().string(), testing::FileBytes(entry.path())};
      songs.emplace(std::stoi(song.bytes.substr(6)), song);
    }
    return songs;
  }

  // Whether a first copy answers on its socket; waits for one to start.
  bool FirstCopyListens() const {
    const std::string path = (root_ / "runtime" / "tb-rename.sock").string();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    for (int attempt = 0; attempt < 600; ++attempt) {
      const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
      const bool connected =
          connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
      close(fd);
      if (connected) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  }

  Names Files(const std::string& folder) const { return testing::NamesWithContent(root_ / folder); }

  fs::path root_;
};

TEST_F(InstanceRunTest, ASecondCopyEndsAfterItsStartUpAndACopyAfterTheFirstIsTheFirst) {
  WriteSettings("");
  auto first = Start({}, true);
  ASSERT_TRUE(FirstCopyListens());

  // Without an argument its window would stay up; as a second copy it asks
  // the first to come forward and ends once its start-up is done.
  std::ofstream(root_ / "music" / "a_song.mp3") << "a_song.mp3";
  const auto second = Start({(root_ / "music" / "a_song.mp3").string()}, true)->Wait(60);
  EXPECT_TRUE(second.endedByItself);
  EXPECT_EQ(second.exitCode, 0);
  EXPECT_EQ(Files("music"), Names{"A Song.mp3=a_song.mp3"}) << "its batch still ran";
  const auto third = Start({}, true)->Wait(60);
  EXPECT_TRUE(third.endedByItself);

  first.reset();  // killed: its lock goes with it, its socket file stays behind
  auto next = Start({}, true);
  EXPECT_TRUE(FirstCopyListens());
}

TEST_F(InstanceRunTest, TenCopiesStartedAtOnceLeaveTheFolderAsOneRunAfterAnotherWould) {
  // A file that two copies renamed from the same name, or that one copy
  // missed, shows in its counter.
  WriteSettings(CounterChanges());
  // Its name stays as it is, so every copy finds it and does its whole batch.
  const std::string selected = (root_ / "music" / "Anchor.mp3").string();
  std::ofstream(selected) << "Anchor.mp3";
  std::set<std::string> contents = {"Anchor.mp3"};
  for (int n = 0; n < 300; ++n) {
    const std::string name = "song " + std::to_string(n) + " #0#.mp3";
    std::ofstream(root_ / "music" / name) << name;
    contents.insert(name);
  }

  RunTenCopies(selected);

  std::set<std::string> contentsAfter;
  for (const std::string& file : Files("music")) {
    const std::size_t separator = file.find(".mp3=");
    contentsAfter.insert(file.substr(separator + 5));
    if (file != "Anchor.mp3=Anchor.mp3") {
      EXPECT_NE(file.find(" #10#.mp3="), std::string::npos) << file;
    }
  }
  EXPECT_EQ(contentsAfter, contents) << "nothing lost";
}

// With tag writing on as well, a copy that read a file before another cut
// its tag fails on it, or writes a tag the cut had removed.
TEST_F(InstanceRunTest, TenCopiesStrippingTagsLeaveEveryFileItsAudioAndNoTag) {
  WriteSettings("\"I_HATE_ID3\"=dword:00000001\r\n\"BatchID3Tag\"=dword:00000001\r\n");
  RunTenCopies(WriteSongs([](int) { return true; }, ""));

  int files = 0;
  const auto songs = Songs(files);
  EXPECT_EQ(files, kSongs) << "nothing lost or doubled";
  for (const auto& [number, song] : songs) {
    const std::string audio = Audio(number);
    EXPECT_TRUE(song.bytes == audio)
        << song.name << ": " << song.bytes.size() << " bytes for " << audio.size() << " of audio";
  }
}

// Two copies that both saw no tag must not both add one. The counter moves
// on in each run before the tag is written, so a tag written from a name
// another copy has changed since shows too.
TEST_F(InstanceRunTest, TenCopiesWritingTagsLeaveEveryFileExactlyOneTagOfItsLastName) {
  WriteSettings(
      "\"BatchID3Tag\"=dword:00000001\r\n\"BatchID3Comment\"=dword:00000001\r\n"
      "\"ID3TagComment\"=\"[renamed]\"\r\n" +
      CounterChanges());
  RunTenCopies(WriteSongs([](int number) { return number % 2 == 0; }, " #0#"));

  int files = 0;
  const auto songs = Songs(files);
  EXPECT_EQ(files, kSongs) << "nothing lost or doubled";
  for (const auto& [number, song] : songs) {
    const std::string audio = Audio(number);
    const std::string& bytes = song.bytes;
    ASSERT_EQ(bytes.size(), audio.size() + kTagSize) << song.name;
    EXPECT_TRUE(bytes.compare(0, audio.size(), audio) == 0) << song.name << ": audio";
    EXPECT_EQ(bytes.substr(bytes.size() - kTagSize, 3), "TAG") << song.name;
    EXPECT_NE(bytes.substr(bytes.size() - 2 * kTagSize, 3), "TAG") << song.name;
    const std::string title = "Song " + std::to_string(number) + (number > 0 ? " #10#" : "");
    EXPECT_EQ(song.name, title + ".mp3");
    std::string stored = bytes.substr(bytes.size() - kTagSize + 3, 30);
    stored.erase(stored.find_last_not_of(' ') + 1);
    EXPECT_EQ(stored, title);
  }
}

}  // namespace
}  // namespace tb
