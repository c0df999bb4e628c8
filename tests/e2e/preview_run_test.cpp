// tb-rename --preview run as a user runs it: the plan on standard output,
// the folder and the settings file left byte for byte as they were.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "child_process.h"
#include "python_judge.h"
#include "scratch_folder.h"

namespace tb {
namespace {

namespace fs = std::filesystem;

std::map<std::string, std::string> Contents(const fs::path& root) {
  std::map<std::string, std::string> tree;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    std::stringstream bytes;
    if (entry.is_regular_file()) bytes << std::ifstream(entry.path(), std::ios::binary).rdbuf();
    tree[entry.path().lexically_relative(root).string()] = bytes.str();
  }
  return tree;
}

class PreviewRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_.WriteNative("music/the_cure-a_forest.mp3", "\xFF\xF3\x80" + std::string(300, 'a'));
    folder_.WriteNative("music/SONG.MP3", "ID3\x03" + std::string(300, 'b'));
    folder_.WriteNative("music/notes.txt", "not music");
  }

  testing::ChildOutcome Preview(const std::vector<std::string>& arguments) {
    return testing::RunChild(TB_RENAME_EXE, arguments, folder_.Root(),
                             {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"},
                             {{"XDG_CONFIG_HOME", (folder_.Native() / "config").string()}}, 60);
  }

  testing::ScratchFolder folder_;
};

TEST_F(PreviewRunTest, PrintsThePlanAndChangesNothing) {
  folder_.WriteNative("config/tb-rename/registry.reg",
                      "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\tarnBrooklet\\tB-rename]\r\n"
                      "\"BatchID3Tag\"=dword:00000001\r\n\"lessThan128\"=dword:00000001\r\n"
                      "\"moveToArtistDir\"=dword:00000001\r\n");
  const auto before = Contents(folder_.Native());
  const std::string music = (folder_.Native() / "music").string();

  const auto text = Preview({"--preview", "music/SONG.MP3"});
  ASSERT_TRUE(text.endedByItself);
  EXPECT_EQ(text.exitCode, 0) << text.err;
  // The artist pass searches the music folder only: the low-bitrate file has left it.
  EXPECT_EQ(text.out, "Preview of the batch in " + music + " (nothing is changed)\n\n" + music +
                          "/\n"
                          "  SONG.MP3               -> Song.mp3  (tag added)\n"
                          "  the_cure-a_forest.mp3  -> lowbitrate/64kbps,stereo/"
                          "The Cure-A Forest.mp3  (tag added)\n\n"
                          "New folders\n  " +
                          music + "/lowbitrate\n  " + music +
                          "/lowbitrate/64kbps,stereo\n\n2 files would change.\n");

  const auto json = Preview({"--preview", "music", "--json"});
  EXPECT_EQ(json.exitCode, 0) << json.err;
  EXPECT_NE(json.out.find("{\"kind\":\"file\",\"from\":\"" + music + "/SONG.MP3\",\"to\":\"" +
                          music + "/Song.mp3\",\"contents\":\"tag added\"}"),
            std::string::npos)
      << json.out;
  EXPECT_EQ(Contents(folder_.Native()), before);
}

// A name that grows past what the file system holds keeps its old one; the
// plan says so as the run's log does, instead of promising the rename.
TEST_F(PreviewRunTest, ANameTooLongForTheFileSystemIsKeptAndThePlanSaysWhy) {
  folder_.WriteNative("config/tb-rename/registry.reg",
                      "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\tarnBrooklet\\tB-rename]\r\n"
                      "\"addspace\"=dword:00000001\r\n");
  const std::string name = "ab_cd-" + std::string(245, 'x') + ".mp3";  // 255 bytes
  const fs::path file = folder_.WriteNative("long/" + name, "x");
  const std::string why =
      file.string() + " kept its name: the new name is longer than the file system allows";

  const auto plan = Preview({"--preview", "long"});
  EXPECT_EQ(plan.exitCode, 0) << plan.err;
  EXPECT_NE(plan.out.find(why), std::string::npos) << plan.out;
  EXPECT_NE(plan.out.find("\nNo file would change.\n"), std::string::npos) << plan.out;

  const auto run = Preview({file.string()});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("   " + why + "\n"), std::string::npos) << run.out;
  EXPECT_TRUE(fs::exists(file));
}

std::string Hex(const std::string& bytes) {
  std::string hex;
  for (const char c : bytes) {
    char digits[3];
    std::snprintf(digits, sizeof digits, "%02x", static_cast<unsigned char>(c));
    hex += digits;
  }
  return hex;
}

// What python3's own JSON parser reads from text: each value of fields, one
// line each, as the hex of its UTF-8 bytes; a field starting with "raw_" as
// the hex of the bytes it stands for, one per character. "!" when the text
// is no valid UTF-8 JSON.
std::string ParsedByPython(const fs::path& file, const std::string& text) {
  return testing::PythonReads(
      file, text,
      "import json,sys\n"
      "try: p = json.loads(open(sys.argv[1], \"rb\").read().decode(\"utf-8\"))\n"
      "except Exception: print(\"!\"); sys.exit()\n"
      "for c in [p] + p[\"changes\"]:\n"
      "  for k in sorted(c):\n"
      "    if k.startswith(\"raw_\"): print(k, c[k].encode(\"latin-1\").hex())\n"
      "    elif isinstance(c[k], str): print(k, c[k].encode(\"utf-8\").hex())\n"
      "for m in p[\"messages\"]: print(\"message\", m.encode(\"utf-8\").hex())\n");
}

// A folder whose name is not UTF-8 still gives valid UTF-8 JSON: each such
// byte as the text "\xHH", and the exact bytes once more in "raw_" fields.
TEST_F(PreviewRunTest, JsonIsValidUtf8ForAFolderNameOutsideUtf8) {
  if (std::system("/usr/bin/python3 -c '' 2>/dev/null") != 0) GTEST_SKIP() << "needs python3";
  const std::string bad = (folder_.Native() /
                           "bad\xFF"
                           "dir")
                              .string();
  folder_.WriteNative(
      "bad\xFF"
      "dir/SONG.MP3",
      "ID3\x03" + std::string(300, 'b'));
  const auto json = Preview({"--preview", "--json", bad});
  ASSERT_EQ(json.exitCode, 0) << json.err;

  const std::string shown = folder_.Root() + "/bad\\xFFdir";
  EXPECT_EQ(ParsedByPython(folder_.Native() / "plan.json", json.out),
            "folder " + Hex(shown) + "\nraw_folder " + Hex(bad) + "\nsettings " + Hex("none") +
                "\ncontents " + Hex("") + "\nfrom " + Hex(shown + "/SONG.MP3") + "\nkind " +
                Hex("file") + "\nraw_from " + Hex(bad + "/SONG.MP3") + "\nraw_to " +
                Hex(bad + "/Song.mp3") + "\nto " + Hex(shown + "/Song.mp3") + "\n");
}

const char kRecurseSettings[] =
    "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\tarnBrooklet\\tB-rename]\r\n"
    "\"recurseSub\"=dword:00000001\r\n";

// Files a change of case cut short left under step names: the plan shows
// them put back and the preview leaves them; the run puts them back.
TEST_F(PreviewRunTest, LeftoverStepNamesAreShownByThePlanAndPutBackByTheRun) {
  folder_.WriteNative("config/tb-rename/registry.reg", kRecurseSettings);
  folder_.WriteNative("left/Song.mp3.tb-rename-tmp-4242", "S");
  folder_.WriteNative("left/notes.txt.tb-rename-tmp-99", "N");
  folder_.WriteNative("left/sub/Deep.mp3.tb-rename-tmp-17", "D");
  const std::string left = (folder_.Native() / "left").string();
  const auto before = Contents(folder_.Native());

  const auto text = Preview({"--preview", "left"});
  EXPECT_EQ(text.exitCode, 0) << text.err;
  EXPECT_EQ(text.out, "Preview of the batch in " + left + " (nothing is changed)\n\n" +
                          "Put back under the names they had before a batch was cut short\n"
                          "  put back " +
                          left + "/Song.mp3.tb-rename-tmp-4242  -> Song.mp3\n  put back " + left +
                          "/notes.txt.tb-rename-tmp-99  -> notes.txt\n  put back " + left +
                          "/sub/Deep.mp3.tb-rename-tmp-17  -> Deep.mp3\n\n3 files would change.\n");
  const auto json = Preview({"--preview", "--json", "left"});
  EXPECT_EQ(json.exitCode, 0) << json.err;
  EXPECT_NE(json.out.find("{\"kind\":\"put back\",\"from\":\"" + left +
                          "/sub/Deep.mp3.tb-rename-tmp-17\",\"to\":\"" + left + "/sub/Deep.mp3\"}"),
            std::string::npos)
      << json.out;
  EXPECT_EQ(Contents(folder_.Native()), before);

  const auto run = Preview({left});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(folder_.ReadNative("left/Song.mp3"), "S");
  EXPECT_EQ(folder_.ReadNative("left/notes.txt"), "N");
  EXPECT_EQ(folder_.ReadNative("left/sub/Deep.mp3"), "D");
  EXPECT_EQ(Contents(folder_.Native() / "left").size(), 4u);
}

// Files the masks find but whose names Windows-1252 cannot spell are left
// alone, and the plan (text and JSON) and the run's log name each of them.
TEST_F(PreviewRunTest, NamesOutsideWindows1252AreNamedByThePlanAndTheRun) {
  if (std::system("/usr/bin/python3 -c '' 2>/dev/null") != 0) GTEST_SKIP() << "needs python3";
  folder_.WriteNative("config/tb-rename/registry.reg", kRecurseSettings);
  const std::vector<std::string> names = {
      "odd/\xD0\x94\xD0\xB8\xD1\x81\xD0\xBA\xD0\xBE\xD1\x82\xD0\xB5\xD0\xBA\xD0\xB0_"
      "\xD0\x90\xD0\xB2\xD0\xB0\xD1\x80\xD0\xB8\xD1\x8F.mp3",  // Дискотека_Авария.mp3
      "odd/sub/\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87-\xC5\x82\xC4\x85ka.mp3"};  // żółć-łąka.mp3
  for (const std::string& name : names) folder_.WriteNative(name, "x");
  folder_.WriteNative("odd/\xD0\xB6.txt", "not found by the mask");
  const std::string reason = " left alone: its name has characters outside Windows-1252";
  const auto before = Contents(folder_.Native());

  const auto text = Preview({"--preview", "odd"});
  EXPECT_EQ(text.exitCode, 0) << text.err;
  const auto json = Preview({"--preview", "--json", "odd"});
  EXPECT_EQ(json.exitCode, 0) << json.err;
  EXPECT_EQ(Contents(folder_.Native()), before);
  const std::string parsed = ParsedByPython(folder_.Native() / "plan.json", json.out);
  const auto run = Preview({(folder_.Native() / "odd").string()});
  EXPECT_EQ(run.exitCode, 0) << run.err;

  for (const std::string& name : names) {
    const std::string line = (folder_.Native() / name).string() + reason;
    EXPECT_NE(text.out.find("Message: " + line + "\n"), std::string::npos) << text.out;
    EXPECT_NE(parsed.find("message " + Hex(line) + "\n"), std::string::npos) << parsed;
    EXPECT_NE(run.out.find("   " + line + "\n"), std::string::npos) << run.out;
    EXPECT_TRUE(fs::exists(folder_.Native() / name));
  }
  EXPECT_EQ(text.out.find(".txt" + reason), std::string::npos) << text.out;
  EXPECT_EQ(run.out.find(".txt" + reason), std::string::npos) << run.out;
}

TEST_F(PreviewRunTest, WithoutSettingsSaysSoAndWritesNone) {
  const auto outcome = Preview({"--preview", "--json", "music"});
  EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
  EXPECT_NE(outcome.out.find("\"settings\":\"none\""), std::string::npos) << outcome.out;
  EXPECT_FALSE(fs::exists(folder_.Native() / "config"));
}

TEST_F(PreviewRunTest, WrongCommandLinesAreRefused) {
  for (const auto& arguments : std::vector<std::vector<std::string>>{
           {"--preview"}, {"--preview", "a", "b"}, {"--preview", "missing.mp3"}}) {
    const auto outcome = Preview(arguments);
    EXPECT_EQ(outcome.exitCode, 2) << arguments.size();
    EXPECT_TRUE(outcome.out.empty());
    EXPECT_FALSE(outcome.err.empty());
  }
}

}  // namespace
}  // namespace tb
