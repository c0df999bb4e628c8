// The manual page as the distribution's tools read it: man-db's formatter
// with warnings on (as lintian runs it), lexgrog for the whatis line, and
// the rendered text for its sections and options.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "child_process.h"

namespace tb {
namespace {

const std::string kPage = TB_MANUAL_PAGE;

testing::ChildOutcome Man(const std::vector<std::string>& arguments) {
  return testing::RunChild("/usr/bin/man", arguments, "/", {"MANROFFSEQ", "MAN_KEEP_FORMATTING"},
                           {{"LC_ALL", "C.UTF-8"}, {"MANWIDTH", "80"}}, 60);
}

// The page as a reader sees it, with the typographic dashes of some
// formatters made plain.
std::string Rendered() {
  std::string text = Man({"-l", kPage}).out;
  for (const std::string& dash : {std::string("\u2010"), std::string("\u2212")}) {
    for (std::size_t at = text.find(dash); at != std::string::npos; at = text.find(dash, at)) {
      text.replace(at, dash.size(), "-");
    }
  }
  return text;
}

TEST(ManualPageTest, FormatsWithoutWarningsAndNamesItself) {
  const auto formatted = Man({"--warnings", "-E", "UTF-8", "-l", "-Tutf8", "-Z", kPage});
  ASSERT_TRUE(formatted.endedByItself);
  EXPECT_EQ(formatted.exitCode, 0);
  EXPECT_EQ(formatted.err, "");

  const auto whatis = testing::RunChild("/usr/bin/lexgrog", {kPage}, "/", {}, {}, 60);
  EXPECT_EQ(whatis.exitCode, 0) << whatis.err;
  EXPECT_EQ(whatis.out, kPage + ": \"tb-rename - tidy the file names of MP3 files in batch\"\n");
}

// The sections a reader looks for, in the usual order, and every option
// --help lists described under OPTIONS.
TEST(ManualPageTest, HasTheSectionsOfAManualPageAndEveryOption) {
  const std::string text = Rendered();
  std::size_t from = 0;
  for (const char* section : {"NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "EXIT STATUS",
                              "ENVIRONMENT", "FILES", "EXAMPLES", "SEE ALSO"}) {
    const std::size_t at = text.find("\n" + std::string(section) + "\n", from);
    EXPECT_NE(at, std::string::npos) << section << " after offset " << from << "\n" << text;
    if (at != std::string::npos) from = at;
  }
  const std::size_t options = text.find("\nOPTIONS\n");
  const std::size_t exitStatus = text.find("\nEXIT STATUS\n");
  ASSERT_LT(options, exitStatus);
  const std::string described = text.substr(options, exitStatus - options);

  std::ifstream usage(std::filesystem::path(TB_RESOURCES_DIR) / "usage.txt");
  std::string line;
  int listed = 0;
  const std::regex optionLine("^  (-[-a-z]*)(, (--[-a-z]+))?.*");
  while (std::getline(usage, line)) {
    std::smatch match;
    if (!std::regex_match(line, match, optionLine)) continue;
    for (const std::string& option : {match[1].str(), match[3].str()}) {
      if (option.empty()) continue;
      ++listed;
      EXPECT_TRUE(std::regex_search(described, std::regex("\n {7}(.*, )?" + option + "[ ,\n]")))
          << option << " is not described under OPTIONS";
    }
  }
  EXPECT_GE(listed, 9) << "the options of --help were not read";

  // The exit codes as a script relies on them.
  const std::string exitCodes = text.substr(exitStatus, text.find("\nENVIRONMENT\n") - exitStatus);
  for (const char* code : {"\n       0 ", "\n       1 ", "\n       2 "}) {
    EXPECT_NE(exitCodes.find(code), std::string::npos) << code;
  }
}

}  // namespace
}  // namespace tb
