// A run with every file option on, killed at random moments: whatever the
// moment, no file is lost, doubled or torn.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <thread>

#include "child_process.h"

namespace tb {
namespace {

namespace fs = std::filesystem;

constexpr int kFiles = 1000;
constexpr int kKills = 20;
constexpr std::size_t kTagSize = 128;
const std::string kIdMarker = "audio#";
const std::string kLowMark = "[64kbps,stereo]";

// The first-run name rules, names from tags, tag writing with a comment,
// low-bitrate files marked and set apart, artist folders.
const char kEveryOption[] =
    "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\tarnBrooklet\\tB-rename]\r\n"
    "\"addspace\"=dword:00000001\r\n\"moveThe\"=dword:00000001\r\n"
    "\"lowercaseUnimportantWords\"=dword:00000001\r\n\"uppercaseWords\"=dword:00000001\r\n"
    "\"removeWords\"=dword:00000001\r\n\"changeWords\"=dword:00000001\r\n"
    "\"renameFromID3\"=dword:00000001\r\n\"removeFirstBracket\"=dword:00000001\r\n"
    "\"UpAfterSeparator\"=dword:00000001\r\n"
    "\"lowercaseWordlist\"=\"the,a,an,and,of,with,or,for,on,is\"\r\n"
    "\"uppercaseWordlist\"=\"DJ,BT\"\r\n\"removeWordlist\"=\"!!S,!S\"\r\n"
    "\"changeWordlist\"=\"[=(,]=),.= ,&=AND,%20= ,+= \"\r\n"
    "\"BatchID3Tag\"=dword:00000001\r\n\"BatchID3Comment\"=dword:00000001\r\n"
    "\"ID3TagComment\"=\"[renamed with tb-rename]\"\r\n"
    "\"lessThan128\"=dword:00000001\r\n\"addBitrateInfo\"=dword:00000001\r\n"
    "\"bitDisplay\"=\"[bitrate,stereo]\"\r\n\"moveToArtistDir\"=dword:00000001\r\n";

struct Original {
  std::string name;
  std::string audio;  // the file without its tag; unique per file
  std::string tag;    // empty: none
};

std::string Bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::string Tag(const std::string& title, const std::string& artist) {
  std::string tag = "TAG" + std::string(kTagSize - 3, '\0');
  tag.replace(3, title.size(), title);
  tag.replace(33, artist.size(), artist);
  return tag;
}

// Files of awkward names and a few frame kinds; a third carry a tag whose
// artist and title name the file, a third are low-bitrate frames.
std::vector<Original> MakeOriginals() {
  std::vector<Original> files;
  std::mt19937 random(13);
  for (int i = 0; i < kFiles; ++i) {
    Original file;
    const std::string artist = "the band_" + std::string(1, static_cast<char>('a' + i % 26));
    const std::string song = "song.no " + std::to_string(i);
    switch (i % 3) {
      case 0:
        file.name = artist + " - " + song + ".mp3";
        break;
      case 1:
        file.name = "(" + artist + ")%20" + song + " [live].mp3";
        break;
      default:
        file.name = "track" + std::to_string(i) + ".mp3";
        file.tag = Tag("tag song " + std::to_string(i), "Tag Artist " + std::to_string(i % 7));
    }
    const bool low = i % 3 != 1 && i % 5 < 2;
    file.audio = low ? "\xFF\xF3\x80\x44" : "\xFF\xFB\x90\x44";
    file.audio += kIdMarker + std::to_string(i) + "\n";
    // No 'T' in the audio, so its last bytes never read as a tag.
    const std::size_t length = 200 + random() % 600;
    for (std::size_t j = 0; j < length; ++j) {
      const char byte = static_cast<char>(random() % 256);
      file.audio += byte == 'T' ? 'U' : byte;
    }
    files.push_back(std::move(file));
  }
  return files;
}

int IdOf(const std::string& bytes) {
  const std::size_t at = bytes.find(kIdMarker);
  if (at != 4) return -1;
  return std::stoi(bytes.substr(at + kIdMarker.size()));
}

struct Found {
  std::string path;  // relative to the music folder
  std::string bytes;
};

std::vector<Found> FilesUnder(const fs::path& music) {
  std::vector<Found> found;
  for (const auto& entry : fs::recursive_directory_iterator(music)) {
    if (!entry.is_regular_file()) continue;
    found.push_back({fs::relative(entry.path(), music).string(), Bytes(entry.path())});
  }
  return found;
}

// The names in the folder itself: moves into new folders show here last.
std::set<std::string> EntriesOf(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

class KillRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("tb_e2e_kill_" + std::to_string(std::random_device{}()));
    fs::create_directories(root_ / "config" / "tb-rename");
    originals_ = MakeOriginals();
  }
  void TearDown() override { fs::remove_all(root_); }

  // A fresh folder of the originals and a fresh store.
  fs::path FreshCopy(int run) {
    const fs::path music = root_ / ("music" + std::to_string(run));
    fs::create_directories(music);
    for (const Original& file : originals_) {
      std::ofstream(music / file.name, std::ios::binary) << file.audio << file.tag;
    }
    std::ofstream(root_ / "config" / "tb-rename" / "registry.reg", std::ios::binary)
        << kEveryOption;
    return music;
  }

  testing::RunningChild Start(const fs::path& music) {
    return testing::RunningChild(TB_RENAME_EXE, {(music / originals_[0].name).string()},
                                 music.string(), {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"},
                                 {{"XDG_CONFIG_HOME", (root_ / "config").string()}});
  }

  fs::path root_;
  std::vector<Original> originals_;
};

TEST_F(KillRunTest, EveryFileSurvivesWholeWhereverTheRunIsKilled) {
  // A whole run gives each file's last place and tag.
  const fs::path whole = FreshCopy(0);
  const auto outcome = Start(whole).Wait(120);
  ASSERT_TRUE(outcome.endedByItself);
  ASSERT_EQ(outcome.exitCode, 0);
  std::map<int, Found> last;
  for (Found& found : FilesUnder(whole)) last[IdOf(found.bytes)] = std::move(found);
  ASSERT_EQ(last.size(), originals_.size());
  ASSERT_FALSE(last.contains(-1));

  // The program lingers a while after its work, so the kill moments span
  // only the work: up to when a second run's folder looks like the first's.
  const std::set<std::string> done = EntriesOf(whole);
  const fs::path watched = FreshCopy(kKills + 1);
  const auto started = std::chrono::steady_clock::now();
  {
    testing::RunningChild child = Start(watched);
    while (EntriesOf(watched) != done &&
           std::chrono::steady_clock::now() - started < std::chrono::seconds(60)) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  ASSERT_EQ(EntriesOf(watched), done);
  const auto workLength = std::chrono::steady_clock::now() - started;

  std::mt19937 random(std::random_device{}());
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

    std::set<int> seen;
    for (const Found& found : FilesUnder(music)) {
      const int id = IdOf(found.bytes);
      ASSERT_TRUE(id >= 0 && id < kFiles) << "a file not among the originals: " << found.path;
      EXPECT_TRUE(seen.insert(id).second) << "a second copy: " << found.path;
      const Original& original = originals_[id];
      const std::string& lastBytes = last[id].bytes;
      const fs::path lastPath = last[id].path;
      std::string unmarked = lastPath.filename().string();
      if (const std::size_t mark = unmarked.find(kLowMark); mark != std::string::npos) {
        unmarked.erase(mark, kLowMark.size());
      }
      const std::set<std::string> places = {original.name, lastPath.string(),
                                            lastPath.filename().string(), unmarked};
      EXPECT_TRUE(places.contains(found.path)) << found.path << " was " << original.name;

      ASSERT_EQ(found.bytes.substr(0, original.audio.size()), original.audio) << found.path;
      const std::string tail = found.bytes.substr(original.audio.size());
      const std::string lastTag = lastBytes.substr(original.audio.size());
      EXPECT_TRUE(tail.empty() || tail == original.tag || tail == lastTag)
          << found.path << ": a torn or foreign tag";
    }
    EXPECT_EQ(seen.size(), originals_.size()) << "files lost";
    fs::remove_all(music);
  }
}

}  // namespace
}  // namespace tb
