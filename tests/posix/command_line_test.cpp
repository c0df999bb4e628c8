#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/path_escape.h"
#include "platform/platform.h"

namespace tb {
namespace {

std::string Escaped(const std::string& before, const std::vector<std::string>& units,
                    const std::string& after) {
  std::string text = before;
  for (const std::string& unit : units) text += kPathEscape + unit;
  return text + after;
}

// What the code page cannot spell arrives as path escapes, so the argument
// still names its file and folder.
TEST(CommandLineTest, ArgumentsArriveAsWindows1252WithEscapesForTheRest) {
  const struct {
    std::string given;
    std::string expected;
  } cases[] = {
      {"/music/x.mp3", "/music/x.mp3"},
      {"/music/Bj\xC3\xB6rk \xE2\x82\xAC.mp3", "/music/Bj\xF6rk \x80.mp3"},           // ö and €
      {"/\xE6\x97\xA5\xE6\x9C\xAC/x.mp3", Escaped("/", {"65E5", "672C"}, "/x.mp3")},  // no form
      {"/bad\xFF/x.mp3", Escaped("/bad", {"DCFF"}, "/x.mp3")},                        // not UTF-8
  };
  for (const auto& c : cases) {
    std::string program = "tb-rename";
    std::string argument = c.given;
    char* argv[] = {program.data(), argument.data(), nullptr};
    EXPECT_EQ(ProgramArguments(2, argv), std::vector<std::string>{c.expected}) << c.given;
  }
  std::string program = "tb-rename";
  char* alone[] = {program.data(), nullptr};
  EXPECT_TRUE(ProgramArguments(1, alone).empty());
}

}  // namespace
}  // namespace tb
