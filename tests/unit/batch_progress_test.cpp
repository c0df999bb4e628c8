#include "batch/batch_progress.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "batch/batch_run.h"
#include "batch_fixture.h"

namespace tb {
namespace {

using Events = std::vector<std::string>;

struct RecordingProgress : BatchProgress {
  Events events;
  void PassBegins(std::size_t files) override {
    events.push_back("begin " + std::to_string(files));
  }
  void FileBegins() override { events.push_back("file"); }
  void PassEnds() override { events.push_back("end"); }
};

// Each pass the options select (renaming, tagging, stripping, bitrate,
// artist folders) tells how many files it found, each file as it begins it,
// and its end.
TEST(BatchProgressTest, EveryPassTellsItsFilesOneByOne) {
  testing::BatchFixture batch;
  auto settings = batch.store->OpenKey(RootHive::LocalMachine, kSettingsKey, true);
  for (const char* flag : {"BatchID3Tag", "I_HATE_ID3", "addBitrateInfo", "moveToArtistDir"}) {
    settings->WriteDword(flag, 1);
  }
  // A frame header whose bitrate is low ("96kbps,mono"), and one that is not.
  batch.folder.Write("cure-forest.mp3", "\xFF\xFB\x70" + std::string(300, '\0'));
  batch.folder.Write("abc-def.mp3", "\xFF\xFB\x90" + std::string(300, '\0'));
  RecordingProgress progress;
  batch.Context().progress = &progress;

  RunFileWork(batch.Context());

  Events expected;
  for (int pass = 0; pass < 5; ++pass)
    expected.insert(expected.end(), {"begin 2", "file", "file", "end"});
  EXPECT_EQ(progress.events, expected);
  EXPECT_TRUE(batch.Exists("Cure/Cure-Forest(96kbps,mono).mp3"));
}

}  // namespace
}  // namespace tb
