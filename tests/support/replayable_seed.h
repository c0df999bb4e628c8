#pragma once

namespace tb::testing {

// The seed of a test's random moments: the value of TB_TEST_SEED when it is
// set, to replay a failure, else a fresh one. Printed and recorded with the
// test's result either way, so that a failure names the seed that replays it.
unsigned ReplayableSeed();

}  // namespace tb::testing
