/*
 * Tests TMatch, which reports whether a pattern occurs anywhere in a source text or in any line of
 * a list of files. In a pattern, "?" stands for exactly one character and "*" for any run. Letters
 * fold case unless case sensitivity is set. The text source and the file list are kept separately,
 * and SetSourceIsFile chooses which one SetSource and Matches use.
 */
#include "components/match.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "core/io_error.h"
#include "platform/platform.h"

namespace tb {
namespace {

TEST(TMatchTest, TextContainsARunMatchingThePattern) {
  // Plain backtracking would try every split of this text among the stars.
  const std::string manyAs(4000, 'a');
  // Each case builds a fresh TMatch, so no setting carries over from an earlier case.
  const struct {
    std::string pattern;
    std::string text;
    bool case_sensitive;
    bool matches;
  } cases[] = {
      {"abc", "xxabcxx", false, true},
      {"abc", "abc", false, true},
      {"abc", "ab", false, false},
      {"", "anything", false, true},
      {"", "", false, true},
      {"a?c", "xabcx", false, true},
      {"a?c", "xacx", false, false},
      {"abc?", "zabc", false, false},
      {"a*c", "xxabbbcxx", false, true},
      {"a*c", "ac", false, true},
      {"ABC", "xabcx", false, true},
      {"ABC", "xabcx", true, false},
      {"\xC5", "\xE5", false, false},  // only a to z are folded
      {"a?", "x?", false, false},
      {"x?", "a?x?", true, true},
      {"a*b*c", "a-c-b", false, false},
      {"a*a*a*a*a*a*a*b", manyAs, false, false},
      {"a*a*a*a*a*a*a*b", manyAs + "b" + manyAs, false, true},
      {"a*?", "xa", false, false},   // "?" never matches the end
      {"b*b", "abab", false, true},  // shortest "*" first, then wider
  };
  // The file system is passed to TMatch but is not read while matching text.
  auto file_system = MakePlatformFileSystem();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pattern + " in " + c.text.substr(0, 40));
    // The setters are called in this order for every case: case sensitivity, then pattern, then
    // source.
    TMatch match(*file_system);
    match.SetCaseSensitive(c.case_sensitive);
    match.SetPattern(c.pattern);
    match.SetSource(c.text);
    EXPECT_EQ(match.Matches(), c.matches);
  }
}

// With no pattern set, Pattern() is empty and Matches() returns true for any text.
TEST(TMatchTest, PatternNeverWrittenMatchesEverything) {
  auto file_system = MakePlatformFileSystem();
  TMatch match(*file_system);
  match.SetSource("text");
  EXPECT_EQ(match.Pattern(), "");
  EXPECT_TRUE(match.Matches());
  match.SetPattern("a*b");
  EXPECT_EQ(match.Pattern(), "a*b");
}

TEST(TMatchTest, SourceReachesTheStoreOfTheCurrentMode) {
  auto file_system = MakePlatformFileSystem();
  TMatch match(*file_system);
  // Text stored in text mode must survive the switch to file mode and back.
  match.SetSource("plain text");
  match.SetSourceIsFile(true);
  // In file mode, empty entries are dropped and the list is joined again with single semicolons.
  match.SetSource("one.txt;;two.txt;");
  EXPECT_EQ(match.Source(), "one.txt;two.txt");
  EXPECT_EQ(match.SourceFiles(), (std::vector<std::string>{"one.txt", "two.txt"}));
  match.SetSourceIsFile(false);
  EXPECT_EQ(match.Source(), "plain text");
}

class TMatchFileTest : public ::testing::Test {
 protected:
  // The folder name combines the test's name with a random number. Any folder left under that name
  // is removed before it is made again.
  void SetUp() override {
    // Unique per run: several build trees may run the tests at once.
    dir_ = std::filesystem::temp_directory_path() /
           ("tb_match_" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
            std::to_string(std::random_device{}()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string Write(const std::string& name, const std::string& content) {
    // Binary mode keeps CR, LF and Ctrl-Z bytes exactly as given, which the line-splitting cases
    // depend on.
    std::ofstream(dir_ / name, std::ios::binary) << content;
    return (dir_ / name).string();
  }

  std::unique_ptr<FileSystem> file_system_ = MakePlatformFileSystem();
  std::filesystem::path dir_;
};

TEST_F(TMatchFileTest, AnyLineOfAnyFileMayMatchAndOnlyItsFirst255CharactersCount) {
  // The line is 256 characters long. The "needle" occupies characters 251 to 256, so with only the
  // first 255 counted its final 'e' is cut off.
  const std::string long_line = std::string(250, '-') + "needle";
  const struct {
    const char* what;
    std::string one;
    std::string two;
    bool matches;
  } cases[] = {
      {"second line of the second file", "nothing\r\n", "x\ry NEEDLE z\r", true},
      {"line feeds do not end lines", std::string(250, '-') + "\n" + "needle", "", false},
      {"carriage return ends a line", std::string(250, '-') + "\r" + "needle", "", true},
      {"the rest of a long line is skipped", long_line, "", false},
      {"Ctrl-Z ends the file", "\x1Aneedle", "", false},
      {"no line matches", "hay\rstack", "more hay", false},
  };
  // The file names are the same in every case, so each case overwrites the previous files.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TMatch match(*file_system_);
    match.SetSourceIsFile(true);
    match.SetPattern("n?edle");
    // The files are joined with ';' as SetSource expects in file mode. The second file is written
    // even when it is empty.
    match.SetSource(Write("one.txt", c.one) + ";" + Write("two.txt", c.two));
    EXPECT_EQ(match.Matches(), c.matches);
  }
}

TEST_F(TMatchFileTest, MissingFileFailsEvenAfterAnEarlierFileMatched) {
  TMatch match(*file_system_);
  match.SetSourceIsFile(true);
  match.SetPattern("needle");
  // The first file matches, yet the missing second file must still raise an IoError.
  match.SetSource(Write("one.txt", "needle") + ";" + (dir_ / "missing.txt").string());
  EXPECT_THROW(match.Matches(), IoError);
}

TEST_F(TMatchFileTest, EmptyFileListMatchesNothing) {
  TMatch match(*file_system_);
  match.SetSourceIsFile(true);
  // Even an empty pattern matches nothing when there is no file to read, unlike an empty text
  // source, which the empty pattern does match.
  match.SetPattern("");
  EXPECT_FALSE(match.Matches());
}

}  // namespace
}  // namespace tb
