/*
 * Checks how a Variant is read as a flag by VariantToFlag and as text by VariantToText, across
 * empty, null, integer, boolean, string, currency and double values.
 */
#include "components/variant.h"

#include <gtest/gtest.h>

namespace tb {
namespace {

// Empty, null and zero are false, and any nonzero integer is true. Strings are trimmed and read as
// a signed number or as words in any case. Text that is only partly a number, such as "1x", is
// false.
TEST(Variant, ReadAsAFlag) {
  const std::vector<std::pair<Variant, bool>> cases = {
      {Variant(), false},
      {Variant::Null(), false},
      {Variant::Integer(0), false},
      {Variant::Integer(2), true},
      {Variant::Integer(-1), true},
      {Variant::Boolean(true), true},
      {Variant::String("1"), true},
      {Variant::String(" True "), true},
      {Variant::String("YES"), true},
      {Variant::String("on"), true},
      {Variant::String("+2"), true},
      {Variant::String("-1"), true},
      {Variant::String("0"), false},
      {Variant::String("false"), false},
      {Variant::String("no"), false},
      {Variant::String(""), false},
      {Variant::String("maybe"), false},
      {Variant::String("1x"), false},
  };
  for (const auto& [value, flag] : cases) {
    EXPECT_EQ(VariantToFlag(value), flag) << "'" << value.Text() << "' " << value.WholeNumber();
  }
}

// Currency is scaled by 10000: -5000 reads "-0.5" and 123450000 reads "12345" with no trailing
// zeros; a false Boolean reads "False".
TEST(Variant, ReadAsAText) {
  const std::vector<std::pair<Variant, std::string>> cases = {
      {Variant(), ""},
      {Variant::String("[bitrate,stereo]"), "[bitrate,stereo]"},
      {Variant::Integer(-42), "-42"},
      {Variant::Boolean(false), "False"},
      {Variant::Currency(-5000), "-0.5"},
      {Variant::Currency(123450000), "12345"},
      {Variant::Double(2.5), "2.5"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(VariantToText(value), text);
}

}  // namespace
}  // namespace tb
