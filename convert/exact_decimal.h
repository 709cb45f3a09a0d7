#pragma once

#include <cstdint>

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

}  // namespace convert
