/*
 * Runs the renaming program over a scratch folder of awkward names and checks the folder
 * afterwards against the renames the test expects. The UTF-8 and UTF-16 helpers carry names
 * between the UTF-8 table and the wide Win32 calls. Music() reads back each file's name with the
 * first line of its content, so a file can be traced to the name it started with.
 */
#include <gtest/gtest.h>

#include <map>

#include "awkward_names.h"
#include "links_and_drives.h"
#include "program_window.h"
#include "scratch_folder.h"
#include "settings_key_test.h"

namespace tb {
namespace {

using Files = std::map<std::string, std::string>;  // name on disk -> original name, UTF-8

std::wstring WideFromUtf8(const std::string& text) {
  // Converts in two passes: a first call with no buffer returns the length in wide characters, and
  // a second fills a string of that size. No terminator is counted, because the byte count is
  // passed explicitly.
  const int length =
      MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
  return wide;
}

std::string Utf8FromWide(const std::wstring& text) {
  const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(), length,
                      nullptr, nullptr);
  return utf8;
}

// tb-rename.exe on a folder of awkward download names, its first-run offer
// answered Yes: every name comes out as the pipeline makes it with the
// values just stored, and no file is lost when two names meet.
class FirstRunNamesTest : public testing::FreshSettingsTest {
 protected:
  Files Music() const {
    Files files;
    WIN32_FIND_DATAW entry;
    const HANDLE search = FindFirstFileW((music.Wide() + L"\\*").c_str(), &entry);
    do {
      // In a do-while, continue jumps to the FindNextFileW condition, so directories such as . and
      // .. are skipped without ending the loop.
      if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) continue;
      const std::string content = music.ReadNative(entry.cFileName);
      // If the content has no newline, find returns npos and substr keeps the whole content.
      files[Utf8FromWide(entry.cFileName)] = content.substr(0, content.find('\n'));
    } while (FindNextFileW(search, &entry));
    FindClose(search);
    return files;
  }

  testing::ScratchFolder music{testing::HostTempFolder()};
};

TEST_F(FirstRunNamesTest, FolderOfAwkwardNames) {
  Files expected;
  for (const testing::AwkwardName& name : testing::kAwkwardNames) {
    music.WriteNative(WideFromUtf8(name.original), testing::AwkwardNameContent(name));
    // Keyed by the expected new name and valued by the original, matching the shape Music()
    // returns.
    expected[name.renamed] = name.original;
  }

  const testing::ProgramRun run = testing::RunAndWatch(
      {testing::ProgramPath(), {music.Wide(L"01.mp3")}, music.Wide(), true, 60000});

  ASSERT_TRUE(run.windowShown);
  EXPECT_TRUE(run.endedByItself);
  ASSERT_EQ(run.messages.size(), 2u) << "the first-run question and its confirmation";
  EXPECT_EQ(run.messages[1], L"Default Values has been added.");
  EXPECT_EQ(Music(), expected);
}

}  // namespace
}  // namespace tb
