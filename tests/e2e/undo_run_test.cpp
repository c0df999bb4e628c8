// tb-rename --undo run as a user runs it, after batches with every file
// option on: whole, killed at a random moment, and followed by a change.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <limits.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <random>
#include <thread>

#include "child_process.h"
#include "core/undo_journal.h"
#include "folder_listing.h"
#include "replayable_seed.h"
#include "scratch_folder.h"
#include "small_disk.h"
#include "tag_bytes.h"

namespace tb {
namespace {

namespace fs = std::filesystem;
using Tree = std::map<std::string, std::string>;

constexpr int kFilesPerFolder = 120;
constexpr int kKilledRuns = 3;

// Name rules, names from tags, tag writing with a comment, low-bitrate
// files marked and set apart, artist folders.
const char kEveryOption[] =
    "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\tarnBrooklet\\tB-rename]\r\n"
    "\"addspace\"=dword:00000001\r\n\"moveThe\"=dword:00000001\r\n"
    "\"lowercaseUnimportantWords\"=dword:00000001\r\n\"changeWords\"=dword:00000001\r\n"
    "\"renameFromID3\"=dword:00000001\r\n\"removeFirstBracket\"=dword:00000001\r\n"
    "\"UpAfterSeparator\"=dword:00000001\r\n"
    "\"lowercaseWordlist\"=\"the,a,an,and,of,with,or,for,on,is\"\r\n"
    "\"changeWordlist\"=\"[=(,]=),.= ,&=AND,%20= ,+= \"\r\n"
    "\"BatchID3Tag\"=dword:00000001\r\n\"BatchID3Comment\"=dword:00000001\r\n"
    "\"ID3TagComment\"=\"[renamed with tb-rename]\"\r\n"
    "\"lessThan128\"=dword:00000001\r\n\"addBitrateInfo\"=dword:00000001\r\n"
    "\"bitDisplay\"=\"[bitrate,stereo]\"\r\n\"moveToArtistDir\"=dword:00000001\r\n";

class UndoRunTest : public ::testing::Test {
 protected:
  // Awkward names, some colliding once tidied; a third carry a tag to name
  // from, some are low-bitrate frames.
  fs::path FreshMusic(int run) {
    const fs::path music = folder_.Native("music" + std::to_string(run));
    for (int i = 0; i < kFilesPerFolder; ++i) {
      const std::string artist = "the band_" + std::string(1, static_cast<char>('a' + i % 7));
      std::string name;
      std::string tag;
      switch (i % 3) {
        case 0:
          name = artist + " - song.no " + std::to_string(i / 2) + ".mp3";
          break;
        case 1:
          name = "(" + artist + ")%20Song.No " + std::to_string(i / 2) + " [live].mp3";
          break;
        default:
          name = "track" + std::to_string(i) + ".mp3";
          tag = testing::Id3v1Tag({.title = "tag song " + std::to_string(i),
                                   .artist = "Tag Artist " + std::to_string(i % 5)});
      }
      const bool low = i % 5 < 2;
      folder_.WriteNative(music / name, std::string(low ? "\xFF\xF3\x80\x44" : "\xFF\xFB\x90\x44") +
                                            "audio " + std::to_string(i) + std::string(200, 'x') +
                                            tag);
    }
    return music;
  }

  testing::ChildOutcome Program(const std::vector<std::string>& arguments) {
    return testing::RunChild(TB_RENAME_EXE, arguments, folder_.Root(), kUnset, Environment(), 120);
  }

  testing::RunningChild StartBatch(const fs::path& music) {
    return testing::RunningChild(TB_RENAME_EXE, {(music / "track2.mp3").string()}, folder_.Root(),
                                 kUnset, Environment());
  }

  std::map<std::string, std::string> Environment() const {
    return testing::OwnSettingsAndInstance(folder_.Root());
  }

  // On kKilledRuns fresh folders, each made ready by prepare: kills what start
  // begins at a random moment within span, then expects --undo to bring
  // the folder back as it was.
  template <class Prepare, class Start>
  void ExpectKilledRunsUndone(std::chrono::steady_clock::duration span, Prepare prepare,
                              Start start) {
    std::mt19937 random(testing::ReplayableSeed());
    std::uniform_int_distribution<std::int64_t> moment(
        0, std::chrono::duration_cast<std::chrono::microseconds>(span).count());
    for (int run = 1; run <= kKilledRuns; ++run) {
      const fs::path music = FreshMusic(run);
      const Tree before = testing::FolderTree(music);
      prepare(music);
      const auto killAfter = std::chrono::microseconds(moment(random));
      {
        testing::RunningChild child = start(music);
        std::this_thread::sleep_for(killAfter);
      }  // killed here, if still running
      SCOPED_TRACE("killed after " + std::to_string(killAfter.count()) + " us");
      const auto undo = Program({"--undo"});
      EXPECT_EQ(undo.exitCode, 0) << undo.out << undo.err;
      EXPECT_EQ(testing::FolderTree(music), before);
    }
  }

  void SetUp() override {
    folder_.WriteNative("config/tb-rename/registry.reg", kEveryOption);
    const auto on = Program({"--undo-journal", "on"});
    ASSERT_EQ(on.exitCode, 0) << on.err;
    ASSERT_EQ(on.out, "The undo journal is on: each batch is journaled in " +
                          folder_.Native("config/tb-rename/undo.journal").string() +
                          ", and tb-rename --undo takes the last one back.\n");
  }

  const std::vector<std::string> kUnset = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};
  testing::ScratchFolder folder_;
};

// However the start is spelt, undo finds every path inside the folder of the
// batch: the journal names it as its records do.
TEST_F(UndoRunTest, AStartFolderSpeltAnyWayIsTakenBack) {
  const fs::path music = FreshMusic(0);
  fs::create_directories(folder_.Native("other"));
  fs::create_directory_symlink(music, folder_.Native("link"));
  const std::string spellings[] = {"./music0",
                                   "music0/.",
                                   "other/../music0",
                                   folder_.Native("").string() + "//music0//",
                                   "link",
                                   "link/track2.mp3",
                                   "./link/./track2.mp3"};
  for (const std::string& start : spellings) {
    SCOPED_TRACE(start);
    const Tree before = testing::FolderTree(music);
    const auto batch = Program({start});
    ASSERT_EQ(batch.exitCode, 0) << batch.err;
    ASSERT_TRUE(testing::FolderTree(music) != before) << batch.out << batch.err;
    const auto undo = Program({"--undo"});
    EXPECT_EQ(undo.exitCode, 0) << undo.out << undo.err;
    EXPECT_EQ(testing::FolderTree(music), before) << undo.out;
  }
}

// Undo keeps to the folder of its batch as the batch does: an artist folder
// swapped for a link to a folder outside is not followed, and what lies
// there stays.
TEST_F(UndoRunTest, AFolderSwappedForALinkIsNotFollowed) {
  const fs::path music = FreshMusic(0);
  ASSERT_EQ(Program({(music / "track2.mp3").string()}).exitCode, 0);
  fs::path artist;
  for (const auto& entry : fs::directory_iterator(music)) {
    if (entry.is_directory() && entry.path().filename() != "lowbitrate") artist = entry.path();
  }
  ASSERT_FALSE(artist.empty());
  const fs::path victim = folder_.Native("victim");
  fs::rename(artist, victim);
  fs::create_directory_symlink(victim, artist);
  const Tree outside = testing::FolderTree(victim);
  ASSERT_FALSE(outside.empty());

  const auto undo = Program({"--undo"});
  EXPECT_EQ(undo.exitCode, 1) << undo.out << undo.err;
  EXPECT_NE(undo.out.find("Not reverted:\n  " + artist.string()), std::string::npos) << undo.out;
  EXPECT_EQ(testing::FolderTree(victim), outside);
  EXPECT_TRUE(fs::is_symlink(artist));
}

TEST_F(UndoRunTest, EveryPassIsTakenBackByteForByteAndOnlyOnce) {
  const fs::path music = FreshMusic(0);
  const Tree before = testing::FolderTree(music);
  ASSERT_EQ(StartBatch(music).Wait(120).exitCode, 0);
  ASSERT_NE(testing::FolderTree(music), before);

  const auto undo = Program({"--undo"});
  EXPECT_EQ(undo.exitCode, 0) << undo.out << undo.err;
  EXPECT_TRUE(undo.out.ends_with(" changes reverted.\n")) << undo.out;
  EXPECT_NE(undo.out.find("  removed       " + (music / "lowbitrate").string() + "\n"),
            std::string::npos)
      << undo.out;
  EXPECT_EQ(testing::FolderTree(music), before);

  const auto again = Program({"--undo"});
  EXPECT_EQ(again.exitCode, 0);
  EXPECT_EQ(again.out, "The last batch has been undone already; nothing was changed.\n");
}

TEST_F(UndoRunTest, ABatchKilledAtARandomMomentIsTakenBack) {
  // A whole run bounds the moments: a console run ends with its work.
  const auto started = std::chrono::steady_clock::now();
  ASSERT_EQ(StartBatch(FreshMusic(0)).Wait(120).exitCode, 0);
  const auto workLength = std::chrono::steady_clock::now() - started;
  // A kill before the first operation leaves this journal the last one.
  ASSERT_EQ(Program({"--undo"}).exitCode, 0);

  ExpectKilledRunsUndone(
      workLength, [](const fs::path&) {}, [&](const fs::path& music) { return StartBatch(music); });
}

// A folder as the argument runs the batch that the preview of that folder
// plans, and undo takes it back.
TEST_F(UndoRunTest, AFolderArgumentRunsThePreviewedBatchAndUndoTakesItBack) {
  const fs::path music = FreshMusic(0);
  const Tree before = testing::FolderTree(music);
  const auto preview = Program({"--preview", "--json", music.string()});
  ASSERT_EQ(preview.exitCode, 0) << preview.err;

  const auto run = Program({music.string()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("   Renaming Files In: " + music.string() + "/\n"), std::string::npos)
      << run.out;
  std::size_t files = 0;
  for (const auto& [path, bytes] : testing::FolderTree(music)) {
    if (path.ends_with('/')) continue;
    ++files;
    EXPECT_NE(preview.out.find("\"to\":\"" + (music / path).string() + "\""), std::string::npos)
        << path;
  }
  EXPECT_EQ(files, static_cast<std::size_t>(kFilesPerFolder));

  EXPECT_EQ(Program({"--undo"}).exitCode, 0);
  EXPECT_EQ(testing::FolderTree(music), before);
}

TEST_F(UndoRunTest, AFileChangedAfterTheBatchIsNotOverwrittenAndIsReported) {
  const fs::path music = FreshMusic(0);
  ASSERT_EQ(StartBatch(music).Wait(120).exitCode, 0);
  const fs::path changed = music / "Tag Artist 2" / "Tag Artist 2 - Tag Song 2.mp3";
  ASSERT_TRUE(fs::exists(changed));
  const std::string bytes = folder_.ReadNative(changed) + "edited";
  folder_.WriteNative(changed, bytes);

  const auto undo = Program({"--undo"});
  EXPECT_EQ(undo.exitCode, 1);
  EXPECT_NE(undo.out.find("Not reverted:\n  " + changed.string() + ": changed since the batch\n"),
            std::string::npos)
      << undo.out;
  EXPECT_EQ(folder_.ReadNative(changed), bytes);
  EXPECT_FALSE(fs::exists(music / "track2.mp3"));
  EXPECT_TRUE(fs::exists(music / "track5.mp3"));
}

TEST_F(UndoRunTest, AnUndoKilledAtARandomMomentIsFinishedByTheNext) {
  const fs::path first = FreshMusic(0);
  ASSERT_EQ(StartBatch(first).Wait(120).exitCode, 0);
  const auto started = std::chrono::steady_clock::now();
  ASSERT_EQ(Program({"--undo"}).exitCode, 0);
  const auto undoLength = std::chrono::steady_clock::now() - started;

  ExpectKilledRunsUndone(
      undoLength,
      [&](const fs::path& music) { ASSERT_EQ(StartBatch(music).Wait(120).exitCode, 0); },
      [&](const fs::path&) {
        return testing::RunningChild(TB_RENAME_EXE, {"--undo"}, folder_.Root(), kUnset,
                                     Environment());
      });
}

// A tag write that fails on a full disk stops the batch with the file as it
// was; should the file hold part of the tag after all (taking the write
// back failed too), undo takes that part back with the rest of the batch.
TEST_F(UndoRunTest, ATagWriteStoppedByAFullDiskIsTakenBack) {
  if (::geteuid() != 0) GTEST_SKIP() << "mounting a small disk needs root";
  const testing::SmallDisk disk(folder_ / "disk");
  ASSERT_TRUE(disk.Mounted());
  const fs::path music = folder_.Native("disk/music");
  for (int i = 0; i < 5; ++i) {
    folder_.WriteNative(music / ("song_" + std::to_string(i) + ".mp3"),
                        "\xFF\xFB\x90\x44" + std::string(3996, static_cast<char>('0' + i)));
  }
  const Tree before = testing::FolderTree(music);
  {
    std::ofstream filler(folder_.Native("disk/filler"), std::ios::binary);
    const std::string block(4096, 'f');
    while (filler.write(block.data(), static_cast<std::streamsize>(block.size())).flush()) {
    }
  }
  const auto batch = Program({(music / "song_0.mp3").string()});
  fs::remove(folder_.Native("disk/filler"));
  const std::string journal = folder_.ReadNative("config/tb-rename/undo.journal");
  ASSERT_TRUE(journal.ends_with("\nfailed\n")) << batch.out << batch.err << journal;
  const JournalRecord failed = ParseJournal(journal).records.back();
  ASSERT_TRUE(failed.failed);
  ASSERT_EQ(failed.kind, JournalRecord::Kind::Write);
  std::string partway = folder_.ReadNative(failed.path);
  ASSERT_EQ(partway.size(), 4000u) << "the batch took its write back";
  partway += failed.after.substr(0, 96);
  folder_.WriteNative(failed.path, partway);

  const auto undo = Program({"--undo"});
  EXPECT_EQ(undo.exitCode, 0) << undo.out << undo.err;
  EXPECT_NE(undo.out.find("  restored      " + failed.path + "\n"), std::string::npos) << undo.out;
  EXPECT_EQ(testing::FolderTree(music), before) << undo.out;
}

// Output that cannot be written (here a full disk) stops neither the batch
// nor its undo, but each ends with exit code 1 and one line saying so.
TEST_F(UndoRunTest, OutputThatCannotBeWrittenFailsTheRunButNotItsWork) {
  const fs::path music = FreshMusic(0);
  const Tree before = testing::FolderTree(music);
  const auto toFullDisk = [&](const std::string& arguments) {
    return testing::RunChild("/bin/sh",
                             {"-c", std::string(TB_RENAME_EXE) + " " + arguments + " >/dev/full"},
                             folder_.Root(), kUnset, Environment(), 120);
  };
  const auto batch = toFullDisk("'" + (music / "track2.mp3").string() + "'");
  EXPECT_EQ(batch.exitCode, 1);
  // After the first-run question, answered No.
  EXPECT_TRUE(batch.err.ends_with("\ntb-rename: the log could not be written to standard output\n"))
      << batch.err;
  EXPECT_NE(testing::FolderTree(music), before);

  const auto undo = toFullDisk("--undo");
  EXPECT_EQ(undo.exitCode, 1);
  EXPECT_EQ(undo.err, "tb-rename: the report could not be written to standard output\n");
  EXPECT_EQ(testing::FolderTree(music), before);

  // An answer or a plan that never arrived is no success either.
  const std::string folder = "'" + music.string() + "'";
  const struct {
    std::string arguments;
    const char* what;
  } answers[] = {
      {"--help", "answer"},
      {"--version", "answer"},
      {"--preview " + folder, "plan"},
      {"--preview --json " + folder, "plan"},
  };
  for (const auto& answer : answers) {
    SCOPED_TRACE(answer.arguments);
    const auto run = toFullDisk(answer.arguments);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, std::string("tb-rename: the ") + answer.what +
                           " could not be written to standard output\n");
  }
  EXPECT_EQ(testing::FolderTree(music), before);
}

// A chain of folders whose bottom lies past PATH_MAX, made and read through
// handles, since no single call takes its path; rm removes it the same way.
class FolderChainPastPathMax {
 public:
  explicit FolderChainPastPathMax(const fs::path& top) : top_(top.string()), path_(top_) {
    fs::create_directories(top);
    int at = ::open(top_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (int level = 0; at >= 0 && path_.size() <= PATH_MAX; ++level) {
      const std::string name = "level " + std::to_string(level) + std::string(40, '_');
      ::mkdirat(at, name.c_str(), 0755);
      const int next = ::openat(at, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      ::close(at);
      at = next;
      path_ += "/" + name;
    }
    bottom_ = at;
  }
  ~FolderChainPastPathMax() {
    if (bottom_ >= 0) ::close(bottom_);
    if (std::system(("rm -rf '" + top_ + "'").c_str()) != 0) ADD_FAILURE() << "cannot remove";
  }
  FolderChainPastPathMax(const FolderChainPastPathMax&) = delete;
  FolderChainPastPathMax& operator=(const FolderChainPastPathMax&) = delete;

  const std::string& BottomPath() const { return path_; }

  void Write(const std::string& name, const std::string& bytes) const {
    const int fd = ::openat(bottom_, name.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    ::close(fd);
  }

  // The bottom folder and the folders in it, with each file's bytes.
  Tree Contents() const { return ContentsOf(bottom_, ""); }

 private:
  static Tree ContentsOf(int folder, const std::string& prefix) {
    Tree tree;
    // A duplicate shares the position of the reads before: back to the start.
    DIR* listing = ::fdopendir(::dup(folder));
    if (listing) ::rewinddir(listing);
    while (const dirent* entry = listing ? ::readdir(listing) : nullptr) {
      const std::string name = entry->d_name;
      if (name == "." || name == "..") continue;
      const int fd = ::openat(folder, name.c_str(), O_RDONLY | O_CLOEXEC);
      if (entry->d_type == DT_DIR) {
        tree[prefix + name + "/"] = "";
        tree.merge(ContentsOf(fd, prefix + name + "/"));
      } else {
        std::string bytes(4096, '\0');
        bytes.resize(
            static_cast<std::size_t>(std::max<ssize_t>(0, ::read(fd, bytes.data(), 4096))));
        tree[prefix + name] = bytes;
      }
      ::close(fd);
    }
    if (listing) ::closedir(listing);
    return tree;
  }

  std::string top_;
  std::string path_;
  int bottom_ = -1;
};

// Preview and undo reach a file past PATH_MAX as the batch does, relative to
// the folders' handles: the plan shows the rename and changes nothing, and
// undo takes the batch back.
TEST_F(UndoRunTest, PreviewAndUndoReachFilesPastThePathLimit) {
  const FolderChainPastPathMax chain(folder_.Native("deep"));
  chain.Write("the_band-a_song.mp3", "\xFF\xFB\x90\x44" + std::string(300, 'a'));
  const Tree before = chain.Contents();
  const std::string bottom = chain.BottomPath();

  for (const std::string& start : {bottom, bottom + "/the_band-a_song.mp3"}) {
    const auto preview = Program({"--preview", start});
    EXPECT_EQ(preview.exitCode, 0) << preview.err;
    EXPECT_TRUE(preview.out.ends_with("\n1 file would change.\n")) << preview.out;
    EXPECT_EQ(chain.Contents(), before);
  }
  const auto batch = Program({bottom});
  ASSERT_EQ(batch.exitCode, 0) << batch.err;
  ASSERT_NE(chain.Contents(), before);
  const auto undo = Program({"--undo"});
  EXPECT_EQ(undo.exitCode, 0) << undo.out << undo.err;
  EXPECT_TRUE(undo.out.ends_with(" changes reverted.\n")) << undo.out;
  EXPECT_EQ(chain.Contents(), before);
}

}  // namespace
}  // namespace tb
