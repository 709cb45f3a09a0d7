#include "tests/support/exact_digits.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace support {
namespace {

// The digit string times a small factor.
void MultiplyDigits(std::string& digits, std::uint32_t factor) {
  std::uint64_t carry = 0;
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    const std::uint64_t product = std::uint64_t(*it - '0') * factor + carry;
    *it = static_cast<char>('0' + product % 10);
    carry = product / 10;
  }
  for (; carry > 0; carry /= 10) {
    digits.insert(digits.begin(), static_cast<char>('0' + carry % 10));
  }
}

}  // namespace

ExactDigits ExactDigitsOf(long double value) {
  if (value == 0) {
    return {"0", 0};
  }
  // |value| = m * 2^e exactly, m of 64 bits: the digits of m * 2^e, or of
  // m * 5^-e with -e of them after the point.
  int e = 0;
  const auto m = static_cast<std::uint64_t>(std::ldexp(std::frexp(std::fabs(value), &e), 64));
  e -= 64;
  ExactDigits result{std::to_string(m), 0};
  for (; e > 0; e -= std::min(e, 16)) {
    MultiplyDigits(result.digits, std::uint32_t{1} << std::min(e, 16));
  }
  constexpr std::uint32_t kFivePowers[] = {1,       5,        25,        125,       625,
                                           3125,    15625,    78125,     390625,    1953125,
                                           9765625, 48828125, 244140625, 1220703125};
  for (; e < 0; e += std::min(-e, 13)) {
    const int step = std::min(-e, 13);
    MultiplyDigits(result.digits, kFivePowers[step]);
    result.afterPoint += step;
  }
  return result;
}

}  // namespace support
