#include <benchmark/benchmark.h>

#include <string>

#include "components/match.h"
#include "platform/platform.h"

namespace {

// A pattern whose stars a backtracking matcher retries in every combination
// against a text that never completes it: the time must grow with the text's
// length, not with the number of stars.
void BM_AdversarialPattern(benchmark::State& state) {
  auto files = tb::MakePlatformFileSystem();
  tb::TMatch match(*files);
  match.SetPattern("*a*a*a*a*a*a*a*b");
  match.SetSource(std::string(static_cast<std::size_t>(state.range(0)), 'a'));
  for (auto _ : state) benchmark::DoNotOptimize(match.Matches());
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_AdversarialPattern)->RangeMultiplier(4)->Range(16, 16384)->Complexity();

}  // namespace

BENCHMARK_MAIN();
