/*
 * Tests NormalizeFileName, which rewrites a file name through a pipeline driven by RunOptions and
 * word lists. The pipeline can also draw on ID3 tags and a descript.ion description when they are
 * enabled. The plain helper gives the function a file system it must not touch and empty lists.
 * The fixture instead writes each file for real into a scratch folder and uses the first-run flags
 * and lists, so the tag and description sources read actual bytes.
 */
#include "rename/normalize_file_name.h"

#include <gtest/gtest.h>

#include "config/settings.h"
#include "rename/memory_word_lists.h"
#include "scratch_folder.h"
#include "tag_bytes.h"
#include "untouchable_file_system.h"

namespace tb {
namespace {

struct PipelineCase {
  std::string name;
  std::string expected;
};

// The directory "/music/" is given but no file is created. UntouchableFileSystem is paired with
// the default options, which enable no tag or description source.
std::string Normalize(const std::string& name, const RunOptions& options) {
  testing::UntouchableFileSystem files;
  MemoryWordLists lists;
  return NormalizeFileName(name, NameContext{options, files, lists, "/music/"});
}

TEST(NormalizeFileName, OptionsOff) {
  // With every option off, underscores become spaces and "~" becomes "-". Blanks around a dash
  // collapse, each word is capitalized and the extension is lowercased. Names made only of
  // separators or an extension stay as they are.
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
  // Default-constructed RunOptions means every flag is off.
  const RunOptions off;
  for (const auto& c : cases) EXPECT_EQ(Normalize(c.name, off), c.expected) << c.name;
}

TEST(NormalizeFileName, SeparatorSpacingUnderscoresAndLowerCase) {
  // Each set of options adds one flag to the previous set: spacing, then underscores, then
  // lowercase.
  RunOptions spaced;
  spaced.addspace = true;
  RunOptions underscored = spaced;
  underscored.spaceToUnderscore = true;
  RunOptions lowered = underscored;
  lowered.lowercaseEverything = true;

  EXPECT_EQ(Normalize("rock-n-roll.mp3", spaced), "Rock - N - Roll.mp3");
  // Spacing puts " - " between adjacent dashes as well as between words.
  EXPECT_EQ(Normalize("---.mp3", spaced), "- - -.mp3");
  EXPECT_EQ(Normalize("a -b- c.mp3", spaced), "A - B - C.mp3");
  EXPECT_EQ(Normalize("the cure - a forest.mp3", underscored), "The_Cure_-_A_Forest.mp3");
  // With lowercaseEverything on, the capitalization that the other steps apply is undone.
  EXPECT_EQ(Normalize("the cure - a forest.mp3", lowered), "the_cure_-_a_forest.mp3");
}

// The flags and lists that the first-run offer stores.
RunOptions FirstRunOptions() {
  RunOptions options;
  options.addspace = true;
  options.moveThe = true;
  options.lowercaseUnimportantWords = true;
  options.uppercaseWords = true;
  options.removeWords = true;
  options.changeWords = true;
  options.renameFromID3 = true;
  options.BatchID3Comment = true;
  options.removeFirstBracket = true;
  options.UpAfterSeparator = true;
  return options;
}

MemoryWordLists FirstRunLists() {
  // Each list is registered under the name the pipeline looks up.
  return {{"lowercaseWordlist", kFirstRunLowercaseWordlist},
          {"uppercaseWordlist", kFirstRunUppercaseWordlist},
          {"removeWordlist", kFirstRunRemoveWordlist},
          {"changeWordlist", kFirstRunChangeWordlist}};
}

// A file body without a tag. The tag helpers append after it, so a tag sits at the file's end.
const std::string kUntagged(200, '\xFF');

// Whole names through real files in a scratch folder, so the tag and
// description sources read what a run would read.
class NormalizeWithSourcesTest : public ::testing::Test {
 protected:
  // Writes the file under the given name first, so the sources read the given bytes.
  std::string Normalize(const std::string& name, const std::string& bytes) {
    folder_.Write(name, bytes);
    return NormalizeFileName(name, NameContext{options_, folder_.Files(), lists_, folder_.Dir()});
  }

  testing::ScratchFolder folder_;
  RunOptions options_ = FirstRunOptions();
  MemoryWordLists lists_ = FirstRunLists();
};

TEST_F(NormalizeWithSourcesTest, FirstRunOptions) {
  struct Case {
    std::string name;
    std::string bytes;
    std::string expected;
  };
  // Cases that begin with "the" end as ", the" in the artist part, even when "the" is the whole
  // artist. "Dj" is raised to "DJ" but "Django" is not, because the lists work on whole words.
  // Percent escapes such as %27 and %20 are decoded before the words are capitalized.
  const Case cases[] = {
      {"the_cure-a_forest.MP3", kUntagged, "Cure, the - A Forest.mp3"},
      {"the.cure-a.forest.mp3", kUntagged, "Cure, the - A Forest.mp3"},
      {"x - the best of the rest.mp3", kUntagged, "X - The Best of the Rest.mp3"},
      {"(the cure) a forest (live).mp3", kUntagged, "Cure, the - A Forest (Live).mp3"},
      {"theatre of tragedy - venus.mp3", kUntagged, "Theatre of Tragedy - Venus.mp3"},
      {"the - song.mp3", kUntagged, ", the - Song.mp3"},
      {"Dj Set - x.mp3", kUntagged, "DJ Set - X.mp3"},
      {"Django - x.mp3", kUntagged, "Django - X.mp3"},
      {"rock%27n%27roll - live%20at%20the club.mp3", kUntagged,
       "Rock 'n 'roll - Live At the Club.mp3"},
      {"club!!s - mix.mp3", kUntagged, "Club - Mix.mp3"},
      {"a&b.mp3", kUntagged, "Aandb.mp3"},
      {"\xE5ke - \xF6l.mp3", kUntagged, "\xC5ke - \xD6l.mp3"},
      {"SONG.MP3", kUntagged, "Song.mp3"},
      // No tag gives no name, however short the file's own.
      {"01.mp3", kUntagged, "01.mp3"},
      {"01.mp3", kUntagged + testing::ArtistTitleTag(" ", ""), "01.mp3"},
      {"track01.mp3", kUntagged + testing::ArtistTitleTag("the cure", "a forest"),
       "Cure, the - A Forest.mp3"},
      {"track02.mp3", kUntagged + testing::ArtistTitleTag("AC/DC", "what? <live>"),
       "Acdc - What Live.mp3"},
  };
  for (const auto& c : cases) EXPECT_EQ(Normalize(c.name, c.bytes), c.expected) << c.name;
}

TEST_F(NormalizeWithSourcesTest, Id3v2NamesOnlyWithBothTagOptions) {
  // The file holds an ID3v2 tag at its start and a version-1 tag at its end, each with a different
  // name.
  const std::string bytes =
      testing::Id3v2Tag({.artist = "the cure", .title = "a forest (seventeen seconds)"}) +
      kUntagged + testing::ArtistTitleTag("v1", "tag");
  options_.renameFromID3v2 = true;
  // With both options on, the v2 tag wins over the v1 tag.
  EXPECT_EQ(Normalize("x.mp3", bytes), "Cure, the - A Forest (Seventeen Seconds).mp3");
  options_.renameFromID3v2 = false;
  EXPECT_EQ(Normalize("x.mp3", bytes), "V1 - Tag.mp3");
  // renameFromID3v2 alone reads no tag at all, so the file's own name is normalized.
  options_.renameFromID3 = false;
  options_.renameFromID3v2 = true;
  EXPECT_EQ(Normalize("x.mp3", bytes), "X.mp3");
}

TEST_F(NormalizeWithSourcesTest, ChangeListWithoutTagSource) {
  options_.renameFromID3 = false;
  // The extension part is four characters, so the dot stays in the stem.
  EXPECT_EQ(Normalize("x.mpeg", kUntagged), "Xmpeg");
}

TEST(NormalizeFileName, ArtistRulesAndListsBySingleOptions) {
  // Each set of options enables a single rule on top of spacing, so each result shows that rule
  // alone.
  RunOptions unbracket;
  unbracket.removeFirstBracket = true;
  unbracket.addspace = true;
  RunOptions artist;
  artist.UppercaseArtist = true;
  artist.addspace = true;
  artist.lowercaseUnimportantWords = true;
  RunOptions artistUp = artist;
  artistUp.UpAfterSeparator = true;
  struct Case {
    const RunOptions& options;
    std::string name;
    std::string expected;
  };
  // removeFirstBracket turns a leading bracketed part into the artist. UppercaseArtist raises
  // everything before the separator. UpAfterSeparator raises the title's first word even when the
  // lowercase list would lower it.
  const Case cases[] = {
      {unbracket, "(the cure) a forest (live).mp3", "The Cure - A Forest (Live).mp3"},
      {artist, "Cure, the - a Forest.mp3", "CURE, THE - a Forest.mp3"},
      {artistUp, "Cure, the - a Forest.mp3", "CURE, THE - A Forest.mp3"},
  };
  testing::UntouchableFileSystem files;
  MemoryWordLists lists = FirstRunLists();
  for (const auto& c : cases) {
    EXPECT_EQ(NormalizeFileName(c.name, NameContext{c.options, files, lists, "/music/"}),
              c.expected);
  }
}

TEST_F(NormalizeWithSourcesTest, DescriptionSource) {
  // Starts from all flags off, so only the description source and spacing act.
  options_ = RunOptions();
  options_.addspace = true;
  options_.renameFrom4DOS = true;
  // Each line gives a file name, quoted when it holds a space, then its description. The third
  // line holds a control byte inside the description.
  folder_.Write("descript.ion",
                "track01.mp3 the cure - a forest\r\n"
                "\"track 03.mp2\" a:b - c d\r\n"
                "track04.mp3 the\x01"
                "cure - x\r\n");
  const std::pair<std::string, std::string> cases[] = {
      {"track01.mp3", "The Cure - A Forest.mp3"},
      {"track02.mp3", "Track02.mp3"},  // no entry: the name stays
      {"track 03.mp2", "Ab - C D.mp2"},
      {"track04.mp3", "Thecure - X.mp3"},  // control characters go too
  };
  // The file's own extension is kept, so "track 03.mp2" becomes an .mp2 name. ':' is dropped from
  // the description.
  for (const auto& [name, expected] : cases) EXPECT_EQ(Normalize(name, kUntagged), expected);
}

// DEL and the five bytes Windows-1252 leaves unassigned (C1 controls once
// the name is Unicode) go from a tag's text of either version and from a
// description, as the control characters below 0x20 do.
TEST_F(NormalizeWithSourcesTest, ControlAndUnassignedBytesFromTagsAndDescriptionsGo) {
  options_ = RunOptions();
  options_.renameFromID3 = true;
  options_.renameFrom4DOS = true;
  options_.addspace = true;
  // The string is split only to end the hex escape before "artist".
  const std::string v2 = testing::Id3v2Tag({.artist = "Del\x7F"
                                                      "artist",
                                            .title = "Song"});
  folder_.Write("descript.ion",
                "d.mp3 De\x81sc\x8Dri\x8F"
                "be\x90"
                "d - X\x9D\x1B\r\n");
  // The same control bytes sit in a v1 tag that fills the whole file, in a v1 tag behind the
  // filler, in a v2 tag, and in a description line.
  const std::pair<std::string, std::string> cases[] = {
      {"a.mp3", testing::ArtistTitleTag("Art\x90ist",
                                        "Title\x7F\x9D"
                                        "x\x07y")},
      {"b.mp3", kUntagged + testing::ArtistTitleTag("A\x81\x8D\x8F\x90\x9D\x7F"
                                                    "b",
                                                    "Song")},
      {"c.mp3", v2 + kUntagged},
      {"d.mp3", kUntagged},
  };
  const std::string expected[] = {"Artist - Titlexy.mp3", "Ab - Song.mp3", "Delartist - Song.mp3",
                                  "Described - X.mp3"};
  // Set after the case table so that the v2 tag of c.mp3 is read.
  options_.renameFromID3v2 = true;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(Normalize(cases[i].first, cases[i].second), expected[i]) << cases[i].first;
  }
}

TEST_F(NormalizeWithSourcesTest, DescriptionIsLookedUpUnderTheTagsName) {
  options_.renameFrom4DOS = true;
  // The entry is keyed by "A - B.mp3", the name the tag gives, not by "01.mp3".
  folder_.Write("descript.ion", "\"A - B.mp3\" the real name\r\n");
  EXPECT_EQ(Normalize("01.mp3", kUntagged + testing::ArtistTitleTag("A", "B")),
            "The Real Name.mp3");
}

}  // namespace
}  // namespace tb
