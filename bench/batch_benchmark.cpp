// The whole batch of a run on a file (finder, pipeline with every option
// off, renames) over many generated files, against the floor: a loop that
// does the same renames with renameat2 (or, where the file system refuses
// RENAME_NOREPLACE, a link and an unlink) and nothing else. Both are
// measured in the same run, several times; the medians are compared.
// TB_BENCH_FOLDER names where to work (bench_scratch.h).
//   batch_bench [FILES] [RUNS]
#include <fcntl.h>
#include <stdio.h>

#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "app/program.h"
#include "bench_scratch.h"
#include "bench_timing.h"
#include "forms/headless_renderer.h"
#include "platform/platform.h"
#include "registry/tree_registry_store.h"
#include "rename/memory_word_lists.h"
#include "rename/normalize_file_name.h"

namespace fs = std::filesystem;

namespace {

using tb::bench::Clock;
using tb::bench::Median;
using tb::bench::Seconds;

// Names as downloads bring them: underscores, tildes, odd case, separators.
std::string GeneratedName(int index) {
  const std::string n = std::to_string(index);
  switch (index % 4) {
    case 0:
      return "the_artist_" + n + "-a_song_title.mp3";
    case 1:
      return "SOME BAND " + n + " ~ live_at_the_club.MP3";
    case 2:
      return "dj_someone " + n + "   -   remix (extended).mp3";
    default:
      return "track" + n + "_-_(bonus)_mix.mp2";
  }
}

void MakeFolder(const fs::path& folder, const std::vector<std::string>& names) {
  fs::remove_all(folder);
  fs::create_directories(folder);
  for (const std::string& name : names) std::ofstream(folder / name) << "x";
}

}  // namespace

int main(int argc, char* argv[]) {
  const int fileCount = argc > 1 ? std::atoi(argv[1]) : 10000;
  const int runs = argc > 2 ? std::atoi(argv[2]) : 9;
  // Canonical, so that both spell every path as the batch does (from getcwd).
  const fs::path folder =
      fs::canonical(tb::bench::ScratchBase()) / ("tb_batch_bench_" + std::to_string(getpid()));

  std::unique_ptr<tb::FileSystem> files = tb::MakePlatformFileSystem();
  std::unique_ptr<tb::ShellIntegration> shell = tb::MakePlatformShellIntegration();
  std::vector<std::string> names;
  std::vector<std::string> newNames;
  std::map<std::string, std::string> newNameOf;
  tb::RunOptions options;
  tb::MemoryWordLists noLists;
  for (int i = 0; i < fileCount; ++i) {
    names.push_back(GeneratedName(i));
    const tb::NameContext context{options, *files, noLists, folder.string() + "/"};
    newNames.push_back(tb::NormalizeFileName(names.back(), context));
    newNameOf[names.back()] = newNames.back();
  }

  // One pass of the program over a fresh folder; false when a name is missing after it.
  const auto timeBatch = [&](std::vector<double>& times) {
    MakeFolder(folder, names);
    tb::HeadlessRenderer renderer;
    std::unique_ptr<tb::RegistryStore> registry = tb::MakeMemoryRegistryStore();
    const Clock::time_point start = Clock::now();
    tb::RunProgram(renderer, *files, *registry, *shell, {(folder / names.front()).string()});
    times.push_back(Seconds(Clock::now() - start));
    return tb::bench::AllPresent(folder, newNames, "the batch");
  };
  // The same renames over a fresh folder, in the directory's own order, from
  // the folder's handle. Listing it is not timed; only the renames are.
  const auto timeFloor = [&](std::vector<double>& times) {
    MakeFolder(folder, names);
    std::vector<std::string> from;
    std::vector<std::string> to;
    for (const auto& entry : fs::directory_iterator(folder)) {
      from.push_back(entry.path().filename().string());
      to.push_back(newNameOf.at(from.back()));
    }
    const Clock::time_point start = Clock::now();
    tb::bench::SafeRenameFloor floor(folder);
    for (std::size_t i = 0; i < from.size(); ++i) floor.Rename(from[i].c_str(), to[i].c_str());
    times.push_back(Seconds(Clock::now() - start));
    return tb::bench::AllPresent(folder, newNames, "the floor");
  };

  std::vector<double> batchTimes;
  std::vector<double> floorTimes;
  for (int run = 0; run < runs; ++run) {
    // Each goes first in every other run, so neither always meets the
    // other's leftovers (freed inodes, a warm heap).
    const bool batchFirst = run % 2 == 0;
    if (batchFirst && !timeBatch(batchTimes)) return 1;
    if (!timeFloor(floorTimes)) return 1;
    if (!batchFirst && !timeBatch(batchTimes)) return 1;
  }
  fs::current_path("/");
  fs::remove_all(folder);

  const double batch = Median(batchTimes);
  const double floor = Median(floorTimes);
  // The best runs show the cost with the least interference from other work.
  const double batchBest = *std::min_element(batchTimes.begin(), batchTimes.end());
  const double floorBest = *std::min_element(floorTimes.begin(), floorTimes.end());
  std::printf("files: %d in %s, runs: %d\n", fileCount, tb::bench::ScratchBase().c_str(), runs);
  std::printf("batch: median %8.2f ms (%7.0f files/s), best %8.2f ms\n", batch * 1e3,
              fileCount / batch, batchBest * 1e3);
  std::printf("floor: median %8.2f ms (%7.0f files/s), best %8.2f ms\n", floor * 1e3,
              fileCount / floor, floorBest * 1e3);
  std::printf("ratio batch/floor: median %.2f, best %.2f (target <= 1.20)\n", batch / floor,
              batchBest / floorBest);
  return 0;
}
