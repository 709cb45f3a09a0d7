#pragma once

// Scale and offset of a field (value × k + b) as the user typed them, kept
// exactly: 0.1 is one tenth, not the double nearest to it, so that ×0.1 of
// 235 reads 23.5 and never 23.500000000000004.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace frames::fields {

// units × 10^-decimals. The decimals are those the text gave (0.10 keeps
// two), so a scaled reading shows as many.
struct Decimal {
  std::int64_t units = 0;
  int decimals = 0;

  static constexpr Decimal One() { return {1, 0}; }
  bool IsOne() const;
  bool IsZero() const { return units == 0; }
  long double Value() const;
  bool operator==(const Decimal&) const = default;
};

// At most this many significant digits and decimals.
inline constexpr int kMaxDecimalDigits = 18;

// An optional sign, digits with at most one point ("." or `separator`) and
// an optional exponent (E or e, a sign, digits), spaces around: the JSON
// number form among them. Returns the message to show for anything else, or
// for a number with more than 18 digits or decimals once the exponent is
// applied.
struct DecimalParse {
  std::optional<Decimal> value;
  std::u16string message;
};
DecimalParse ParseDecimal(std::u16string_view text, char16_t separator);

// "-0.05", "1000", "23.50": the units with the point `decimals` from the end.
std::u16string DecimalText(const Decimal& value, char16_t separator);

// value × k + b for an integer reading, exactly, with the decimals of k or b
// (the more of the two); none when the result does not fit 127 bits.
__extension__ typedef __int128 Int128;
std::optional<std::u16string> ScaledIntegerText(Int128 value, const Decimal& k, const Decimal& b,
                                                char16_t separator);

// value × k + b for a float reading, in extended precision.
long double ScaledFloat(long double value, const Decimal& k, const Decimal& b);

}  // namespace frames::fields
