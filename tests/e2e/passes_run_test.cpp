// A run with the tag, low-bitrate and artist options stored, over a folder of
// MP3 files made by lame (skipped where lame is missing).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "child_process.h"
#include "scratch_folder.h"

namespace tb {
namespace {

namespace fs = std::filesystem;

// Title, artist and comment of the ID3v1 tag that ends the file, each as
// its 30 stored bytes.
std::string TagOf(const fs::path& path) {
  // An ID3v1 tag is the file's last 128 bytes, starting with "TAG"; title, artist and comment sit
  // at offsets 3, 33 and 97. A file shorter than 128 bytes or not ending in a tag gives "no tag".
  const std::string bytes = testing::FileBytes(path);
  if (bytes.size() < 128 || bytes.compare(bytes.size() - 128, 3, "TAG") != 0) return "no tag";
  const std::string tag = bytes.substr(bytes.size() - 128);
  return tag.substr(3, 30) + "|" + tag.substr(33, 30) + "|" + tag.substr(97, 30);
}

// The expected tag fields are compared as 30 space-padded bytes; a longer text is cut to 30.
std::string Padded(std::string text) {
  text.resize(30, ' ');
  return text;
}

TEST(PassesRunTest, TagsSetsApartAndSortsARealFolder) {
  if (std::system("command -v lame >/dev/null && command -v sox >/dev/null") != 0) {
    GTEST_SKIP() << "lame and sox are needed to make the files";
  }
  const fs::path root = fs::temp_directory_path() / "tb_e2e_passes";
  // The folder name is fixed, so leftovers of an earlier run are removed first.
  fs::remove_all(root);
  const fs::path music = root / "music";
  const fs::path store = root / "config" / "tb-rename";
  fs::create_directories(music);
  fs::create_directories(store);
  // The stored settings turn on the tag, the comment, the low-bitrate move with bitrate in the
  // name, and the artist folder move.
  std::ofstream(store / "registry.reg", std::ios::binary)
      << "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\tarnBrooklet\\tB-rename]\r\n"
         "\"BatchID3Tag\"=dword:00000001\r\n\"BatchID3Comment\"=dword:00000001\r\n"
         "\"ID3TagComment\"=\"[renamed with tb-rename]\"\r\n"
         "\"lessThan128\"=dword:00000001\r\n\"addBitrateInfo\"=dword:00000001\r\n"
         "\"bitDisplay\"=\"[bitrate,stereo]\"\r\n\"moveToArtistDir\"=dword:00000001\r\n";
  const std::string wav = (root / "in.wav").string();
  // One 0.2 second stereo sine tone at 44.1 kHz is the source of all three MP3 files.
  ASSERT_EQ(std::system(("sox -n -r 44100 -c 2 '" + wav + "' synth 0.2 sine 440").c_str()), 0);
  const auto lame = [&](const std::string& options, const std::string& name) {
    return std::system(
        ("lame --quiet -t " + options + " '" + wav + "' '" + (music / name).string() + "'")
            .c_str());
  };
  ASSERT_EQ(lame("--cbr -b 128", "cure-forest.mp3"), 0);                   // FF FB 90: not low
  ASSERT_EQ(lame("--cbr -b 64 --resample 22.05", "abc-low song.mp3"), 0);  // FF F3 80
  // This file already carries an ID3v1 tag with title "Old" and album "Album"; the checks below
  // expect the title replaced and the album kept.
  ASSERT_EQ(lame("--cbr -b 128 --id3v1-only --tt Old --tl Album", "intro.mp3"), 0);
  // Taken before the run, so the check after it shows exactly one 128-byte tag appended.
  const std::size_t forestSize = fs::file_size(music / "cure-forest.mp3");

  // Only one file is named, yet all three files are checked afterwards, so the batch covers the
  // whole folder; settings and instance are kept under root.
  const auto outcome =
      testing::RunChild(TB_RENAME_EXE, {(music / "cure-forest.mp3").string()}, music.string(),
                        {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"},
                        testing::OwnSettingsAndInstance(root.string()), 60);

  ASSERT_TRUE(outcome.endedByItself) << outcome.out << outcome.err;
  EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
  EXPECT_EQ(outcome.out,
            "Welcome to tarnBrooklet - rename\n   Renaming Files In: " + music.string() +
                "/\n   Adding the ID3TAGComment: [renamed with tb-rename]\n"
                "   Adding the ID3TAG (Artist + Song)\n"
                "   ADDING Bitvalue to Lowquality files\n"
                "   Moving files to Artist Directory\n");
  const std::string comment = Padded("[renamed with tb-rename]");
  // The part before the dash becomes the artist and its folder, both words capitalised.
  const fs::path forest = music / "Cure" / "Cure-Forest.mp3";
  EXPECT_EQ(TagOf(forest), Padded("Forest") + "|" + Padded("Cure") + "|" + comment);
  EXPECT_EQ(fs::file_size(forest), forestSize + 128);
  // The low-bitrate file goes to lowbitrate and a subfolder named by bitDisplay, gets the same
  // text appended to its name, and stays out of the artist folder.
  const fs::path low = music / "lowbitrate" / "64kbps,stereo" / "Abc-Low Song[64kbps,stereo].mp3";
  EXPECT_EQ(TagOf(low), Padded("Low Song") + "|" + Padded("Abc") + "|" + comment);
  const fs::path intro = music / "Intro.mp3";
  // A name without a dash gives an empty artist, and the file stays in the music folder.
  EXPECT_EQ(TagOf(intro), Padded("Intro") + "|" + Padded("") + "|" + comment);
  // The album field starts at offset 63 of the tag, so at size minus 128 plus 63, that is size
  // minus 65.
  EXPECT_EQ(testing::FileBytes(intro).substr(testing::FileBytes(intro).size() - 65, 5), "Album");
  // Reached only when no ASSERT failed; otherwise the next run's remove_all clears the folder.
  fs::remove_all(root);
}

}  // namespace
}  // namespace tb
