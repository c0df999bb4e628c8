#include "app/artist_dir_pass.h"

#include <gtest/gtest.h>

#include "batch_fixture.h"

namespace tb {
namespace {

using testing::BatchFixture;

TEST(ArtistFolderNameTest, TakesTheTrimmedTextBeforeTheFirstDashOfTheName) {
  struct Case {
    std::string name;
    std::string folder;
  };
  const Case cases[] = {
      {"Cure, the - a Forest.mp3", "Cure, the"},
      {"Artist-Song.mp3", "Artist"},
      {"Artist - Song - Live.mp3", "Artist"},
      {"Song.mp3", ""},
      {"-Song.mp3", ""},
      {"  - Song.mp3", ""},
      {" .. - Song.mp3", ""},
      {". - Song.mp3", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ArtistFolderName(c.name, '/'), c.folder) << c.name;
    EXPECT_EQ(ArtistFolderName(c.name, '\\'), c.folder) << c.name;
  }
}

TEST(ArtistDirPassTest, SortsFilesIntoArtistFoldersBesideThem) {
  BatchFixture batch;
  batch.folder.Write("Cure, the - a Forest.mp3", "1");
  batch.folder.Write("Cure, the - Lovesong.mp3", "2");
  batch.folder.Write("Artist-Song.mp3", "3");
  batch.folder.Write("Intro.mp3", "4");
  batch.folder.Write("-Song.mp3", "5");
  batch.folder.Write(" .. - up.mp3", "6");
  batch.folder.Write("Taken - Song.mp3", "7");
  batch.folder.Write("Taken/Taken - Song.mp3", "8");

  ArtistDirPass(batch.Context());

  EXPECT_EQ(batch.log, std::vector<std::string>{"   Moving files to Artist Directory"});
  EXPECT_EQ(batch.Read("Cure, the/Cure, the - a Forest.mp3"), "1");
  EXPECT_EQ(batch.Read("Cure, the/Cure, the - Lovesong.mp3"), "2");
  EXPECT_EQ(batch.Read("Artist/Artist-Song.mp3"), "3");
  EXPECT_EQ(batch.Read("Intro.mp3"), "4");
  EXPECT_EQ(batch.Read("-Song.mp3"), "5");
  EXPECT_EQ(batch.Read(" .. - up.mp3"), "6");
  EXPECT_EQ(batch.Read("Taken - Song.mp3"), "7");
  EXPECT_EQ(batch.Read("Taken/Taken - Song.mp3"), "8");
}

TEST(ArtistDirPassTest, ADashInAFolderOfThePathMovesNothing) {
  BatchFixture batch;
  batch.SearchIn("Pop - 97");
  batch.folder.Write("Pop - 97/Song.mp3", "1");
  batch.folder.Write("Pop - 97/Cure-Song.mp3", "2");
  ArtistDirPass(batch.Context());
  EXPECT_EQ(batch.Read("Pop - 97/Song.mp3"), "1");
  EXPECT_EQ(batch.Read("Pop - 97/Cure/Cure-Song.mp3"), "2");
  EXPECT_FALSE(batch.Exists("Pop"));
}

}  // namespace
}  // namespace tb
