/*
 * Builds Variant values of each kind and converts them to text or to a flag. The factories fill
 * whole_ for whole kinds, real_ for real kinds and text_ for strings.
 */
#include "components/variant.h"

#include <charconv>

#include "core/windows1252.h"

namespace tb {

Variant Variant::OfWhole(VariantKind kind, std::int64_t value) {
  Variant v;
  v.kind_ = kind;
  v.whole_ = value;
  return v;
}

Variant Variant::OfReal(VariantKind kind, double value) {
  Variant v;
  v.kind_ = kind;
  v.real_ = value;
  return v;
}

Variant Variant::Null() {
  return OfWhole(VariantKind::Null, 0);
}

Variant Variant::Smallint(std::int16_t value) {
  return OfWhole(VariantKind::Smallint, value);
}

Variant Variant::Integer(std::int32_t value) {
  return OfWhole(VariantKind::Integer, value);
}

Variant Variant::Single(float value) {
  return OfReal(VariantKind::Single, value);
}

Variant Variant::Double(double value) {
  return OfReal(VariantKind::Double, value);
}

// scaled holds the amount times 10000, as CurrencyText reads it: 12345 is 1.2345.
Variant Variant::Currency(std::int64_t scaled) {
  return OfWhole(VariantKind::Currency, scaled);
}

Variant Variant::Date(double days) {
  return OfReal(VariantKind::Date, days);
}

Variant Variant::Boolean(bool value) {
  return OfWhole(VariantKind::Boolean, value ? 1 : 0);
}

Variant Variant::Byte(std::uint8_t value) {
  return OfWhole(VariantKind::Byte, value);
}

Variant Variant::String(std::string text) {
  Variant v;
  v.kind_ = VariantKind::String;
  v.text_ = std::move(text);
  return v;
}

namespace {

std::string RealText(double number) {
  char buffer[64];
  // to_chars gives the shortest text that reads back as the same double, e.g. 0.5 as "0.5".
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
  return std::string(buffer, result.ptr);
}

std::string CurrencyText(std::int64_t scaled) {
  // Integer division truncates toward zero, so for -0.5 (scaled -5000) the whole part is "0" and
  // the sign must be added back.
  std::string text = std::to_string(scaled / 10000);
  std::int64_t fraction = scaled % 10000;
  if (fraction == 0) return text;
  if (fraction < 0) {
    fraction = -fraction;
    // to_string loses the sign only when the whole part is 0: scaled -15500 already gives "-1".
    if (scaled > -10000) text = "-" + text;
  }
  // Adding 10000 keeps leading zeros: fraction 500 gives "10500", then "0500", and the loop drops
  // trailing zeros to leave "05".
  std::string digits = std::to_string(fraction + 10000).substr(1);
  while (digits.back() == '0') digits.pop_back();
  return text + "." + digits;
}

bool TextToFlag(const std::string& text) {
  // Words are compared after trimming and lower-casing: " Yes " is true.
  const std::string word = LowerCase(Trim(text));
  if (word == "true" || word == "yes" || word == "on") return true;
  const char* first = word.data();
  const char* last = first + word.size();
  // from_chars takes no leading "+", so it is skipped by hand; "+2" then reads as 2 and is true.
  if (first != last && *first == '+') ++first;
  long long number = 0;
  const auto result = std::from_chars(first, last, number);
  // The whole word must be a number: "2x", "0" or an overflowing value give false.
  return result.ec == std::errc() && result.ptr == last && number != 0;
}

}  // namespace

std::string VariantToText(const Variant& value) {
  switch (value.Kind()) {
    case VariantKind::String:
      return value.Text();
    case VariantKind::Smallint:
    case VariantKind::Integer:
    case VariantKind::Byte:
      return std::to_string(value.WholeNumber());
    case VariantKind::Boolean:
      return value.BooleanValue() ? "True" : "False";
    case VariantKind::Currency:
      return CurrencyText(value.WholeNumber());
    case VariantKind::Single:
    case VariantKind::Double:
    case VariantKind::Date:
      return RealText(value.RealNumber());
    case VariantKind::Unassigned:
    case VariantKind::Null:
      return "";
  }
  return "";
}

bool VariantToFlag(const Variant& value) {
  switch (value.Kind()) {
    case VariantKind::String:
      return TextToFlag(value.Text());
    case VariantKind::Smallint:
    case VariantKind::Integer:
    case VariantKind::Byte:
    case VariantKind::Boolean:
    case VariantKind::Currency:
      // Boolean stores 0 or 1 and Currency its scaled value, so both are tested against zero like
      // the integers.
      return value.WholeNumber() != 0;
    case VariantKind::Single:
    case VariantKind::Double:
    case VariantKind::Date:
      return value.RealNumber() != 0;
    case VariantKind::Unassigned:
    case VariantKind::Null:
      return false;
  }
  return false;
}

}  // namespace tb
