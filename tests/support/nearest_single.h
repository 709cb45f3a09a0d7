#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tests/support/float_syntax.h"

namespace support {

// How far the float text parse may land from the exact value of its text,
// relative: a few dozen roundings of the last place of a 64-bit significand.
inline constexpr long double kParseTolerance = 0x1p-56L;

// From this magnitude on a value rounds beyond the largest single: the
// midpoint of FLT_MAX and 2^128, which ties to the even 2^128.
long double SingleOverflowThreshold();

// Whether `single` is the single nearest to the finite `value` below the
// overflow threshold, ties to even, with the sign of `value` (zeros included).
// Decided by exact comparisons with the midpoints to its neighbours (25-bit
// numbers, exact in extended precision), not by a conversion.
bool IsNearestSingle(long double value, float single);

// What storing the value of a decimal text into a single gives: the single,
// or no value for the overflow.
using StoredSingle = std::optional<float>;

// The outcomes of parsing a text of that syntax and storing the value: first
// the single nearest to the text's exact value (the C library's strtof rounds
// correctly), then, where a parse within kParseTolerance of the exact value
// may cross a rounding point (the midpoint of two singles, the overflow
// threshold), the outcome on its other side.
std::vector<StoredSingle> StoredSingles(const FloatSyntax& syntax);

}  // namespace support
