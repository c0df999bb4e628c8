/*
 * Checks that UniqueAny closes every owned handle exactly once, whether it leaves scope, is moved,
 * reset, assigned over, released or refilled through Put. RecordClose stands in as the close
 * function and appends each handle to the shared closed vector, so the test compares the order of
 * closes against an expected list.
 */
#include "platform/win32/unique_handle.h"

#include <gtest/gtest.h>

#include <vector>

namespace tb::win32 {
namespace {

std::vector<HANDLE> closed;

BOOL RecordClose(HANDLE handle) {
  closed.push_back(handle);
  return TRUE;
}

using Recorded = UniqueAny<HANDLE, &RecordClose, -1>;

HANDLE Fake(std::intptr_t number) {
  return reinterpret_cast<HANDLE>(number);
}

TEST(UniqueAnyTest, ClosesEachHandleOnceWhicheverWayItGoes) {
  closed.clear();
  { const Recorded none; }
  { const Recorded invalid(INVALID_HANDLE_VALUE); }
  // A default-constructed object and one holding INVALID_HANDLE_VALUE, the -1 given as the invalid
  // value, own nothing and close nothing.
  EXPECT_TRUE(closed.empty());

  { const Recorded kept(Fake(1)); }
  {
    Recorded first(Fake(2));
    const Recorded second(std::move(first));
    EXPECT_FALSE(first);
  }
  {
    Recorded replaced(Fake(3));
    replaced.Reset(Fake(4));
    Recorded target(Fake(5));
    target = std::move(replaced);
  }
  // The expected order works like this: 1 closes at its scope end; 2 closes only once, through
  // second; Reset closes 3; the move assignment closes target's 5 first; 4 closes when target is
  // destroyed.
  EXPECT_EQ(closed, (std::vector<HANDLE>{Fake(1), Fake(2), Fake(3), Fake(5), Fake(4)}));

  closed.clear();
  Recorded released(Fake(6));
  EXPECT_EQ(released.Release(), Fake(6));
  EXPECT_FALSE(released);
  Recorded put(Fake(7));
  *put.Put() = Fake(8);  // the old handle is closed before a call fills in a new one
  EXPECT_EQ(put.Get(), Fake(8));
  EXPECT_EQ(closed, std::vector<HANDLE>{Fake(7)});
}

}  // namespace
}  // namespace tb::win32
