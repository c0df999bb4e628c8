// tb-rename.exe --undo after a run with every file pass: the folder comes
// back byte for byte, and a file changed since is left as it is and named.
#include <gtest/gtest.h>
#include "platform/win32/windows_api.h"

#include <filesystem>

#include "case_twin.h"
#include "folder_listing.h"
#include "links_and_drives.h"
#include "program_window.h"
#include "scratch_folder.h"
#include "settings_key_test.h"
#include "win32_file_attributes.h"

namespace tb {
namespace {

using testing::CommandRun;
using testing::RunCommand;

// SetUp switches the flags and the journal on, writes five files and runs one batch through the
// window, so each test starts from a folder the batch has changed; `before` holds the tree as it
// was.
class UndoRunTest : public testing::FreshSettingsTest {
 protected:
  void SetUp() override {
    testing::FreshSettingsTest::SetUp();
    // When the base fixture skips the test, nothing below runs, so neither the registry nor the
    // folder is touched.
    if (IsSkipped()) return;
    for (const wchar_t* flag :
         {L"addspace", L"UpAfterSeparator", L"BatchID3Tag", L"BatchID3Comment", L"lessThan128",
          L"addBitrateInfo", L"moveToArtistDir"}) {
      DWORD on = 1;
      ASSERT_EQ(RegSetKeyValueW(HKEY_LOCAL_MACHINE, kKey, flag, REG_DWORD, &on, sizeof on),
                ERROR_SUCCESS);
    }
    const std::wstring marks = L"(bitrate,stereo)";
    // The size counts the terminating null: the 16 characters of "(bitrate,stereo)" take 17 × 2 =
    // 34 bytes.
    ASSERT_EQ(RegSetKeyValueW(HKEY_LOCAL_MACHINE, kKey, L"bitDisplay", REG_SZ, marks.c_str(),
                              static_cast<DWORD>((marks.size() + 1) * sizeof(wchar_t))),
              ERROR_SUCCESS);
    // The journal is switched on before the batch so that the batch below is journaled; the
    // opening words of the output confirm that the switch took effect.
    const CommandRun on = RunCommand(L"--undo-journal on");
    ASSERT_EQ(on.exitCode, 0u) << on.out;
    ASSERT_TRUE(on.out.starts_with("The undo journal is on: each batch is journaled in "))
        << on.out;

    const std::string good = testing::FixtureBytes("mp3/cbr128_44k_stereo.mp3");
    const std::string low = testing::FixtureBytes("mp3/cbr64_22k_stereo.mp3");
    music.WriteNative(L"cure-forest.mp3", good);
    // The appended text keeps each file's bytes apart from its look-alike, so the byte-for-byte
    // comparison notices if undo swaps two of them.
    music.WriteNative(L"CURE-FOREST.MP3.mp3", good + "second");
    music.WriteNative(L"abc-low song.mp3", low);
    music.WriteNative(L"SONG.MP3", low + "third");
    // Undo must also restore this read-only file's attribute, which the first test checks.
    testing::SetAttributesOrFail(music.WriteNative(L"intro.mp3", good), FILE_ATTRIBUTE_READONLY);
    // A map of paths to bytes; it holds no attributes.
    before = testing::FolderTree(music.Native());

    // The batch must end by itself with code 0 and leave the tree changed; otherwise the undo
    // below would have nothing to prove.
    const testing::ProgramRun run = testing::RunAndWatch(
        {testing::ProgramPath(), {music.Wide(L"cure-forest.mp3")}, music.Wide(), false, 60000});
    ASSERT_TRUE(run.endedByItself);
    ASSERT_EQ(run.exitCode, 0u);
    ASSERT_NE(testing::FolderTree(music.Native()), before);
  }

  static constexpr const wchar_t* kKey = L"Software\\tarnBrooklet\\tB-rename";
  testing::ScratchFolder music{testing::HostTempFolder()};
  std::map<std::string, std::string> before;
};

// Undo moves files back out of the Cure folder, restores every byte and the read-only bit, and a
// second undo changes nothing and exits 0.
TEST_F(UndoRunTest, EveryPassIsTakenBackByteForByteAndOnlyOnce) {
  const CommandRun undo = RunCommand(L"--undo");
  EXPECT_EQ(undo.exitCode, 0u) << undo.out;
  EXPECT_NE(undo.out.find("  renamed back  " + music.Root() + "\\Cure\\"), std::string::npos)
      << undo.out;
  EXPECT_EQ(testing::FolderTree(music.Native()), before);
  // FolderTree's map holds only paths and bytes, so the read-only bit is checked on its own.
  EXPECT_NE(GetFileAttributesW(music.Wide(L"intro.mp3").c_str()) & FILE_ATTRIBUTE_READONLY, 0u);

  const CommandRun again = RunCommand(L"--undo");
  EXPECT_EQ(again.exitCode, 0u);
  // An exact match: any extra output line fails the test.
  EXPECT_EQ(again.out, "The last batch has been undone already; nothing was changed.\n");
}

TEST_F(UndoRunTest, AFileChangedAfterTheBatchIsNotOverwrittenAndIsReported) {
  const std::wstring changed = L"Cure\\Cure - Forest.mp3";
  // This is the name the batch gave one of the forest files; the assertion stops the test if the
  // batch named it otherwise.
  ASSERT_TRUE(std::filesystem::exists(music.Native(changed)));
  const std::string bytes = music.ReadNative(changed) + "edited";
  music.WriteNative(changed, bytes);

  const CommandRun undo = RunCommand(L"--undo");
  // Exit code 1 with a "Not reverted" entry, while the edited bytes stay as they are.
  EXPECT_EQ(undo.exitCode, 1u);
  EXPECT_NE(undo.out.find("Not reverted:\n  " + music.Root() +
                          "\\Cure\\Cure - Forest.mp3: changed since the batch\n"),
            std::string::npos)
      << undo.out;
  EXPECT_EQ(music.ReadNative(changed), bytes);
  // Comparing with == inside EXPECT_TRUE keeps the audio bytes out of a failure message; this
  // file, untouched since the batch, is still taken back.
  EXPECT_TRUE(music.ReadNative(L"abc-low song.mp3") ==
              testing::FixtureBytes("mp3/cbr64_22k_stereo.mp3"));
}

// A Linux folder seen through Wine holds names that differ only in letter
// case: undo follows each of the twins as the batch did, takes back what is
// its to take back, and names the path of each file it reports. A twin's
// former name finds the other twin, so, as a batch would, undo does not
// move a file back onto it.
class CaseTwinUndoRunTest : public testing::FreshSettingsTest {
 protected:
  // There is no SetUp here: the test body checks IsSkipped itself before it writes anything.
  static constexpr const wchar_t* kKey = L"Software\\tarnBrooklet\\tB-rename";
  testing::ScratchFolder music{testing::HostTempFolder()};
};

TEST_F(CaseTwinUndoRunTest, EachTwinIsFollowedAsTheBatchWent) {
  if (IsSkipped()) return;
  // With only these two flags, only the 64 kbps file is moved.
  for (const wchar_t* flag : {L"BatchID3Tag", L"lessThan128"}) {
    DWORD on = 1;
    ASSERT_EQ(RegSetKeyValueW(HKEY_LOCAL_MACHINE, kKey, flag, REG_DWORD, &on, sizeof on),
              ERROR_SUCCESS);
  }
  ASSERT_EQ(RunCommand(L"--undo-journal on").exitCode, 0u);
  const std::string good = testing::FixtureBytes("mp3/cbr128_44k_stereo.mp3");
  const std::string low = testing::FixtureBytes("mp3/cbr64_22k_stereo.mp3");
  music.WriteNative(L"m\\intro.mp3", good);
  music.WriteNative(L"m\\outro.mp3", low);
  // Writes INTRO.mp3 beside intro.mp3 in m; where no folder can hold both names, the test is
  // skipped.
  if (!testing::WriteCaseTwins({music.Native(L"m")}, {{"INTRO.mp3", low + "twin"}})) {
    GTEST_SKIP() << "no folder here holds names that differ only in case";
  }
  const auto before = testing::FolderTree(music.Native());
  const testing::ProgramRun run = testing::RunAndWatch(
      {testing::ProgramPath(), {music.Wide(L"m\\intro.mp3")}, music.Wide(), false, 60000});
  ASSERT_TRUE(run.endedByItself);
  ASSERT_EQ(run.exitCode, 0u);
  const auto after = testing::FolderTree(music.Native());
  // The batch set the low-bitrate twin apart into this folder.
  const std::string setApart = "m/lowbitrate/64kbps,stereo/INTRO.mp3";
  ASSERT_TRUE(after.contains(setApart));

  const CommandRun undo = RunCommand(L"--undo");
  // Moving INTRO.mp3 back is refused because its former name resolves to intro.mp3, so undo
  // reports it and exits 1.
  EXPECT_EQ(undo.exitCode, 1u);
  const std::string m = music.Root() + "\\m\\";
  EXPECT_NE(undo.out.find("Not reverted:\n  " + m +
                          "lowbitrate\\64kbps,stereo\\INTRO.mp3: its former name " + m +
                          "INTRO.mp3 is taken\n"),
            std::string::npos)
      << undo.out;
  // The expected tree is the tree before, minus the twin's old entry, plus the two new folders and
  // the twin with the bytes the batch gave it.
  auto expected = before;
  expected.erase("m/INTRO.mp3");
  expected["m/lowbitrate/"] = "";
  expected["m/lowbitrate/64kbps,stereo/"] = "";
  expected[setApart] = after.at(setApart);
  EXPECT_EQ(testing::FolderTree(music.Native()), expected) << undo.out;
}

}  // namespace
}  // namespace tb
