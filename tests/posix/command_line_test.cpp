#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/platform.h"

namespace tb {
namespace {

TEST(CommandLineTest, ArgumentsArriveAsWindows1252AndUnrepresentableOnesNameNothing) {
  const struct {
    std::string given;
    std::string expected;
  } cases[] = {
      {"/music/x.mp3", "/music/x.mp3"},
      {"/music/Bj\xC3\xB6rk \xE2\x82\xAC.mp3", "/music/Bj\xF6rk \x80.mp3"},  // ö and €
      {"/music/\xE6\x97\xA5\xE6\x9C\xAC.mp3", "/music/??.mp3"},              // no code page form
      {"/music/bad\xFF.mp3", "/music/bad?.mp3"},                             // not UTF-8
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
