#pragma once

#include <cstdint>
#include <string>
#include <utility>

// A value of one of a few kinds, as settings cross the registry component.
// Built by the named factories only, so that no text silently turns into a
// Boolean.
namespace tb {

enum class VariantKind {
  Unassigned,
  Null,
  Smallint,
  Integer,
  Single,
  Double,
  Currency,
  Date,
  Boolean,
  Byte,
  String,
};

class Variant {
 public:
  Variant() = default;  // unassigned

  static Variant Null();
  static Variant Smallint(std::int16_t value);
  static Variant Integer(std::int32_t value);
  static Variant Single(float value);
  static Variant Double(double value);
  // A fixed-point number given as value × 10000.
  static Variant Currency(std::int64_t scaled);
  // A day count.
  static Variant Date(double days);
  static Variant Boolean(bool value);
  static Variant Byte(std::uint8_t value);
  static Variant String(std::string text);

  VariantKind Kind() const { return kind_; }
  bool IsUnassigned() const { return kind_ == VariantKind::Unassigned; }

  // The whole number of Smallint, Integer, Byte and Boolean (0 or 1), and
  // the scaled number of Currency.
  std::int64_t WholeNumber() const { return whole_; }
  // The number of Single, Double and Date.
  double RealNumber() const { return real_; }
  bool BooleanValue() const { return whole_ != 0; }
  const std::string& Text() const& { return text_; }
  std::string Text() && { return std::move(text_); }

  bool operator==(const Variant&) const = default;

 private:
  static Variant OfWhole(VariantKind kind, std::int64_t value);
  static Variant OfReal(VariantKind kind, double value);

  VariantKind kind_ = VariantKind::Unassigned;
  std::int64_t whole_ = 0;
  double real_ = 0;
  std::string text_;
};

// A variant read where a text is expected: a string as it is, a number as
// its decimal digits, a Boolean as "True" or "False", empty otherwise.
std::string VariantToText(const Variant& value);

// A variant read where a flag is expected: a number is true when not zero;
// a string, trimmed and without regard to case, is true for "true", "yes",
// "on" and a whole number other than zero, false for anything else;
// unassigned and null are false.
bool VariantToFlag(const Variant& value);

}  // namespace tb
