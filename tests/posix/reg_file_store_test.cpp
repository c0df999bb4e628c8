/*
 * Checks the file-backed registry store against real files. Values written through one store
 * instance land in a .reg file that fresh or parallel instances read back, with key and value
 * names matched regardless of case and value types kept. Each test works on registry.reg in a
 * tb-rename folder of its own scratch folder, and most read through ReadText. The cases cover
 * changes made by other writers and processes, the single version a SteadyReads guard holds,
 * writers that crash or are killed mid-write, files that are corrupt, too large or not regular
 * files, and the default path taken from XDG_CONFIG_HOME.
 */
#include "platform/posix/reg_file_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "components/registry_enhanced.h"
#include "config/settings.h"
#include "core/user_dialogs.h"
#include "fake_shell_integration.h"
#include "platform/posix/reg_atomic_file.h"
#include "scratch_folder.h"

namespace tb::posix {
namespace {

namespace fs = std::filesystem;

// The settings key: ReadsAnEditorExportInPlace writes moveThe through kSettingsKey and reads it
// back under this path.
const char kKey[] = "Software\\tarnBrooklet\\tB-rename";

// Reads the raw bytes; when the file cannot be opened nothing is inserted and the result is empty.
std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Creates missing parent folders, then truncates and writes, acting as another process that writes
// the file behind the store's back.
void WriteBytes(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

class RegFileStoreTest : public ::testing::Test {
 protected:
  std::string ReadText(RegistryStore& store, const std::string& name) {
    auto key = store.OpenKey(RootHive::LocalMachine, kKey, false);
    if (!key || key->ValueType(name) != reg::kSz) return "<none>";
    return key->ReadString(name);
  }

  // Declaration order matters: dir_ is taken from folder_ and path_ from dir_. The tb-rename
  // folder does not exist at first; the store's first write has to create it.
  testing::ScratchFolder folder_;
  const fs::path dir_ = folder_.Native();
  const fs::path path_ = dir_ / "tb-rename" / "registry.reg";
};

// The inner block ends the first store before the file is inspected, so the second store has only
// the file to go on.
TEST_F(RegFileStoreTest, ValuesOutliveTheStoreInTheEditorsFormat) {
  {
    auto store = MakeFileRegistryStore(path_);
    auto key = store->OpenKey(RootHive::LocalMachine, kKey, true);
    ASSERT_TRUE(key);
    key->WriteString("changeWordlist", "%E5=\xC5,%E4=\xC4,%F6=\xD6");
    key->WriteDword("addspace", 1);
    key->WriteBinary("when", std::string(8, '\x01'));
  }
  const std::string bytes = ReadBytes(path_);
  // The exact leading bytes expected at the start of the file; only this prefix is compared.
  const std::string header = "\xFF\xFEW\0i\0n\0d\0o\0w\0s\0";
  EXPECT_EQ(bytes.substr(0, header.size()), header);

  auto store = MakeFileRegistryStore(path_);
  // Key path and value name are given in other letter cases than they were written with, so lookup
  // must ignore case.
  auto key = store->OpenKey(RootHive::LocalMachine, "software\\TARNBROOKLET\\tb-rename", false);
  ASSERT_TRUE(key);
  EXPECT_EQ(key->ReadString("CHANGEWORDLIST"), "%E5=\xC5,%E4=\xC4,%F6=\xD6");
  EXPECT_EQ(key->ReadDword("addspace"), 1u);
  EXPECT_EQ(key->ValueType("when"), reg::kBinary);
}

// A file the registry editor exported under Wine, used in place.
TEST_F(RegFileStoreTest, ReadsAnEditorExportInPlace) {
  // The fixture becomes the store's file before any store is made, so the store starts from the
  // editor's own output.
  folder_.CopyFixture("regedit_export.reg", "tb-rename/registry.reg");
  auto store = MakeFileRegistryStore(path_);
  TRegistryEnhanced registry(*store);
  registry.SetRootKey(TRootKey::hkLocalMachine);
  RunOptions options;
  LoadRunOptions(registry, options);
  EXPECT_TRUE(options.addspace);
  EXPECT_EQ(options.bitDisplay, "[bitrate,stereo]");
  EXPECT_EQ(ReadSettingsText(registry, "changeWordlist"), "%E5=\xC5,%E4=\xC4,%F6=\xD6");
  // An empty value name reads the key's unnamed value, which the fixture sets to "default".
  EXPECT_EQ(ReadSettingsText(registry, ""), "default");
  auto lists = store->OpenKey(RootHive::LocalMachine, std::string(kKey) + "\\lists", false);
  ASSERT_TRUE(lists);
  EXPECT_EQ(lists->ValueType("path"), reg::kExpandSz);

  // After a write through TRegistryEnhanced, a fresh store sees both the new DWORD and the binary
  // "when" from the export, so saving keeps values the program did not write itself.
  registry.SetKey(kSettingsKey);
  registry.WriteValue("moveThe", Variant::Boolean(true));
  auto reread = MakeFileRegistryStore(path_)->OpenKey(RootHive::LocalMachine, kKey, false);
  EXPECT_EQ(reread->ValueType("when"), reg::kBinary);
  EXPECT_EQ(reread->ReadDword("moveThe"), 1u);
}

TEST_F(RegFileStoreTest, AStoreFileThatIsALinkStaysALink) {
  const fs::path kept = dir_ / "dotfiles" / "registry.reg";
  // The link's target holds only a minimal header and no keys; the first write must add the key to
  // it.
  WriteBytes(kept, "REGEDIT4\r\n");
  fs::create_directories(path_.parent_path());
  fs::create_symlink(kept, path_);
  MakeFileRegistryStore(path_)->OpenKey(RootHive::LocalMachine, kKey, true)->WriteDword("v", 1);
  // The write went through the link into its target instead of putting a new file in the link's
  // place.
  EXPECT_TRUE(fs::is_symlink(path_));
  EXPECT_EQ(
      MakeFileRegistryStore(kept)->OpenKey(RootHive::LocalMachine, kKey, false)->ReadDword("v"),
      1u);
}

TEST_F(RegFileStoreTest, SeesWhatAnotherWriterChanged) {
  // Two instances on one path: each write by the writer must show in the reader's next read
  // without reopening it.
  auto reader = MakeFileRegistryStore(path_);
  auto writer = MakeFileRegistryStore(path_);
  EXPECT_EQ(ReadText(*reader, "v"), "<none>");
  for (const std::string text : {"first", "second", "third"}) {
    writer->OpenKey(RootHive::LocalMachine, kKey, true)->WriteString("v", text);
    EXPECT_EQ(ReadText(*reader, "v"), text);
  }
}

// A pass that reads the same values for every file works with one version
// of them: what another process saves before the pass's first read counts,
// what it saves later counts from the next pass on. The store's own writes
// count at once.
TEST_F(RegFileStoreTest, SteadyReadsSeeOneVersionUntilTheyEnd) {
  auto reader = MakeFileRegistryStore(path_);
  auto writer = MakeFileRegistryStore(path_);
  // Each save opens the key with create set, so the first save also creates the file and its
  // folder.
  const auto save = [&](RegistryStore& store, const std::string& text) {
    store.OpenKey(RootHive::LocalMachine, kKey, true)->WriteString("v", text);
  };
  save(*writer, "before");
  EXPECT_EQ(ReadText(*reader, "v"), "before");
  {
    const SteadyReads pass(*reader);
    // Saved after the guard exists but before the reader's first read inside it, so it still
    // counts.
    save(*writer, "at the start");
    EXPECT_EQ(ReadText(*reader, "v"), "at the start");
    save(*writer, "during");
    // "during" came after the guard's first read, so the reader keeps the version it took.
    EXPECT_EQ(ReadText(*reader, "v"), "at the start");
    {
      // A nested guard takes no new version; the outer one's stays until the outer guard ends.
      const SteadyReads inner(*reader);
      EXPECT_EQ(ReadText(*reader, "v"), "at the start");
    }
    EXPECT_EQ(ReadText(*reader, "v"), "at the start");
    // The reader's own write shows at once even while the guard holds.
    save(*reader, "own");
    EXPECT_EQ(ReadText(*reader, "v"), "own");
  }
  save(*writer, "after");
  // With the guard gone, the next read picks up the latest save again.
  EXPECT_EQ(ReadText(*reader, "v"), "after");
}

// Reads skip the look at an unchanged file; whatever another process does
// to the file or to a folder on its path must still show in the next read.
TEST_F(RegFileStoreTest, TheNextReadSeesEveryWayTheFileCanChange) {
  const fs::path scratch = dir_ / "scratch" / "registry.reg";
  // Builds complete store bytes holding only v=text in a separate file through a fresh store, so
  // every change below writes a valid file.
  const auto bytesWith = [&](const std::string& text) {
    fs::remove(scratch);
    MakeFileRegistryStore(scratch)
        ->OpenKey(RootHive::LocalMachine, kKey, true)
        ->WriteString("v", text);
    return ReadBytes(scratch);
  };
  const fs::path folder = path_.parent_path();
  // Sits beside dir_, not inside it, so removing dir_ leaves it; it is cleared on its own before
  // each round and after the loop.
  const fs::path moved = dir_.string() + "-moved";
  struct Change {
    const char* what;
    std::function<void(const std::string& bytes)> apply;
  };
  const std::vector<Change> changes = {
      {"rewritten in place", [&](const std::string& bytes) { WriteBytes(path_, bytes); }},
      {"replaced by a rename",
       [&](const std::string& bytes) {
         WriteBytes(folder / "next", bytes);
         fs::rename(folder / "next", path_);
       }},
      {"written through another of its names",
       [&](const std::string& bytes) {
         fs::create_directories(dir_ / "elsewhere");
         fs::create_hard_link(path_, dir_ / "elsewhere" / "same");
         // Truncates and rewrites the same file through its second name, so path_'s directory
         // entry itself never changes.
         std::ofstream(dir_ / "elsewhere" / "same", std::ios::binary) << bytes;
       }},
      {"its folder replaced",
       [&](const std::string& bytes) {
         // The old folder is moved aside and a new one with the same name holds the new file.
         fs::rename(folder, dir_ / "old");
         WriteBytes(path_, bytes);
       }},
      {"a folder above replaced",
       [&](const std::string& bytes) {
         // Every folder from dir_ down is moved away and rebuilt, so a watch on the old folders
         // sees nothing at the path.
         fs::rename(dir_, moved);
         WriteBytes(path_, bytes);
       }},
      {"turned into a link", [&](const std::string& bytes) {
         WriteBytes(dir_ / "elsewhere" / "registry.reg", bytes);
         fs::remove(path_);
         fs::create_symlink(dir_ / "elsewhere" / "registry.reg", path_);
       }}};
  auto reader = MakeFileRegistryStore(path_);
  int round = 0;
  for (const Change& change : changes) {
    // Each round starts from nothing, so leftovers of the last change (a moved folder, a link)
    // cannot hide a missed update.
    fs::remove_all(dir_);
    fs::remove_all(moved);
    // "old0" and "new0" have equal length, so the file's size stays the same across the change and
    // cannot alone reveal it.
    WriteBytes(path_, bytesWith("old" + std::to_string(round)));
    // This read comes first so the reader holds state for the old file before the change.
    EXPECT_EQ(ReadText(*reader, "v"), "old" + std::to_string(round)) << change.what;
    change.apply(bytesWith("new" + std::to_string(round)));
    EXPECT_EQ(ReadText(*reader, "v"), "new" + std::to_string(round)) << change.what;
    fs::remove(path_);
    // Removing the file after the change must also show, not leave the last content in place.
    EXPECT_EQ(ReadText(*reader, "v"), "<none>") << change.what << ", then removed";
    ++round;
  }
  // A link's target lives in another folder, changed where no watch looks.
  WriteBytes(dir_ / "elsewhere" / "registry.reg", bytesWith("linked"));
  fs::create_symlink(dir_ / "elsewhere" / "registry.reg", path_);
  EXPECT_EQ(ReadText(*reader, "v"), "linked");
  // Only the target changes here; path_ and its folder stay untouched.
  WriteBytes(dir_ / "elsewhere" / "registry.reg", bytesWith("target"));
  EXPECT_EQ(ReadText(*reader, "v"), "target");
  fs::remove_all(moved);
}

TEST_F(RegFileStoreTest, CrashBeforeTheRenameLeavesThePreviousFile) {
  auto store = MakeFileRegistryStore(path_);
  store->OpenKey(RootHive::LocalMachine, kKey, true)->WriteString("v", "kept");
  const std::string before = ReadBytes(path_);

  // A writer that died after writing its temporary file.
  WriteSyncedTemporary(path_, "half a fi");
  EXPECT_EQ(ReadBytes(path_), before);
  EXPECT_EQ(ReadText(*MakeFileRegistryStore(path_), "v"), "kept");

  // The same store writes again after the leftover; a fresh store then sees the old and the new
  // value, and no file named path plus .tmp remains.
  store->OpenKey(RootHive::LocalMachine, kKey, true)->WriteString("w", "new");
  auto fresh = MakeFileRegistryStore(path_);
  EXPECT_EQ(ReadText(*fresh, "v"), "kept");
  EXPECT_EQ(ReadText(*fresh, "w"), "new");
  EXPECT_FALSE(fs::exists(path_.string() + ".tmp"));
}

TEST_F(RegFileStoreTest, EightProcessesWritingAtOnceLoseNothing) {
  constexpr int kWriters = 8;
  constexpr int kValuesEach = 25;
  // Each name is unique per writer and index, e.g. writer 3, index 7 gives "w3v7" with value 3007.
  const auto valueName = [](int writer, int i) {
    return "w" + std::to_string(writer) + "v" + std::to_string(i);
  };
  std::vector<pid_t> children;
  for (int writer = 0; writer < kWriters; ++writer) {
    // Each child writes through its own store and ends with _exit, which skips destructors and
    // exit handlers copied from the parent.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      auto store = MakeFileRegistryStore(path_);
      for (int i = 0; i < kValuesEach; ++i) {
        // The key is opened anew for each write, so each write has to take in the others' writes
        // first; a lost update would drop a value checked below.
        store->OpenKey(RootHive::LocalMachine, kKey, true)
            ->WriteDword(valueName(writer, i), static_cast<std::uint32_t>(writer * 1000 + i));
      }
      _exit(0);
    }
    children.push_back(child);
  }
  for (pid_t child : children) {
    int status = 0;
    waitpid(child, &status, 0);
    // A child that crashed or exited nonzero fails here before the values are checked.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  auto key = MakeFileRegistryStore(path_)->OpenKey(RootHive::LocalMachine, kKey, false);
  ASSERT_TRUE(key);
  for (int writer = 0; writer < kWriters; ++writer) {
    for (int i = 0; i < kValuesEach; ++i) {
      // All 8 × 25 = 200 values must be present with DWORD type and their own value.
      ASSERT_EQ(key->ValueType(valueName(writer, i)), reg::kDword) << valueName(writer, i);
      EXPECT_EQ(key->ReadDword(valueName(writer, i)),
                static_cast<std::uint32_t>(writer * 1000 + i));
    }
  }
}

// A writer killed at any moment leaves a store that reads completely: the
// values written before, and each later one whole or not at all.
TEST_F(RegFileStoreTest, AWriterKilledMidWriteLeavesAReadableStore) {
  constexpr int kKills = 12;
  auto store = MakeFileRegistryStore(path_);
  store->OpenKey(RootHive::LocalMachine, kKey, true)->WriteString("kept", "before");
  // A fixed seed repeats the same twelve kill delays on every run.
  std::srand(7);
  for (int kill = 0; kill < kKills; ++kill) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      auto writer = MakeFileRegistryStore(path_);
      // The child writes until killed and never returns, so it needs no _exit.
      for (std::uint32_t i = 0;; ++i) {
        writer->OpenKey(RootHive::LocalMachine, kKey, true)->WriteDword("count", i);
      }
    }
    // Kills fall at a random point within the first 20 ms of the child's writing loop.
    usleep(static_cast<useconds_t>(std::rand() % 20000));
    ::kill(child, SIGKILL);
    waitpid(child, nullptr, 0);

    auto reader = MakeFileRegistryStore(path_);
    EXPECT_EQ(ReadText(*reader, "kept"), "before") << "after kill " << kill;
    // The next writer is not stopped by what the killed one left behind.
    reader->OpenKey(RootHive::LocalMachine, kKey, true)->WriteString("last", std::to_string(kill));
    EXPECT_EQ(ReadText(*MakeFileRegistryStore(path_), "last"), std::to_string(kill));
  }
}

TEST_F(RegFileStoreTest, ACorruptFileIsReadAsFarAsPossibleAndNeverWritten) {
  const std::string corrupt =
      "REGEDIT4\r\n\r\n"
      "[HKEY_LOCAL_MACHINE\\Software\\tarnBrooklet\\tB-rename]\r\n"
      "\"removeWordlist\"=\"!!S,!S\"\r\n"
      "\"addspace\"=dword:1x\r\n";
  WriteBytes(path_, corrupt);
  auto store = MakeFileRegistryStore(path_);
  // Lines before the bad one are still read.
  EXPECT_EQ(ReadText(*store, "removeWordlist"), "!!S,!S");

  // Opening with create set succeeds because the key already exists in the file.
  auto key = store->OpenKey(RootHive::LocalMachine, kKey, true);
  ASSERT_TRUE(key);
  try {
    key->WriteDword("addspace", 1);
    FAIL() << "a write to a corrupt file succeeded";
  } catch (const ERegistryException& error) {
    const std::string message = error.what();
    EXPECT_NE(message.find("Failed to set data for 'addspace'"), std::string::npos) << message;
    // The error names the value, the file and the bad line.
    EXPECT_NE(message.find(path_.string() + ", line 5"), std::string::npos) << message;
  }
  // Creating a key and deleting a tree are refused too, and the bytes after all three attempts are
  // exactly the ones written.
  EXPECT_THROW(store->OpenKey(RootHive::LocalMachine, "Software\\new", true), ERegistryException);
  EXPECT_THROW(store->DeleteKeyTree(RootHive::LocalMachine, kKey), ERegistryException);
  EXPECT_EQ(ReadBytes(path_), corrupt);
}

// The settings as the program writes them: the key may not exist yet.
TEST_F(RegFileStoreTest, ARefusedSettingsWriteSaysSoWhetherOrNotTheKeyExists) {
  for (const std::string keyLine :
       {"[HKEY_LOCAL_MACHINE\\Software\\tarnBrooklet\\tB-rename]\r\n", "[HKEY_USERS\\x]\r\n"}) {
    const std::string corrupt = "REGEDIT4\r\n\r\n" + keyLine + "\"addspace\"=dword:1x\r\n";
    WriteBytes(path_, corrupt);
    auto store = MakeFileRegistryStore(path_);
    TRegistryEnhanced registry(*store);
    registry.SetRootKey(TRootKey::hkLocalMachine);
    registry.SetKey(kSettingsKey);
    try {
      registry.WriteValue("moveThe", Variant::Boolean(true));
      ADD_FAILURE() << "a write to a corrupt file succeeded: " << keyLine;
    } catch (const ERegistryException& error) {
      // rfind from position 0 returning 0 checks that the message starts with this prefix.
      EXPECT_EQ(std::string(error.what())
                    .rfind("Failed to set data for 'moveThe': " + path_.string() + ", line 4: ", 0),
                0u)
          << error.what();
    }
    EXPECT_EQ(ReadBytes(path_), corrupt);
  }
}

// Only a hand-edited file holds a DWORD of other than four bytes.
TEST_F(RegFileStoreTest, AMalformedDwordReadsAsAMissingFlag) {
  // addspace holds two bytes where a DWORD takes four; moveThe is well formed.
  WriteBytes(path_,
             "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\tarnBrooklet\\tB-rename]\r\n"
             "\"addspace\"=hex(4):01,00\r\n\"moveThe\"=dword:00000001\r\n");
  auto store = MakeFileRegistryStore(path_);
  TRegistryEnhanced registry(*store);
  registry.SetRootKey(TRootKey::hkLocalMachine);
  registry.SetKey(kSettingsKey);
  // Seeded with a string, so an untouched value would show as String rather than Unassigned.
  Variant value = Variant::String("earlier");
  registry.ReadValue("addspace", value);
  EXPECT_EQ(value.Kind(), VariantKind::Unassigned);
  RunOptions options;
  LoadRunOptions(registry, options);
  // The malformed flag reads as unset while the next value still loads.
  EXPECT_FALSE(options.addspace);
  EXPECT_TRUE(options.moveThe);
}

// Something that is no regular file in the store's place must neither hang
// the program (a FIFO) nor fill its memory (a link to an endless device).
TEST_F(RegFileStoreTest, AStoreThatIsNoRegularFileReadsAsEmptyAndSaysWhy) {
  // A FIFO whose open or read could wait for a writer, a link to an endless device, and a regular
  // file of 17 MB, past the 16 MB the store reads.
  const std::function<void()> replacements[] = {
      [this] { ASSERT_EQ(mkfifo(path_.c_str(), 0600), 0); },
      [this] { fs::create_symlink("/dev/zero", path_); },
      [this] {
        WriteBytes(path_, "Windows Registry Editor Version 5.00\r\n");
        fs::resize_file(path_, 17 * 1024 * 1024);
      },
  };
  const char* reasons[] = {"it is not a regular file", "it is not a regular file",
                           "it is larger than 16 MB"};
  for (int i = 0; i < 3; ++i) {
    // A fresh empty tb-rename folder each round, so the last replacement is gone before the next
    // is planted.
    fs::remove_all(path_.parent_path());
    fs::create_directories(path_.parent_path());
    replacements[i]();
    auto store = MakeFileRegistryStore(path_);
    EXPECT_EQ(ReadText(*store, "removeWordlist"), "<none>") << reasons[i];
    const auto problem = store->Problem();
    // Besides reading as empty, the store reports why through Problem(), with kind Unreadable and
    // a message naming the path and the reason.
    ASSERT_TRUE(problem) << reasons[i];
    EXPECT_EQ(problem->kind, RegistryStoreProblem::Kind::Unreadable);
    EXPECT_EQ(problem->message, "cannot read " + path_.string() + ": " + reasons[i]);
  }
}

// Held as UTF-8, the store may be written back as UTF-16 of twice the size.
TEST_F(RegFileStoreTest, AWriteNeverLeavesAStoreTooLargeToReadBack) {
  // The 9 MiB value fits under the 16 MB read limit as stored, but would pass it if written back
  // at two bytes per character.
  const std::string large =
      "\xEF\xBB\xBFWindows Registry Editor Version 5.00\r\n\r\n"
      "[HKEY_LOCAL_MACHINE\\Software\\tarnBrooklet\\tB-rename]\r\n"
      "\"removeWordlist\"=\"" +
      std::string(9 * 1024 * 1024, 'a') + "\"\r\n";
  WriteBytes(path_, large);
  auto store = MakeFileRegistryStore(path_);
  // The file loads with no problem, so the later refusal comes from the write alone.
  ASSERT_FALSE(store->Problem());
  const auto key = store->OpenKey(RootHive::LocalMachine, kSettingsKey, false);
  ASSERT_TRUE(key);
  try {
    key->WriteDword("UndoJournal", 1);
    ADD_FAILURE() << "the store was written";
  } catch (const ERegistryException& error) {
    EXPECT_TRUE(std::string(error.what())
                    .ends_with("cannot write " + path_.string() +
                               ": the settings would take more than the 16 MB that can be read "
                               "back, so the file is left unchanged"))
        << error.what();
  }
  // The refused write leaves the bytes as they were, and a fresh store still reads them without a
  // problem.
  EXPECT_EQ(ReadBytes(path_), large);
  EXPECT_FALSE(MakeFileRegistryStore(path_)->Problem());
}

// Answers Yes and keeps what it was told.
class AnsweringYes : public UserDialogs {
 public:
  // Every message, information and warning goes into messages, in order, so a test can compare all
  // of them at once.
  void ShowMessage(const std::string& text) override { messages.push_back(text); }
  void ShowInformation(const std::string& text) override { messages.push_back(text); }
  void ShowWarning(const std::string& text) override { messages.push_back(text); }
  bool Confirm(const std::string&) override { return true; }
  bool ConfirmNoByDefault(const std::string&) override { return true; }
  std::vector<std::string> messages;
};

TEST_F(RegFileStoreTest, DefaultsThatCannotBeStoredAreNotReportedAsAdded) {
  // A regular file named "file" sits where a folder of this path is needed, so the store's folder
  // cannot be made.
  const fs::path underAFile = dir_ / "file" / "tb-rename" / "registry.reg";
  WriteBytes(dir_ / "file", "");
  fs::create_directories(path_);  // the store's name taken by a folder
  const struct {
    fs::path store;
    std::string reason;
  } cases[] = {
      {underAFile, "cannot create the folder of " + underAFile.string() + ": Not a directory"},
      {path_, "cannot read " + path_.string() + ": it is not a regular file"},
  };
  for (const auto& [store, reason] : cases) {
    auto registryStore = MakeFileRegistryStore(store);
    TRegistryEnhanced registry(*registryStore);
    registry.SetRootKey(TRootKey::hkLocalMachine);
    AnsweringYes dialogs;
    testing::FakeShellIntegration shell;
    OfferDefaults(registry, shell, dialogs);
    // Each case must produce exactly one message, kDefaultsNotStored followed by the store's
    // reason, and no report of defaults added.
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{kDefaultsNotStored + reason});
  }
}

TEST(RegFilePath, FollowsXdgConfigHome) {
  const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
  // Both variables are saved first and put back after the loop, so the process's environment ends
  // as it began for later tests.
  const char* saved = std::getenv("XDG_CONFIG_HOME");
  const std::string saved_value = saved ? saved : "";
  setenv("HOME", "/home/u", 1);
  // An absolute XDG_CONFIG_HOME is used as the base; unset, empty or relative falls back to
  // $HOME/.config.
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"/cfg", "/cfg/tb-rename/registry.reg"},
      {nullptr, "/home/u/.config/tb-rename/registry.reg"},
      {"", "/home/u/.config/tb-rename/registry.reg"},
      {"relative", "/home/u/.config/tb-rename/registry.reg"},
  };
  for (const auto& [config, expected] : cases) {
    if (config) {
      setenv("XDG_CONFIG_HOME", config, 1);
    } else {
      unsetenv("XDG_CONFIG_HOME");
    }
    EXPECT_EQ(DefaultRegistryFilePath(), expected) << (config ? config : "(unset)");
  }
  setenv("HOME", home.c_str(), 1);
  if (saved) {
    setenv("XDG_CONFIG_HOME", saved_value.c_str(), 1);
  } else {
    unsetenv("XDG_CONFIG_HOME");
  }
}

}  // namespace
}  // namespace tb::posix
