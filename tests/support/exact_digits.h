#pragma once

#include <string>

namespace support {

// |value| written out exactly: `digits` (most significant first, no leading
// zeros but for zero itself) with the last `afterPoint` of them after the
// decimal point. Long multiplication by powers of 2 or 5 on the digit string.
struct ExactDigits {
  std::string digits;
  int afterPoint = 0;
};

// Finite values only.
ExactDigits ExactDigitsOf(long double value);

}  // namespace support
