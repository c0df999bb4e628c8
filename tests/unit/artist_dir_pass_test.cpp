#include "batch/artist_dir_pass.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>

#include "batch_fixture.h"
#include "faulty_file_system.h"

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

// The file found is no longer there as a file when it is moved: it stays,
// and the batch notes why.
TEST(ArtistDirPassTest, AFileSwappedForALinkStaysAndTheBatchNotesWhy) {
  BatchFixture batch;
  batch.folder.Write("Artist - Song.mp3", "1");
  testing::FaultyFileSystem faulty(batch.files);
  faulty.swapOnMove = true;
  BatchContext context{.finder = batch.finder,
                       .files = faulty,
                       .registry = batch.registry,
                       .dialogs = batch.application,
                       .logLine = [&](const std::string& text) { batch.log.push_back(text); }};
  ArtistDirPass(context);
  EXPECT_EQ(batch.log, (std::vector<std::string>{"   Moving files to Artist Directory"}));
  EXPECT_EQ(FileNoteLines(context.fileNotes),
            (std::vector<std::string>{batch.folder.Dir() + "Artist - Song.mp3" +
                                      " stays: it is no longer the file that was found"}));
  EXPECT_FALSE(AnyChangeFailed(context.fileNotes));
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
  // The one move that was not made is named, as a refusal, not a failure.
  const std::string taken = batch.folder.Dir() + "Taken - Song.mp3";
  EXPECT_EQ(FileNoteLines(batch.Context().fileNotes),
            std::vector<std::string>{taken + " stays: `" + batch.folder.Dir("Taken") +
                                     "Taken - Song.mp3` exists"});
  EXPECT_FALSE(AnyChangeFailed(batch.Context().fileNotes));
}

// An artist that cannot be a folder's name as spelled here (Windows drops a
// trailing dot and opens device names; Linux hides a leading dot): the file
// stays, and the log says why once per folder.
TEST(ArtistDirPassTest, AnArtistNoFolderCanBeNamedAfterStays) {
  const struct {
    std::string name;
    std::string artist;
    bool staysOnWindows;
    bool staysOnLinux;
  } cases[] = {
      {"Mr. - Song.mp3", "Mr.", true, false},    {"Mr. - Other.mp3", "Mr.", true, false},
      {"Vol.. - X.mp3", "Vol..", true, false},   {"con - Y.mp3", "con", true, false},
      {"Real - Song.mp3", "Real", false, false},
  };
  BatchFixture batch;
  const bool windows = batch.files.Separator() == '\\';
  std::vector<std::string> expectedLog = {"   Moving files to Artist Directory"};
  for (const auto& c : cases) {
    batch.folder.Write(c.name, c.name);
    const std::string line = "   Files stay out of " + batch.folder.Dir() + c.artist +
                             ": it is no valid folder name here";
    const bool stays = windows ? c.staysOnWindows : c.staysOnLinux;
    if (stays && std::find(expectedLog.begin(), expectedLog.end(), line) == expectedLog.end()) {
      expectedLog.push_back(line);
    }
  }

  ArtistDirPass(batch.Context());

  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const bool stays = windows ? c.staysOnWindows : c.staysOnLinux;
    EXPECT_EQ(batch.Read(stays ? c.name : c.artist + "/" + c.name), c.name);
  }
  // What Windows would have made of "Mr." and "Vol..".
  EXPECT_FALSE(batch.Exists("Mr"));
  EXPECT_FALSE(batch.Exists("Vol"));
  std::sort(batch.log.begin() + 1, batch.log.end());
  std::sort(expectedLog.begin() + 1, expectedLog.end());
  EXPECT_EQ(batch.log, expectedLog);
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

// UTF-8 bytes as a plain string: the prebuilt test library cannot print a
// std::u8string.
std::string Bytes(const std::u8string& text) {
  return {text.begin(), text.end()};
}

// The entries of a folder by their UTF-8 names, folders with "/" at the end.
std::set<std::string> EntriesOf(const std::filesystem::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.insert(Bytes(entry.path().filename().u8string()) + (entry.is_directory() ? "/" : ""));
  }
  return names;
}

// A folder whose name differs only in Windows-1252 letter case is the
// artist's folder, on a file system that tells case apart as on one that
// does not.
TEST(ArtistDirPassTest, AFolderDifferingOnlyInLetterCaseIsTheArtistsFolder) {
  struct Case {
    std::u8string existing;
    std::u8string file;
    std::u8string joined;  // the folder the file goes into
  };
  const Case cases[] = {
      {u8"AVICII", u8"Avicii - Levels.mp3", u8"AVICII"},
      {u8"BJ\u00D6RK", u8"Bj\u00F6rk - J\u00F3ga.mp3", u8"BJ\u00D6RK"},
      {u8"Avicii Tribute", u8"Avicii - Levels.mp3", u8"Avicii"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Bytes(c.existing));
    BatchFixture batch;
    batch.folder.MakeDir(c.existing);
    batch.folder.WriteNative(c.file, "1");
    ArtistDirPass(batch.Context());
    const std::set<std::string> folders = {Bytes(c.existing) + "/", Bytes(c.joined) + "/"};
    EXPECT_EQ(EntriesOf(batch.folder.Native()), folders);
    EXPECT_EQ(EntriesOf(batch.folder.Native(c.joined)), std::set<std::string>{Bytes(c.file)});
  }
}

}  // namespace
}  // namespace tb
