/*
 * Runs tb-rename.exe on scratch folders of mp3 files, with its options written beforehand into the
 * machine's settings key, and checks what the run left behind: the log, the ID3v1 tags, where each
 * file ended up and its attributes. The first test turns on the tagging, comment, low-bitrate and
 * artist-folder passes and reads each tag back by its fixed offsets. The second runs the program
 * twice: first a JSON preview, then a real run, and checks that the files the real run left match
 * the moves the preview listed, for artists whose names end in dots.
 */
#include <gtest/gtest.h>
#include "platform/win32/windows_api.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <regex>
#include <set>

#include "links_and_drives.h"
#include "program_window.h"
#include "scratch_folder.h"
#include "settings_key_test.h"
#include "win32_file_attributes.h"

namespace tb {
namespace {

// Pads or cuts to 30 characters with spaces, the width of an ID3v1 text field, so an expected
// value compares byte for byte with a field TagOf reads: "Cure" becomes "Cure" and 26 spaces.
std::string Padded(std::string text) {
  text.resize(30, ' ');
  return text;
}

// Title, artist and comment of the ID3v1 tag that ends bytes.
std::string TagOf(const std::string& bytes) {
  // The tag must be the last 128 bytes and start with "TAG"; a shorter file, or one without that
  // marker, gives "no tag", which no expected value matches.
  if (bytes.size() < 128 || bytes.compare(bytes.size() - 128, 3, "TAG") != 0) return "no tag";
  const std::string tag = bytes.substr(bytes.size() - 128);
  // Within the 128 bytes the three fields are bytes 3 to 32, 33 to 62 and 97 to 126, joined with
  // "|" so one comparison checks all three.
  return tag.substr(3, 30) + "|" + tag.substr(33, 30) + "|" + tag.substr(97, 30);
}

class PassesRunTest : public testing::FreshSettingsTest {
 protected:
  // Both overloads write under kKey in the machine's hive and stop the test if the write fails;
  // the text size counts the terminating null, so 3 characters take 8 bytes.
  static void Store(const wchar_t* name, DWORD value) {
    ASSERT_EQ(RegSetKeyValueW(HKEY_LOCAL_MACHINE, kKey, name, REG_DWORD, &value, sizeof value),
              ERROR_SUCCESS);
  }
  static void Store(const wchar_t* name, const std::wstring& text) {
    ASSERT_EQ(RegSetKeyValueW(HKEY_LOCAL_MACHINE, kKey, name, REG_SZ, text.c_str(),
                              static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t))),
              ERROR_SUCCESS);
  }

  static constexpr const wchar_t* kKey = L"Software\\tarnBrooklet\\tB-rename";
  testing::ScratchFolder music{testing::HostTempFolder()};
};

TEST_F(PassesRunTest, TagsSetsApartAndSortsAFolderOfRealFiles) {
  for (const wchar_t* flag : {L"BatchID3Tag", L"BatchID3Comment", L"lessThan128", L"addBitrateInfo",
                              L"moveToArtistDir"}) {
    Store(flag, 1);
  }
  Store(L"ID3TagComment", L"[renamed with tb-rename]");
  Store(L"bitDisplay", L"(bitrate,stereo)");
  // Made by lame from 0.05 s of a sine: "lame --cbr -b 128 -t" (begins FF FB 90,
  // not low) and "lame --cbr -b 64 --resample 22.05 -t" (FF F3 80, "64kbps,stereo").
  const std::string good = testing::FixtureBytes("mp3/cbr128_44k_stereo.mp3");
  const std::string low = testing::FixtureBytes("mp3/cbr64_22k_stereo.mp3");
  ASSERT_GT(good.size(), 128u);
  ASSERT_GT(low.size(), 128u);
  // Only this file is named on the command line; the expectations below show that the other files
  // of its folder are handled too.
  music.WriteNative(L"cure-forest.mp3", good);
  music.WriteNative(L"abc-low song.mp3", low);
  // The read-only file must still be tagged and renamed, and must keep its read-only attribute
  // afterwards.
  testing::SetAttributesOrFail(music.WriteNative(L"intro.mp3", good), FILE_ATTRIBUTE_READONLY);

  const testing::ProgramRun run = testing::RunAndWatch(
      {testing::ProgramPath(), {music.Wide(L"cure-forest.mp3")}, music.Wide(), false, 60000});

  ASSERT_TRUE(run.windowShown);
  EXPECT_TRUE(run.endedByItself);
  EXPECT_EQ(run.exitCode, 0u);
  EXPECT_EQ(run.log, L"Welcome to tarnBrooklet - rename\r\n   Renaming Files In: " + music.Wide() +
                         L"\\\r\n   Adding the ID3TAGComment: [renamed with tb-rename]\r\n"
                         L"   Adding the ID3TAG (Artist + Song)\r\n"
                         L"   ADDING Bitvalue to Lowquality files\r\n"
                         L"   Moving files to Artist Directory");
  const std::string comment = Padded("[renamed with tb-rename]");
  // The artist-folder pass has moved it into "Cure" and capitalised the name, and the audio bytes
  // in front of the new tag must be unchanged.
  const std::string forest = music.ReadNative(L"Cure\\Cure-Forest.mp3");
  EXPECT_EQ(forest.substr(0, good.size()), good);
  EXPECT_EQ(TagOf(forest), Padded("Forest") + "|" + Padded("Cure") + "|" + comment);
  // The 64 kbps file is sorted under lowbitrate and a folder named from the bitDisplay text, and
  // that text is added to its name.
  EXPECT_EQ(TagOf(music.ReadNative(L"lowbitrate\\64kbps,stereo\\Abc-Low Song(64kbps,stereo).mp3")),
            Padded("Low Song") + "|" + Padded("Abc") + "|" + comment);
  // A name with no artist part keeps its place at the top and gets an artist field of 30 spaces.
  EXPECT_EQ(TagOf(music.ReadNative(L"Intro.mp3")),
            Padded("Intro") + "|" + Padded("") + "|" + comment);
  EXPECT_NE(GetFileAttributesW(music.Wide(L"Intro.mp3").c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
}

// The files below folder, relative to it.
std::set<std::wstring> FilesBelow(const std::filesystem::path& folder) {
  // Only regular files are listed, so folders a run leaves empty do not show, and each path is
  // relative to folder so it compares with the preview's paths once they are made relative.
  std::set<std::wstring> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) files.insert(entry.path().lexically_relative(folder).wstring());
  }
  return files;
}

// Windows drops a trailing dot of a folder name: "Mr." and "Vol.." would
// become "Mr" and "Vol". The files stay, the log and the preview say why,
// and the preview plans what the run does.
TEST_F(PassesRunTest, ArtistsNoFolderCanBeNamedAfterStayAndThePreviewSaysSo) {
  Store(L"moveToArtistDir", 1);
  for (const wchar_t* name : {L"Mr. - Song.mp3", L"Vol.. - X.mp3", L"Real - Song.mp3"}) {
    music.WriteNative(name, "not really audio");
  }
  const std::wstring argument = L"\"" + music.Wide(L"Real - Song.mp3") + L"\"";
  // The plan starts as the files before any run; each from/to pair of the preview then moves one
  // entry.
  std::set<std::wstring> planned = FilesBelow(music.Native());

  // The preview runs before the real run, so it sees the folder untouched.
  const testing::CommandRun preview = testing::RunCommand(L"--preview --json " + argument);
  const testing::ProgramRun run = testing::RunAndWatch(
      {testing::ProgramPath(), {music.Wide(L"Real - Song.mp3")}, music.Wide(), false, 60000});

  EXPECT_EQ(preview.exitCode, 0u) << preview.out;
  for (const char* artist : {"Mr.", "Vol.."}) {
    // The trailing quote ties the note to the end of a JSON string, so the message must finish the
    // string.
    const std::string note = std::string(artist) + ": it is no valid folder name here\"";
    EXPECT_NE(preview.out.find(note), std::string::npos) << note << "\n" << preview.out;
    const std::wstring line = L"   Files stay out of " + music.Wide() + L"\\" +
                              std::wstring(artist, artist + std::strlen(artist)) +
                              L": it is no valid folder name here";
    EXPECT_NE(run.log.find(line), std::wstring::npos) << run.log.size();
  }
  const std::regex change(R"re("from":"((?:[^"\\]|\\.)*)","to":"((?:[^"\\]|\\.)*)")re");
  const auto relative = [&](std::string json_path) {
    // JSON doubles each backslash; this turns each doubled backslash back into one, so the text
    // becomes a Windows path again before it is made relative.
    json_path = std::regex_replace(json_path, std::regex(R"(\\\\)"), "\\");
    return std::filesystem::path(json_path).lexically_relative(music.Native()).wstring();
  };
  for (auto it = std::sregex_iterator(preview.out.begin(), preview.out.end(), change);
       it != std::sregex_iterator(); ++it) {
    // Erasing a source that is not in the plan does nothing, so only the insert takes effect.
    planned.erase(relative((*it)[1]));
    planned.insert(relative((*it)[2]));
  }
  ASSERT_TRUE(run.endedByItself);
  const std::set<std::wstring> done = FilesBelow(music.Native());
  // The real run did just what the preview planned, and the files of "Mr." and "Vol.." are still
  // where they were.
  EXPECT_EQ(done, planned);
  // The pass ran: the file with a valid artist went.
  EXPECT_TRUE(std::any_of(done.begin(), done.end(),
                          [](const std::wstring& file) { return file.starts_with(L"Real\\"); }));
  // Neither the trimmed nor the dotted name exists, so no folder was made for either artist.
  for (const wchar_t* folder : {L"Mr", L"Mr.", L"Vol", L"Vol.."}) {
    EXPECT_EQ(GetFileAttributesW(music.Wide(folder).c_str()), INVALID_FILE_ATTRIBUTES) << folder;
  }
}

}  // namespace
}  // namespace tb
