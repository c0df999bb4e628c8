#include "platform/posix/posix_terminal.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

namespace tb {
namespace {

// The console rewrites its progress line in place only where a terminal
// shows it: a pseudo-terminal is one; a pipe, a file and a device that is no
// terminal are not.
TEST(TerminalTest, StandardOutputIsATerminalOnlyWhenItIsOne) {
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  const int terminal = open(ptsname(master), O_RDWR | O_NOCTTY);
  ASSERT_GE(terminal, 0);
  int pipeEnds[2];
  ASSERT_EQ(pipe(pipeEnds), 0);
  char fileName[] = "/tmp/tb_terminal_test_XXXXXX";
  const int file = mkstemp(fileName);
  ASSERT_GE(file, 0);
  unlink(fileName);
  const int device = open("/dev/null", O_WRONLY);
  ASSERT_GE(device, 0);

  const struct {
    const char* what;
    int fd;
    bool terminal;
  } cases[] = {
      {"pseudo-terminal", terminal, true},
      {"pipe", pipeEnds[1], false},
      {"file", file, false},
      {"/dev/null", device, false},
  };
  std::fflush(stdout);
  const int saved = dup(STDOUT_FILENO);
  std::vector<bool> seen;
  for (const auto& c : cases) {
    dup2(c.fd, STDOUT_FILENO);
    seen.push_back(posix::StandardOutputIsTerminal());
  }
  dup2(saved, STDOUT_FILENO);
  for (const int fd : {saved, master, terminal, pipeEnds[0], pipeEnds[1], file, device}) close(fd);

  for (std::size_t i = 0; i < seen.size(); ++i) {
    EXPECT_EQ(seen[i], cases[i].terminal) << cases[i].what;
  }
}

}  // namespace
}  // namespace tb
