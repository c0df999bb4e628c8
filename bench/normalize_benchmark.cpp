/*
 * Times NormalizeFileName under Google Benchmark over fixed generated names, with
 * default-constructed run options and empty in-memory word lists; the library repeats the loop and
 * reports a rate per name.
 */
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/platform.h"
#include "rename/memory_word_lists.h"
#include "rename/normalize_file_name.h"

namespace {

// Names as downloads bring them: mixed case, underscores, tildes, brackets,
// runs of blanks and hyphens, accented letters.
std::vector<std::string> SampleNames() {
  const std::vector<std::string> shapes = {
      "the_cure-a_forest.MP3",
      "(The Cure) a forest (live).mp3",
      "artist   -   title.mp3",
      "song~remix_v2.mp3",
      "[dj shadow] - midnight in a perfect world.mp3",
      "\xE5ke-\xF6l (\xE9t\xE9 version).mp3",
      "01 - some band - some rather long song title here.mp3",
      "rock-n-roll.mp2",
  };
  std::vector<std::string> names;
  // Cycling the eight shapes with i % 8 uses each one sixteen times, each under its own number; i
  // = 9 gives "9 (The Cure) a forest (live).mp3".
  for (int i = 0; i < 128; ++i) {
    names.push_back(std::to_string(i) + " " + shapes[i % shapes.size()]);
  }
  return names;
}

void NormalizeOptionsOff(benchmark::State& state) {
  const std::vector<std::string> names = SampleNames();
  const tb::RunOptions off;
  auto files = tb::MakePlatformFileSystem();
  tb::MemoryWordLists lists;
  const tb::NameContext context{off, *files, lists, "/music/"};
  for (auto _ : state) {
    for (const std::string& name : names) {
      // Keeps each result observed, so the compiler cannot drop the call.
      benchmark::DoNotOptimize(tb::NormalizeFileName(name, context));
    }
  }
  // Counts every name as one item: 1000 iterations make 128000 items.
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(names.size()));
}
BENCHMARK(NormalizeOptionsOff);

}  // namespace

BENCHMARK_MAIN();
