#include "rename/normalize_file_name.h"

#include <gtest/gtest.h>

#include "rename/memory_word_lists.h"
#include "untouchable_file_system.h"

namespace tb {
namespace {

struct PipelineCase {
  std::string name;
  std::string expected;
};

std::string Normalize(const std::string& name, const RunOptions& options) {
  testing::UntouchableFileSystem files;
  MemoryWordLists lists;
  return NormalizeFileName(name, NameContext{options, files, lists, "/music/"});
}

TEST(NormalizeFileName, OptionsOff) {
  const PipelineCase cases[] = {
      {"the_cure-a_forest.MP3", "The Cure-A Forest.mp3"},
      {"song~remix_v2.mp3", "Song-Remix V2.mp3"},
      {"artist   -   title.mp3", "Artist-Title.mp3"},
      {".mp3", ".mp3"},
      {"---.mp3", "---.mp3"},
      {"SONG.MP3", "Song.mp3"},
      {"x.mpeg", "X.mpeg"},  // the extension part is always four characters
      // Without a separator nothing trims before the first letter is raised.
      {"  \xE9t\xE9 (live) a\"b.mp3", "\xE9t\xE9 (Live) A\"b.mp3"},
      {"\xE9t\xE9 (live).mp3", "\xC9t\xE9 (Live).mp3"},
      {"x.mp3", "X.mp3"},
      {"-.mp3", "-.mp3"},
      {".MP", ".mp"},  // shorter than four: all extension
      {"AB", "ab"},
      {"", ""},
  };
  const RunOptions off;
  for (const auto& c : cases) EXPECT_EQ(Normalize(c.name, off), c.expected) << c.name;
}

TEST(NormalizeFileName, SeparatorSpacingUnderscoresAndLowerCase) {
  RunOptions spaced;
  spaced.addspace = true;
  RunOptions underscored = spaced;
  underscored.spaceToUnderscore = true;
  RunOptions lowered = underscored;
  lowered.lowercaseEverything = true;

  EXPECT_EQ(Normalize("rock-n-roll.mp3", spaced), "Rock - N - Roll.mp3");
  EXPECT_EQ(Normalize("---.mp3", spaced), "- - -.mp3");
  EXPECT_EQ(Normalize("a -b- c.mp3", spaced), "A - B - C.mp3");
  EXPECT_EQ(Normalize("the cure - a forest.mp3", underscored), "The_Cure_-_A_Forest.mp3");
  EXPECT_EQ(Normalize("the cure - a forest.mp3", lowered), "the_cure_-_a_forest.mp3");
}

}  // namespace
}  // namespace tb
