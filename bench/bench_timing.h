#pragma once

#include <algorithm>
#include <chrono>
#include <vector>

// What the whole-batch benchmarks share: one clock, seconds, and the median
// by which repeated runs on a noisy machine are compared.
namespace tb::bench {

using Clock = std::chrono::steady_clock;

inline double Seconds(Clock::duration elapsed) {
  return std::chrono::duration<double>(elapsed).count();
}

inline double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

}  // namespace tb::bench
