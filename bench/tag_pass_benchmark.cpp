// TagPass (title, artist and comment) over many files, side by side in one
// run with (a) the I/O floor: a loop that opens each file, reads the three
// marker bytes at size - 128, writes a 128-byte tag and closes it, and (b)
// python3-mutagen building the same ID3v1 record and writing it in place,
// in one process. Every file carries a tag already, so all three write in
// place. Medians of several runs are compared.
//   tag_pass_bench [FILES] [RUNS]
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "batch/tag_passes.h"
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

constexpr char kComment[] = "[renamed with tb-rename]";

// Audio stand-in of a few frames, then a blank tag.
void MakeFolder(const fs::path& folder, int count) {
  fs::remove_all(folder);
  fs::create_directories(folder);
  const std::string body = "\xFF\xFB\x90" + std::string(4093, '\0') + "TAG" + std::string(125, ' ');
  for (int i = 0; i < count; ++i) {
    std::ofstream(
        folder / ("Artist " + std::to_string(i) + " - Title " + std::to_string(i) + ".mp3"),
        std::ios::binary)
        << body;
  }
}

double TimeTagPass(const fs::path& folder) {
  std::unique_ptr<tb::FileSystem> files = tb::MakePlatformFileSystem();
  tb::TFileFind finder(*files);
  finder.SetFilePattern("*.mp?");
  finder.SetRecursive(false);
  finder.SetStartDir(folder.string());
  std::unique_ptr<tb::RegistryStore> store = tb::MakeMemoryRegistryStore();
  tb::TRegistryEnhanced registry(*store);
  registry.SetRootKey(tb::TRootKey::hkLocalMachine);
  registry.SetKey("Software\\tarnBrooklet\\tB-rename");
  registry.WriteValue("ID3TagComment", tb::Variant::String(kComment));
  tb::RunOptions options;
  options.BatchID3Tag = true;
  options.BatchID3Comment = true;
  tb::bench::QuietBatch batch(finder, *files, options, registry);
  const Clock::time_point start = Clock::now();
  tb::TagPass(batch.context);
  return Seconds(Clock::now() - start);
}

// The floor: the paths are listed beforehand and not timed.
double TimeFloor(const fs::path& folder) {
  std::vector<std::string> paths;
  for (const auto& entry : fs::directory_iterator(folder)) paths.push_back(entry.path().string());
  const std::string tag = "TAG" + std::string(125, ' ');
  const Clock::time_point start = Clock::now();
  for (const std::string& path : paths) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    struct stat info {};
    ::fstat(fd, &info);
    char marker[3];
    if (::pread(fd, marker, 3, info.st_size - 128) != 3 ||
        ::pwrite(fd, tag.data(), tag.size(), info.st_size - 128) != 128) {
      std::cerr << "floor failed on " << path << "\n";
    }
    ::close(fd);
  }
  return Seconds(Clock::now() - start);
}

// mutagen's own timing of its loop, printed by the script: the interpreter's
// start is left out.
double TimeMutagen(const fs::path& folder) {
  const std::string script =
      "import os, sys, time\n"
      "from mutagen.id3 import MakeID3v1, TIT2, TPE1, COMM\n"
      "folder = sys.argv[1]\n"
      "start = time.perf_counter()\n"
      "for name in os.listdir(folder):\n"
      "    artist, _, title = name.partition('-')\n"
      "    title = title.strip().replace('.mp3', '')\n"
      "    tag = MakeID3v1({'TIT2': TIT2(encoding=0, text=title),\n"
      "                     'TPE1': TPE1(encoding=0, text=artist),\n"
      "                     'COMM': COMM(encoding=0, lang='eng', desc='', text='" +
      std::string(kComment) +
      "')})\n"
      "    with open(os.path.join(folder, name), 'r+b') as f:\n"
      "        f.seek(-128, 2)\n"
      "        f.seek(-128, 2) if f.read(3) == b'TAG' else f.seek(0, 2)\n"
      "        f.write(tag)\n"
      "print(time.perf_counter() - start)\n";
  const fs::path scriptPath = folder.parent_path() / (folder.filename().string() + ".py");
  std::ofstream(scriptPath) << script;
  const std::string command =
      "/usr/bin/python3 '" + scriptPath.string() + "' '" + folder.string() + "'";
  FILE* pipe = ::popen(command.c_str(), "r");
  double seconds = -1;
  if (pipe == nullptr || std::fscanf(pipe, "%lf", &seconds) != 1) seconds = -1;
  if (pipe != nullptr) ::pclose(pipe);
  fs::remove(scriptPath);
  return seconds;
}

}  // namespace

int main(int argc, char* argv[]) {
  const int fileCount = argc > 1 ? std::atoi(argv[1]) : 10000;
  const int runs = argc > 2 ? std::atoi(argv[2]) : 5;
  const fs::path folder = tb::bench::ScratchBase() / ("tb_tag_bench_" + std::to_string(getpid()));
  MakeFolder(folder, fileCount);

  std::vector<double> passTimes;
  std::vector<double> floorTimes;
  std::vector<double> mutagenTimes;
  for (int run = 0; run < runs; ++run) {
    // Alternating first place, so neither always meets a warm cache.
    if (run % 2 == 0) passTimes.push_back(TimeTagPass(folder));
    floorTimes.push_back(TimeFloor(folder));
    if (run % 2 == 1) passTimes.push_back(TimeTagPass(folder));
  }
  for (int run = 0; run < std::min(runs, 3); ++run) mutagenTimes.push_back(TimeMutagen(folder));
  fs::current_path("/");
  fs::remove_all(folder);

  const double pass = Median(passTimes);
  const double floor = Median(floorTimes);
  const double mutagen = Median(mutagenTimes);
  std::printf("files: %d in %s, runs: %d (mutagen: %zu)\n", fileCount,
              tb::bench::ScratchBase().c_str(), runs, mutagenTimes.size());
  std::printf("TagPass: median %8.2f ms\n", pass * 1e3);
  std::printf("floor:   median %8.2f ms\n", floor * 1e3);
  if (mutagen < 0) {
    std::printf("mutagen: not measured (/usr/bin/python3 with python3-mutagen needed)\n");
  } else {
    std::printf("mutagen: median %8.2f ms\n", mutagen * 1e3);
  }
  std::printf("ratio TagPass/floor: %.2f (target <= 1.50)\n", pass / floor);
  if (mutagen >= 0) std::printf("ratio mutagen/TagPass: %.1f (target >= 10)\n", mutagen / pass);
  return 0;
}
