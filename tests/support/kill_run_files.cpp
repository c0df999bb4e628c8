/*
 * Builds the settings and the generated MP3 files for tests that kill a renaming run partway, and
 * checks what such a run leaves. Each file's audio begins with a four-byte header and then an
 * "audio#<index>" line, so IdOf can tell a file by its bytes whatever its name. LearnWholeRun must
 * first run on a folder where a full run has finished. CheckKilledRun then judges each file of a
 * killed run against both its original and that learnt last state.
 */
#include "kill_run_files.h"

#include "scratch_folder.h"
#include "tag_bytes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <random>

namespace tb::testing {

namespace fs = std::filesystem;

namespace {

const std::string kIdMarker = "audio#";
// What the low-bitrate pass adds to the names of the generated low files.
const std::string kLowMark = "[64kbps,stereo]";

// The marker must sit right after the four-byte header; if it is elsewhere or absent, the file
// counts as unknown (-1). For "xxxxaudio#12\n…", stoi reads 12 and stops at the newline.
int IdOf(const std::string& bytes) {
  const std::size_t at = bytes.find(kIdMarker);
  if (at != 4) return -1;
  return std::stoi(bytes.substr(at + kIdMarker.size()));
}

}  // namespace

const std::vector<StoredSetting>& EveryFileOption() {
  static const std::vector<StoredSetting> settings = {
      {"addspace", 1u},
      {"moveThe", 1u},
      {"lowercaseUnimportantWords", 1u},
      {"uppercaseWords", 1u},
      {"removeWords", 1u},
      {"changeWords", 1u},
      {"renameFromID3", 1u},
      {"removeFirstBracket", 1u},
      {"UpAfterSeparator", 1u},
      {"lowercaseWordlist", "the,a,an,and,of,with,or,for,on,is"},
      {"uppercaseWordlist", "DJ,BT"},
      {"removeWordlist", "!!S,!S"},
      {"changeWordlist", "[=(,]=),.= ,&=AND,%20= ,+= "},
      {"BatchID3Tag", 1u},
      {"BatchID3Comment", 1u},
      {"ID3TagComment", "[renamed with tb-rename]"},
      {"lessThan128", 1u},
      {"addBitrateInfo", 1u},
      {"bitDisplay", "[bitrate,stereo]"},
      {"moveToArtistDir", 1u},
  };
  return settings;
}

// Numbers are written as dword: with eight lowercase hex digits, so 1 becomes dword:00000001.
// Strings go in double quotes as they stand, and each line ends in CRLF.
std::string EveryFileOptionRegText() {
  std::string text = "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\tarnBrooklet\\tB-rename]\r\n";
  for (const StoredSetting& setting : EveryFileOption()) {
    text += "\"" + setting.name + "\"=";
    if (const auto* number = std::get_if<std::uint32_t>(&setting.value)) {
      char dword[16];
      std::snprintf(dword, sizeof dword, "%08x", *number);
      text += std::string("dword:") + dword;
    } else {
      text += "\"" + std::get<std::string>(setting.value) + "\"";
    }
    text += "\r\n";
  }
  return text;
}

std::vector<KillRunOriginal> MakeKillRunOriginals(int count) {
  std::vector<KillRunOriginal> files;
  // A fixed seed gives every run the same lengths and bytes, so a whole run and later killed runs
  // see identical files.
  std::mt19937 random(13);
  for (int i = 0; i < count; ++i) {
    KillRunOriginal file;
    const std::string artist = "the band_" + std::string(1, static_cast<char>('a' + i % 26));
    const std::string song = "song.no " + std::to_string(i);
    // Cycles through three name shapes: i=0 gives "the band_a - song.no 0.mp3", i=1 gives "(the
    // band_b)%20song.no 1 [live].mp3", and i=2 gives "track2.mp3" with a tag whose artist is "Tag
    // Artist 2".
    switch (i % 3) {
      case 0:
        file.name = artist + " - " + song + ".mp3";
        break;
      case 1:
        file.name = "(" + artist + ")%20" + song + " [live].mp3";
        break;
      default:
        file.name = "track" + std::to_string(i) + ".mp3";
        file.tag = testing::Id3v1Tag({.title = "tag song " + std::to_string(i),
                                      .artist = "Tag Artist " + std::to_string(i % 7)});
    }
    // A file is low when i%3 != 1 and i%5 < 2. Of 0..14 that is 0, 5, 6 and 11, so the bracketed
    // names are never low.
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

std::set<std::string> EntriesOf(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

KillRunFiles::KillRunFiles(int count) : originals_(MakeKillRunOriginals(count)) {}

void KillRunFiles::WriteInto(const fs::path& music) const {
  fs::create_directories(music);
  for (const KillRunOriginal& file : originals_) {
    std::ofstream(music / file.name, std::ios::binary) << file.audio << file.tag;
  }
}

std::vector<KillRunFiles::Found> KillRunFiles::FilesUnder(const fs::path& music) {
  std::vector<Found> found;
  for (const auto& entry : fs::recursive_directory_iterator(music)) {
    if (!entry.is_regular_file()) continue;
    found.push_back({fs::relative(entry.path(), music).string(), testing::FileBytes(entry.path())});
  }
  return found;
}

void KillRunFiles::LearnWholeRun(const fs::path& music) {
  last_.clear();
  // Keys by the id in the bytes, so a duplicate id shrinks the map and an unknown file adds a -1
  // key; the asserts below catch both.
  for (Found& found : FilesUnder(music)) last_[IdOf(found.bytes)] = std::move(found);
  ASSERT_EQ(last_.size(), originals_.size());
  ASSERT_FALSE(last_.contains(-1));
}

KilledRunProgress KillRunFiles::CheckKilledRun(const fs::path& music) const {
  KilledRunProgress progress;
  std::set<int> seen;
  for (const Found& found : FilesUnder(music)) {
    const int id = IdOf(found.bytes);
    const bool known = last_.contains(id);
    EXPECT_TRUE(known) << "a file not among the originals: " << found.path;
    if (!known) continue;
    EXPECT_TRUE(seen.insert(id).second) << "a second copy: " << found.path;
    const KillRunOriginal& original = originals_[id];
    const Found& last = last_.at(id);
    const fs::path lastPath = last.path;
    std::string unmarked = lastPath.filename().string();
    if (const std::size_t mark = unmarked.find(kLowMark); mark != std::string::npos) {
      unmarked.erase(mark, kLowMark.size());
    }
    // The allowed places are the original name at the top, the last relative path, the last file
    // name at the top, or that name with the low mark erased, so "a[64kbps,stereo].mp3" may also
    // be found as "a.mp3".
    const std::set<std::string> places = {original.name, last.path, lastPath.filename().string(),
                                          unmarked};
    EXPECT_TRUE(places.contains(found.path)) << found.path << " was " << original.name;
    if (found.path == last.path) ++progress.atLastPlace;

    EXPECT_EQ(found.bytes.substr(0, original.audio.size()), original.audio)
        << found.path << ": audio changed";
    // A file shorter than its audio has already failed the check above, and it has no tail to
    // take.
    if (found.bytes.size() < original.audio.size()) continue;
    const std::string tail = found.bytes.substr(original.audio.size());
    const std::string lastTag = last.bytes.substr(original.audio.size());
    EXPECT_TRUE(tail.empty() || tail == original.tag || tail == lastTag)
        << found.path << ": a torn or foreign tag";
    // Counts only tags the whole run changed; a file whose last tag equals its original tag adds
    // nothing.
    if (tail == lastTag && tail != original.tag) ++progress.withNewTag;
  }
  EXPECT_EQ(seen.size(), originals_.size()) << "files lost";
  return progress;
}

}  // namespace tb::testing
