#pragma once

#include <cstdint>
#include <string_view>

namespace convert {

// The leading decimal digits of a binary value, taken from its exact decimal
// expansion (no floating-point step that could round twice).
struct DecimalPrefix {
  // The first 19 significant digits, truncated, as a number from 10^18 to
  // 10^19 - 1 (zeros fill in when the expansion is shorter).
  std::uint64_t digits = 0;
  // X with value = 0.d1d2d3... * 10^X.
  int exponent = 0;
  // Whether a non-zero digit follows the first 19.
  bool more = false;
};

// `magnitude` must be finite and greater than zero.
DecimalPrefix LeadingDecimalDigits(long double magnitude);

// Compares significand * 2^binaryExponent, the magnitude of a double (or of a
// single, which every double holds), exactly with the
// decimal magnitude digits * 10^decimalExponent (ASCII digits, the first not
// zero, at least one): -1, 0 or 1 as the binary value is below, equal to or
// above it.
int CompareWithDecimal(std::uint64_t significand, int binaryExponent, std::string_view digits,
                       int decimalExponent);

}  // namespace convert
