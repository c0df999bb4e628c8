/*
 * Picks and reports the seed for a test's random moments.
 */
#include "replayable_seed.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <random>
#include <string>

namespace tb::testing {

unsigned ReplayableSeed() {
  const char* given = std::getenv("TB_TEST_SEED");
  // An unset or empty variable gives a fresh seed; a non-numeric one makes std::stoul throw.
  const unsigned seed = given != nullptr && *given != '\0'
                            ? static_cast<unsigned>(std::stoul(given))
                            : std::random_device{}();
  std::cout << "random moments from seed " << seed << " (TB_TEST_SEED=" << seed
            << " replays them)\n";
  ::testing::Test::RecordProperty("seed", std::to_string(seed));
  return seed;
}

}  // namespace tb::testing
