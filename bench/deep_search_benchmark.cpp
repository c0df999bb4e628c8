// The finder's search of one chain of nested folders on the Linux file
// layer, by depth: the cost per folder should not grow with the depth.
//   deep_search_bench [DEPTH...]   (default 2000 4000 10000)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_scratch.h"
#include "components/file_find.h"
#include "platform/posix/posix_file_system.h"

namespace fs = std::filesystem;

namespace {

// A chain of "d" folders with one file at every level, built through
// handles because no path reaches past PATH_MAX.
bool MakeChain(const fs::path& root, int depth) {
  int at = ::open(root.c_str(), O_RDONLY | O_DIRECTORY);
  for (int level = 0; level < depth && at >= 0; ++level) {
    ::close(::openat(at, "a_b.mp3", O_WRONLY | O_CREAT, 0644));
    ::mkdirat(at, "d", 0755);
    const int next = ::openat(at, "d", O_RDONLY | O_DIRECTORY);
    ::close(at);
    at = next;
  }
  if (at < 0) return false;
  ::close(at);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> depths;
  for (int i = 1; i < argc; ++i) depths.push_back(std::atoi(argv[i]));
  if (depths.empty()) depths = {2000, 4000, 10000};
  const fs::path root = tb::bench::ScratchBase() / ("tb_deep_search_" + std::to_string(::getpid()));
  for (const int depth : depths) {
    fs::create_directories(root);
    if (!MakeChain(root, depth)) {
      std::fprintf(stderr, "cannot build a chain of depth %d\n", depth);
      return 1;
    }
    tb::posix::PosixFileSystem file_system;
    tb::TFileFind finder(file_system);
    finder.SetStartDir(root.string());
    finder.SetFilePattern("*.mp?");
    finder.SetRecursive(true);
    const auto start = std::chrono::steady_clock::now();
    finder.Execute();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("depth %6d: %zu files found in %.3f s (%.2f us per folder)\n", depth,
                finder.FilesFound().size(), seconds, seconds * 1e6 / depth);
    fs::current_path("/");
    if (std::system(("rm -rf '" + root.string() + "'").c_str()) != 0) return 1;
  }
  return 0;
}
