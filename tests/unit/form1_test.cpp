#include "app/form1.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "app/program.h"
#include "config/settings.h"
#include "fake_shell_integration.h"
#include "faulty_file_system.h"
#include "recording_renderer.h"
#include "registry/tree_registry_store.h"
#include "rename_hook_file_system.h"
#include "scratch_folder.h"
#include "tb_version.h"
#include "tree_backing.h"

namespace tb {
namespace {

using testing::FaultyFileSystem;
using testing::RecordingRenderer;
using Lines = std::vector<std::string>;
using Names = std::set<std::string>;

const char* const kWelcome = "Welcome to tarnBrooklet - rename";

class Form1Test : public ::testing::Test {
 protected:
  void TearDown() override { std::filesystem::current_path(saved_directory_); }

  std::unique_ptr<TForm1> StartWith(Lines arguments) {
    auto form =
        std::make_unique<TForm1>(application_, folder_.Files(), *registry_, shell_, arguments);
    form->FormCreate();
    return form;
  }

  std::string Put(const std::string& name, const std::string& bytes = "") {
    return folder_.Write(name, bytes.empty() ? name : bytes);
  }

  // The names in the folder, each with its content, so nothing lost goes unseen.
  Names Folder(const std::string& sub = "") {
    Names names;
    for (const auto& entry : std::filesystem::directory_iterator(folder_.Dir(sub))) {
      std::ifstream in(entry.path(), std::ios::binary);
      std::stringstream content;
      content << in.rdbuf();
      names.insert(entry.path().filename().string() + "=" + content.str());
    }
    return names;
  }

  std::filesystem::path saved_directory_ = std::filesystem::current_path();
  testing::ScratchFolder folder_;
  RecordingRenderer renderer_;
  TApplication application_{renderer_};
  std::unique_ptr<RegistryStore> registry_ = MakeMemoryRegistryStore();
  testing::FakeShellIntegration shell_;
};

TEST_F(Form1Test, BatchOnAFileRenamesEveryMp3OfItsFolderAndLogs) {
  const std::string first = Put("the_cure-a_forest.MP3", "1");
  Put("song~remix_v2.mp3", "2");
  Put("SONG.MP2", "3");
  Put("notes.txt", "4");
  Put("sub/deep_file.mp3", "5");

  const auto form = StartWith({first});

  EXPECT_EQ(Folder(), (Names{"The Cure-A Forest.mp3=1", "Song-Remix V2.mp3=2", "Song.mp2=3",
                             "notes.txt=4", "sub="}));
  EXPECT_EQ(Folder("sub"), Names{"deep_file.mp3=5"});
  EXPECT_EQ(form->Memo1.Lines(), (Lines{kWelcome, "   Renaming Files In: " + folder_.Dir()}));
  EXPECT_EQ(form->Batch().currentFileDir, folder_.Dir());
  EXPECT_EQ(form->Caption(), std::string("tarnBrooklet - rename v") + kVersion);
  // 60, plus 8 for the welcome line; the "Renaming Files In:" line adds nothing.
  EXPECT_EQ(form->GetBounds(), (Bounds{0, 0, 330, 68}));
  EXPECT_TRUE(form->Timer1.Enabled());
  EXPECT_FALSE(form->Button1.Visible());
  EXPECT_FALSE(form->Panel2.Visible());
  EXPECT_TRUE(renderer_.Notices().empty());
}

TEST_F(Form1Test, WithRecursionEachFileIsRenamedInItsOwnFolder) {
  registry_->OpenKey(RootHive::LocalMachine, kSettingsKey, true)->WriteDword("recurseSub", 1);
  const std::string first = Put("top_song.mp3");
  Put("sub/deep_song.mp3");
  Put("sub/deeper/last_song.mp3");

  const auto form = StartWith({first});

  EXPECT_EQ(Folder(), (Names{"Top Song.mp3=top_song.mp3", "sub="}));
  EXPECT_EQ(Folder("sub"), (Names{"Deep Song.mp3=sub/deep_song.mp3", "deeper="}));
  EXPECT_EQ(Folder("sub/deeper"), Names{"Last Song.mp3=sub/deeper/last_song.mp3"});
  // Left at the directory of the last file in list order: depth first.
  EXPECT_EQ(form->Batch().currentFileDir, folder_.Dir("sub/deeper"));
}

TEST_F(Form1Test, ArgumentThatNamesNothingSetsNoStartDirectory) {
  Put("keep_me.mp3");
  const auto form = StartWith({folder_.Dir() + "missing.mp3", "ignored"});
  EXPECT_EQ(Folder(), (Names{"keep_me.mp3=keep_me.mp3"}));
  EXPECT_EQ(form->Memo1.Lines(), (Lines{kWelcome, "   Renaming Files In: " + folder_.Dir()}));
  EXPECT_EQ(form->ClientHeight(), 68);
  EXPECT_TRUE(form->Timer1.Enabled());
}

// A folder runs the batch on itself, as a file inside it would; its parent
// is left alone.
TEST_F(Form1Test, FolderArgumentRunsTheBatchOnThatFolder) {
  Put("keep_me.mp3");
  const std::string sub = folder_.Dir("sub");
  for (const std::string& argument : {sub.substr(0, sub.size() - 1), sub}) {
    SCOPED_TRACE(argument);
    Put("sub/a_song.mp3", "a");
    const auto form = StartWith({argument});
    EXPECT_EQ(Folder(), (Names{"keep_me.mp3=keep_me.mp3", "sub="}));
    EXPECT_EQ(Folder("sub"), Names{"A Song.mp3=a"});
    EXPECT_EQ(form->Memo1.Lines(), (Lines{kWelcome, "   Renaming Files In: " + sub}));
    EXPECT_TRUE(form->Timer1.Enabled());
    std::filesystem::remove(folder_.Native("sub/A Song.mp3"));
  }
}

TEST_F(Form1Test, RelativeArgumentIsTakenFromTheCurrentDirectory) {
  Put("a_song.mp3");
  std::filesystem::current_path(folder_.Native());
  const auto form = StartWith({"a_song.mp3"});
  EXPECT_EQ(Folder(), Names{"A Song.mp3=a_song.mp3"});
  EXPECT_EQ(form->Memo1.Lines().back(), "   Renaming Files In: " + folder_.Dir());
}

TEST_F(Form1Test, RelativeArgumentInAWorkingFolderThatCannotBeUsedIsKeptAsGiven) {
  Put("a_song.mp3");
  std::filesystem::current_path(folder_.Native());
  FaultyFileSystem files(folder_.Files());
  files.failAbsolutePath = true;
  TForm1 form(application_, files, *registry_, shell_, {"a_song.mp3"});
  form.FormCreate();
  EXPECT_EQ(form.Memo1.Lines(), (Lines{kWelcome, "   Renaming Files In: "}));
  EXPECT_EQ(Folder(), Names{"a_song.mp3=a_song.mp3"});
  EXPECT_TRUE(form.Timer1.Enabled());
}

TEST_F(Form1Test, WithoutArgumentNothingIsRenamedAndTheButtonShows) {
  Put("a_song.mp3");
  std::filesystem::current_path(folder_.Native());
  const auto form = StartWith({});
  EXPECT_EQ(Folder(), Names{"a_song.mp3=a_song.mp3"});
  EXPECT_EQ(form->Memo1.Lines(), (Lines{kWelcome, "   Trying to find your mp3-player....",
                                        "   Player = NOT FOUND, ERROR #01"}));
  EXPECT_EQ(form->ClientHeight(), 84);
  EXPECT_TRUE(form->Button1.Visible());
  EXPECT_TRUE(form->Panel2.Visible());
  EXPECT_FALSE(form->Timer1.Enabled());
  // The bottom panel now takes its 25 pixels from the memo.
  EXPECT_EQ(form->Panel2.GetBounds(), (Bounds{1, 58, 328, 25}));
  EXPECT_EQ(form->Memo1.GetBounds(), (Bounds{1, 1, 328, 57}));
}

TEST_F(Form1Test, TwoFilesWantingOneNameKeepBothFiles) {
  const std::string first = Put("a b.mp3", "spaces");
  Put("a_b.mp3", "underscore");
  StartWith({first});
  const Names after = Folder();
  ASSERT_EQ(after.size(), 2u);
  const bool spacesWon = after == Names{"A B.mp3=spaces", "a_b.mp3=underscore"};
  const bool underscoreWon = after == Names{"A B.mp3=underscore", "a b.mp3=spaces"};
  EXPECT_TRUE(spacesWon || underscoreWon) << ::testing::PrintToString(after);
}

// A taken name is a refusal by design: the file is named with the name in
// its way, and the run still counts as a success.
TEST_F(Form1Test, AFileWhoseNewNameIsTakenIsNamedAndTheRunSucceeds) {
  Put("Artist-Song.mp3", "there");
  const std::string wanting = Put("artist_-_song.mp3", "wants");

  const auto form = StartWith({wanting});

  EXPECT_EQ(form->Memo1.Lines(),
            (Lines{kWelcome, "   Renaming Files In: " + folder_.Dir(),
                   "   " + wanting + " kept its name: `Artist-Song.mp3` exists"}));
  EXPECT_EQ(Folder(), (Names{"Artist-Song.mp3=there", "artist_-_song.mp3=wants"}));
  RecordingRenderer renderer;
  EXPECT_EQ(RunProgram(renderer, folder_.Files(), *registry_, shell_, {wanting}), 0);
}

// A change the system refuses is named with the system's reason, and the
// exit code says the run failed; the window still ends by itself.
TEST_F(Form1Test, ARenameTheSystemRefusesIsNamedWithItsReasonAndFailsTheRun) {
  const std::string first = Put("a_b.mp3");
  const std::string second = Put("c_d.mp3");
  FaultyFileSystem files(folder_.Files());
  files.renameFailsWith = "Read-only file system";

  TForm1 form(application_, files, *registry_, shell_, {first});
  form.FormCreate();
  EXPECT_EQ(form.Memo1.Lines(), (Lines{kWelcome, "   Renaming Files In: " + folder_.Dir(),
                                       "   " + first + " kept its name: Read-only file system",
                                       "   " + second + " kept its name: Read-only file system"}));

  RecordingRenderer renderer;
  EXPECT_EQ(RunProgram(renderer, files, *registry_, shell_, {first}), 1);
  EXPECT_TRUE(renderer.Notices().empty());
  EXPECT_EQ(renderer.timersEnabledAtLoop, Lines{"Timer1"});
}

// A small window names up to twenty files; beyond that it counts them by
// reason and hands the whole list on. A console shows every line anyway.
TEST_F(Form1Test, AWindowSumsUpMoreThanTwentyFilesAndHandsOnTheWholeList) {
  const struct {
    int files;
    bool console;
    bool summedUp;
  } cases[] = {{20, false, false}, {21, false, true}, {21, true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.files) + (c.console ? " on a console" : " in a window"));
    testing::ScratchFolder folder;
    Lines named;
    for (int i = 0; i < c.files; ++i) {
      named.push_back(folder.Write("song_" + std::to_string(100 + i) + ".mp3", "x") +
                      " kept its name: Read-only file system");
    }
    FaultyFileSystem files(folder.Files());
    files.renameFailsWith = "Read-only file system";
    RecordingRenderer renderer;
    renderer.showsWholeLog = c.console;
    TApplication application(renderer);
    TForm1 form(application, files, *registry_, shell_, {folder.Dir()});
    Lines handedOn;
    form.OnWholeFileList = [&](const std::string& line) { handedOn.push_back(line); };
    form.FormCreate();

    Lines expected{kWelcome, "   Renaming Files In: " + folder.Dir()};
    if (c.summedUp) {
      expected.push_back("   21 files kept their names: Read-only file system");
    } else {
      for (const std::string& line : named) expected.push_back("   " + line);
    }
    EXPECT_EQ(form.Memo1.Lines(), expected);
    EXPECT_EQ(handedOn, c.summedUp ? named : Lines{});
  }
}

TEST_F(Form1Test, LogLineGrowsByTheFontSize) {
  const auto form = StartWith({});
  form->LogLine("   a pass");
  form->LogLine("   another");
  EXPECT_EQ(form->ClientHeight(), 100);
  EXPECT_EQ(form->Memo1.Lines().back(), "   another");
}

// The window is up before the first rename, keeps up with the window
// manager during the work, and a pass longer than half a second shows how far
// it is as the log's last line, at most every 100 ms; the line goes when the
// pass ends, the log's own lines are those of a run without it, and the end
// timer is enabled only once the work is done.
TEST_F(Form1Test, TheWindowShowsBeforeTheFileWorkAndALongPassItsProgress) {
  for (int i = 0; i < 100; ++i) Put("song_" + std::to_string(1000 + i) + ".mp3");
  testing::RenameHookFileSystem files(folder_.Files());
  // Each reading of the clock 10 ms after the one before: one per file.
  renderer_.millisecondsPerReading = 10;
  TForm1 form(application_, files, *registry_, shell_, {folder_.Dir()});
  std::vector<bool> shownAtRename;
  std::vector<bool> timerAtRename;
  std::vector<std::string> progressAtRename;
  files.beforeRename = [&](const std::string&, const std::string&) {
    shownAtRename.push_back(form.Visible());
    timerAtRename.push_back(form.Timer1.Enabled());
    progressAtRename.push_back(form.Memo1.StatusLine());
  };

  form.FormCreate();

  const Lines log{kWelcome, "   Renaming Files In: " + folder_.Dir()};
  ASSERT_EQ(progressAtRename.size(), 100u);
  EXPECT_EQ(shownAtRename, std::vector<bool>(100, true));
  // The two seconds of the end count from the end of the work.
  EXPECT_EQ(timerAtRename, std::vector<bool>(100, false));
  EXPECT_TRUE(form.Timer1.Enabled());
  // The pass began at 10 ms and file k begins at 10 + 10k ms.
  const struct {
    std::size_t file;
    const char* progress;
  } moments[] = {{1, ""},
                 {50, ""},
                 {51, "51 of 100 files"},
                 {60, "51 of 100 files"},
                 {61, "61 of 100 files"},
                 {100, "91 of 100 files"}};
  for (const auto& moment : moments) {
    EXPECT_EQ(progressAtRename[moment.file - 1], moment.progress) << "file " << moment.file;
  }
  EXPECT_EQ(form.Memo1.StatusLine(), "");
  EXPECT_EQ(form.Memo1.Lines(), log);
  EXPECT_EQ(form.Memo1.Text("|"), log[0] + "|" + log[1]);
  EXPECT_GT(renderer_.messagesProcessed, 0);
  EXPECT_EQ(Folder().count("Song 1099.mp3=song_1099.mp3"), 1u);
}

TEST_F(Form1Test, ProgramOnAFileShowsTheLogAndEndsOnTheTimer) {
  const std::string song = Put("x_y.mp3");
  RecordingRenderer renderer;
  EXPECT_EQ(RunProgram(renderer, folder_.Files(), *registry_, shell_, {song}), 0);
  EXPECT_EQ(renderer.title, "tarnBrooklet - rename");
  EXPECT_EQ(renderer.timersEnabledAtLoop, Lines{"Timer1"});
  EXPECT_TRUE(renderer.quitRequested);
  EXPECT_TRUE(renderer.Notices().empty());
  EXPECT_EQ(Folder(), Names{"X Y.mp3=x_y.mp3"});
}

TEST_F(Form1Test, ErrorInTheBatchIsShownAndTheWindowStaysWithoutTimer) {
  const std::string song = Put("x_y.mp3");
  FaultyFileSystem files(folder_.Files());
  files.failRename = true;
  RecordingRenderer renderer;
  EXPECT_EQ(RunProgram(renderer, files, *registry_, shell_, {song}), 1);

  const auto notices = renderer.Notices();
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].kind, MessageKind::Error);
  EXPECT_EQ(notices[0].text, "cannot read the tag of " + song);
  EXPECT_TRUE(renderer.loopRan);
  EXPECT_TRUE(renderer.timersEnabledAtLoop.empty());
  EXPECT_FALSE(renderer.quitRequested);
  bool shown = false;
  for (const auto& change : renderer.changes) {
    shown = shown || (change.component == "Form1" && change.property == Property::Visible);
  }
  EXPECT_TRUE(shown);
  EXPECT_EQ(Folder(), Names{"x_y.mp3=x_y.mp3"});

  // The log says how much the error left undone.
  Put("z_z.mp3");
  TForm1 form(application_, files, *registry_, shell_, {song});
  EXPECT_ANY_THROW(form.FormCreate());
  EXPECT_EQ(form.Memo1.Lines().back(), "The batch stopped early: 2 files were not renamed.");
}

// Settings that exist but cannot be read would leave the bare rules, whose
// renames cannot be undone: the batch stops before any rename.
TEST_F(Form1Test, SettingsThatCannotBeReadStopTheBatchBeforeAnyRename) {
  struct ProblemBacking : testing::TreeBacking {
    RegistryStoreProblem problem;
    std::optional<RegistryStoreProblem> Problem() override { return problem; }
  };
  const RegistryStoreProblem problems[] = {
      {RegistryStoreProblem::Kind::Unreadable,
       "cannot read /c/registry.reg: it is larger than 16 MB"},
      {RegistryStoreProblem::Kind::Unreadable,
       "cannot read /c/registry.reg: it is not a regular file"},
      {RegistryStoreProblem::Kind::Damaged, "/c/registry.reg, line 3: no value name"},
  };
  const std::string song = Put("x_y.mp3");
  for (const auto& problem : problems) {
    SCOPED_TRACE(problem.message);
    auto backing = std::make_shared<ProblemBacking>();
    backing->problem = problem;
    TreeRegistryStore registry(backing);
    RecordingRenderer renderer;
    EXPECT_EQ(RunProgram(renderer, folder_.Files(), registry, shell_, {song}), 1);
    const auto notices = renderer.Notices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].text,
              "The settings cannot be read, so no file is renamed.\r\n" + problem.message);
    EXPECT_EQ(Folder(), Names{"x_y.mp3=x_y.mp3"});
  }
}

TEST_F(Form1Test, SearchErrorIsReportedAndTheRunGoesOn) {
  const std::string song = Put("x_y.mp3");
  FaultyFileSystem files(folder_.Files());
  files.failListing = true;
  RecordingRenderer renderer;
  RunProgram(renderer, files, *registry_, shell_, {song});

  const auto notices = renderer.Notices();
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].kind, MessageKind::Information);
  EXPECT_EQ(notices[0].text, "error reading drive");
  EXPECT_EQ(renderer.timersEnabledAtLoop, Lines{"Timer1"});
  EXPECT_EQ(Folder(), Names{"x_y.mp3=x_y.mp3"});
}

// A file beginning with a frame header whose 2nd and 3rd bytes sum to a
// low-bitrate label ("96kbps,mono") or to none (not low).
const std::string kLowAudio = "\xFF\xFB\x70" + std::string(300, '\0');
const std::string kGoodAudio = "\xFF\xFB\x90" + std::string(300, '\0');

TEST_F(Form1Test, StoredPassOptionsRunEveryPassInOrderOnTheNewNames) {
  auto settings = registry_->OpenKey(RootHive::LocalMachine, kSettingsKey, true);
  for (const char* flag : {"BatchID3Tag", "I_HATE_ID3", "addBitrateInfo", "moveToArtistDir"}) {
    settings->WriteDword(flag, 1);
  }
  settings->WriteString("bitDisplay", "@bitrate,stereo");
  const std::string tag = "TAG" + std::string(125, 'x');
  const std::string first = Put("cure-forest.mp3", kLowAudio);
  Put("abc-def.mp3", kGoodAudio + tag);

  const auto form = StartWith({first});

  // Tagged, then stripped: each file ends without a tag.
  EXPECT_EQ(Folder("Cure"), Names{"Cure-Forest@96kbps,mono.mp3=" + kLowAudio});
  EXPECT_EQ(Folder("Abc"), Names{"Abc-Def.mp3=" + kGoodAudio});
  EXPECT_EQ(
      form->Memo1.Lines(),
      (Lines{kWelcome, "   Renaming Files In: " + folder_.Dir(),
             "   Adding the ID3TAG (Artist + Song)", "   Batch Removing All ID3TAGS..",
             "   ADDING Bitvalue to Lowquality files", "   Moving files to Artist Directory"}));
  EXPECT_EQ(form->ClientHeight(), 60 + 5 * 8);
  EXPECT_TRUE(form->Timer1.Enabled());
}

TEST_F(Form1Test, AnIoErrorOfAPassEndsTheBatchThere) {
  auto settings = registry_->OpenKey(RootHive::LocalMachine, kSettingsKey, true);
  settings->WriteDword("BatchID3Tag", 1);
  settings->WriteDword("moveToArtistDir", 1);
  const std::string song = Put("a-b.mp3", "too short");
  RecordingRenderer renderer;

  EXPECT_EQ(RunProgram(renderer, folder_.Files(), *registry_, shell_, {song}), 1);

  const auto notices = renderer.Notices();
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].text,
            "cannot tag '" + folder_.Dir() + "A-B.mp3': the file is only 9 bytes long");
  EXPECT_TRUE(renderer.timersEnabledAtLoop.empty());
  EXPECT_EQ(Folder(), Names{"A-B.mp3=too short"});

  // The log names the file the batch stopped on, with the reason alone.
  TForm1 form(application_, folder_.Files(), *registry_, shell_, {folder_.Dir()});
  EXPECT_ANY_THROW(form.FormCreate());
  EXPECT_EQ(form.Memo1.Lines().back(),
            "   " + folder_.Dir() + "A-B.mp3 left untagged: the file is only 9 bytes long");
}

}  // namespace
}  // namespace tb
