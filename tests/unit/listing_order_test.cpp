#include "core/listing_order.h"

#include <gtest/gtest.h>

namespace tb {
namespace {

// The order an NTFS folder lists names in: upper-cased, then by Unicode
// value, which for Windows-1252 bytes 0x80 to 0x9F is not the byte's.
TEST(ListingOrderTest, NamesAreListedAsAnNtfsFolderListsThem) {
  std::vector<std::string> names = {
      "song11.mp3",    "song11(96kbps,mono).mp3", "b.mp3", "A.mp3", "_x.mp3",
      "\x80uro.mp3",    // the euro sign, U+20AC, after every Latin letter
      "\xE9t\xE9.mp3",  // "été": É (U+00C9) after Z
      "Zebra.mp3",
      "\x8Aop.mp3",  // Š, U+0160
      "a.mp3",       // equal to "A.mp3" but for case: bytes decide
      "song1.mp3",
  };
  SortAsListed(names);
  EXPECT_EQ(names,
            (std::vector<std::string>{"A.mp3", "a.mp3", "b.mp3", "song1.mp3",
                                      "song11(96kbps,mono).mp3", "song11.mp3", "Zebra.mp3",
                                      "_x.mp3", "\xE9t\xE9.mp3", "\x8Aop.mp3", "\x80uro.mp3"}));
}

}  // namespace
}  // namespace tb
