// LowBitratePass over many files, none of them low bitrate (so the pass is
// its search and its probes), against the floor: a loop that opens each
// file, reads its first three bytes and closes it. Both are measured in the
// same run, several times; the medians are compared.
//   low_bitrate_bench [FILES] [RUNS]
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "batch/low_bitrate_pass.h"
#include "bench_batch.h"
#include "bench_scratch.h"
#include "bench_timing.h"
#include "components/file_find.h"
#include "components/registry_enhanced.h"
#include "platform/platform.h"
#include "registry/tree_registry_store.h"

namespace fs = std::filesystem;

namespace {

using tb::bench::Clock;
using tb::bench::Median;
using tb::bench::Seconds;

// Files that begin with a 128 kbit/s stereo frame header and carry a tag.
void MakeFolder(const fs::path& folder, int count) {
  fs::remove_all(folder);
  fs::create_directories(folder);
  const std::string body = "\xFF\xFB\x90" + std::string(4093, '\0') + "TAG" + std::string(125, ' ');
  for (int i = 0; i < count; ++i) {
    std::ofstream(folder / ("Artist " + std::to_string(i) + " - Title.mp3"), std::ios::binary)
        << body;
  }
}

double TimePass(const fs::path& folder) {
  std::unique_ptr<tb::FileSystem> files = tb::MakePlatformFileSystem();
  tb::TFileFind finder(*files);
  finder.SetFilePattern("*.mp?");
  finder.SetRecursive(false);
  finder.SetStartDir(folder.string());
  std::unique_ptr<tb::RegistryStore> store = tb::MakeMemoryRegistryStore();
  tb::TRegistryEnhanced registry(*store);
  tb::RunOptions options;
  options.lessThan128 = true;
  options.addBitrateInfo = true;
  options.bitDisplay = "[bitrate,stereo]";
  tb::bench::QuietBatch batch(finder, *files, options, registry);
  const Clock::time_point start = Clock::now();
  tb::LowBitratePass(batch.context);
  return Seconds(Clock::now() - start);
}

// The floor: the paths are listed beforehand and not timed.
double TimeFloor(const fs::path& folder) {
  std::vector<std::string> paths;
  for (const auto& entry : fs::directory_iterator(folder)) paths.push_back(entry.path().string());
  const Clock::time_point start = Clock::now();
  for (const std::string& path : paths) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    char header[3];
    if (fd < 0 || ::read(fd, header, sizeof header) != sizeof header) {
      std::cerr << "the floor cannot read " << path << "\n";
    }
    ::close(fd);
  }
  return Seconds(Clock::now() - start);
}

}  // namespace

int main(int argc, char* argv[]) {
  const int fileCount = argc > 1 ? std::atoi(argv[1]) : 10000;
  const int runs = argc > 2 ? std::atoi(argv[2]) : 9;
  const fs::path folder =
      tb::bench::ScratchBase() / ("tb_low_bitrate_bench_" + std::to_string(getpid()));
  MakeFolder(folder, fileCount);

  std::vector<double> passTimes;
  std::vector<double> floorTimes;
  for (int run = 0; run < runs; ++run) {
    // Alternating first place, so neither always meets a warm cache.
    if (run % 2 == 0) passTimes.push_back(TimePass(folder));
    floorTimes.push_back(TimeFloor(folder));
    if (run % 2 == 1) passTimes.push_back(TimePass(folder));
  }
  const auto left = std::distance(fs::directory_iterator(folder), fs::directory_iterator());
  fs::current_path("/");
  fs::remove_all(folder);
  // Every file is 128 kbit/s stereo: a file moved or marked means a wrong probe.
  if (left != fileCount) {
    std::cerr << "the pass set files apart that are not low bitrate\n";
    return 1;
  }

  const double pass = Median(passTimes);
  const double floor = Median(floorTimes);
  std::printf("files: %d in %s, runs: %d\n", fileCount, tb::bench::ScratchBase().c_str(), runs);
  std::printf("LowBitratePass: median %8.2f ms\n", pass * 1e3);
  std::printf("floor:          median %8.2f ms\n", floor * 1e3);
  std::printf("ratio LowBitratePass/floor: %.2f\n", pass / floor);
  return 0;
}
