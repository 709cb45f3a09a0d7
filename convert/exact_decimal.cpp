#include "convert/exact_decimal.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <vector>

namespace convert {

namespace {

constexpr int kPrefixDigits = 19;
constexpr std::uint64_t kTenTo18 = 1000000000000000000;
constexpr std::uint64_t kTenTo19 = 10000000000000000000u;

// An unsigned integer of any size, 32-bit limbs, least significant first,
// no zero limb at the top.
using Limbs = std::vector<std::uint32_t>;

void MultiplySmall(Limbs& number, std::uint32_t factor) {
  std::uint64_t carry = 0;
  for (std::uint32_t& limb : number) {
    const std::uint64_t product = std::uint64_t{limb} * factor + carry;
    limb = static_cast<std::uint32_t>(product);
    carry = product >> 32;
  }
  if (carry != 0) {
    number.push_back(static_cast<std::uint32_t>(carry));
  }
}

// Divides in place and returns the remainder.
std::uint32_t DivideSmall(Limbs& number, std::uint32_t divisor) {
  std::uint64_t remainder = 0;
  for (std::size_t i = number.size(); i-- > 0;) {
    const std::uint64_t current = (remainder << 32) | number[i];
    number[i] = static_cast<std::uint32_t>(current / divisor);
    remainder = current % divisor;
  }
  while (!number.empty() && number.back() == 0) {
    number.pop_back();
  }
  return static_cast<std::uint32_t>(remainder);
}

constexpr int kFivesPerStep = 13;  // 5^13 is the largest power of five in 32 bits

std::uint32_t PowerOfFive(int power) {
  std::uint32_t result = 1;
  for (; power > 0; --power) {
    result *= 5;
  }
  return result;
}

void MultiplyByPowerOfFive(Limbs& number, int power) {
  for (; power > 0; power -= kFivesPerStep) {
    MultiplySmall(number, PowerOfFive(std::min(power, kFivesPerStep)));
  }
}

// Floor division; returns whether anything was left over.
bool DivideByPowerOfFive(Limbs& number, int power) {
  bool remainder = false;
  for (; power > 0; power -= kFivesPerStep) {
    remainder = DivideSmall(number, PowerOfFive(std::min(power, kFivesPerStep))) != 0 || remainder;
  }
  return remainder;
}

void ShiftLeft(Limbs& number, int bits) {
  const int part = bits % 32;
  if (part != 0) {
    std::uint32_t carry = 0;
    for (std::uint32_t& limb : number) {
      const std::uint32_t next = limb >> (32 - part);
      limb = (limb << part) | carry;
      carry = next;
    }
    if (carry != 0) {
      number.push_back(carry);
    }
  }
  number.insert(number.begin(), static_cast<std::size_t>(bits / 32), 0);
}

// Floor division by 2^bits; returns whether a one bit was shifted out.
bool ShiftRight(Limbs& number, int bits) {
  const auto whole = std::min(static_cast<std::size_t>(bits / 32), number.size());
  bool lost = std::any_of(number.begin(), number.begin() + static_cast<std::ptrdiff_t>(whole),
                          [](std::uint32_t limb) { return limb != 0; });
  number.erase(number.begin(), number.begin() + static_cast<std::ptrdiff_t>(whole));
  const int part = bits % 32;
  if (part != 0 && !number.empty()) {
    lost = lost || (number[0] & ((std::uint32_t{1} << part) - 1)) != 0;
    for (std::size_t i = 0; i < number.size(); ++i) {
      const std::uint32_t high = i + 1 < number.size() ? number[i + 1] << (32 - part) : 0;
      number[i] = (number[i] >> part) | high;
    }
    if (number.back() == 0) {
      number.pop_back();
    }
  }
  return lost;
}

bool IsBelow(const Limbs& number, std::uint64_t bound) {
  return number.size() <= 2 &&
         (number.empty() ? 0 : number[0]) +
                 (number.size() < 2 ? std::uint64_t{0} : std::uint64_t{number[1]} << 32) <
             bound;
}

std::uint64_t ToUint64(const Limbs& number) {
  std::uint64_t value = 0;
  for (std::size_t i = number.size(); i-- > 0;) {
    value = (value << 32) | number[i];
  }
  return value;
}

// significand * 2^power * 10^scale, rounded down; whether anything was cut.
struct Scaled {
  Limbs whole;
  bool cut = false;
};

// Exact: the scaling by ten is split into fives and twos, so every step is an
// integer multiplication or a floor division whose remainder is recorded.
Scaled ScaleExactly(std::uint64_t significand, int power, int scale) {
  Scaled result;
  result.whole = {static_cast<std::uint32_t>(significand),
                  static_cast<std::uint32_t>(significand >> 32)};
  const int twos = power + scale;
  if (scale >= 0) {
    MultiplyByPowerOfFive(result.whole, scale);
  }
  if (twos > 0) {
    ShiftLeft(result.whole, twos);
  }
  if (scale < 0) {
    result.cut = DivideByPowerOfFive(result.whole, -scale);
  }
  if (twos < 0) {
    result.cut = ShiftRight(result.whole, -twos) || result.cut;
  }
  return result;
}

void AddSmall(Limbs& number, std::uint32_t addend) {
  std::uint64_t carry = addend;
  for (std::size_t i = 0; i < number.size() && carry != 0; ++i) {
    const std::uint64_t sum = std::uint64_t{number[i]} + carry;
    number[i] = static_cast<std::uint32_t>(sum);
    carry = sum >> 32;
  }
  if (carry != 0) {
    number.push_back(static_cast<std::uint32_t>(carry));
  }
}

Limbs FromDigits(std::string_view digits) {
  Limbs number;
  constexpr std::size_t kChunk = 9;  // 10^9 fits a limb
  for (std::size_t at = 0; at < digits.size(); at += kChunk) {
    const std::string_view chunk = digits.substr(at, kChunk);
    std::uint32_t value = 0;
    std::uint32_t scale = 1;
    for (const char digit : chunk) {
      value = value * 10 + static_cast<std::uint32_t>(digit - '0');
      scale *= 10;
    }
    MultiplySmall(number, scale);
    AddSmall(number, value);
  }
  return number;
}

Limbs FromUint64(std::uint64_t value) {
  Limbs number;
  for (; value != 0; value >>= 32) {
    number.push_back(static_cast<std::uint32_t>(value));
  }
  return number;
}

int Compare(const Limbs& a, const Limbs& b) {
  if (a.size() != b.size()) {
    return a.size() < b.size() ? -1 : 1;
  }
  for (std::size_t i = a.size(); i-- > 0;) {
    if (a[i] != b[i]) {
      return a[i] < b[i] ? -1 : 1;
    }
  }
  return 0;
}

// A double's exact decimal expansion has at most 767 significant digits, so
// digits beyond these cannot make a decimal equal to one, only larger.
constexpr std::size_t kDecidingDigits = 800;

}  // namespace

int CompareWithDecimal(std::uint64_t significand, int binaryExponent, std::string_view digits,
                       int decimalExponent) {
  if (significand == 0) {
    return -1;
  }
  // Far apart, the leading powers of ten decide: the binary value lies in
  // [10^binaryLead, 10^(binaryLead + 0.302)), the decimal in [10^decimalLead,
  // 10^(decimalLead + 1)).
  constexpr double kLog10Of2 = 0.30102999566398119521;
  const int topBit = static_cast<int>(std::bit_width(significand)) - 1;
  const double binaryLead = (topBit + binaryExponent) * kLog10Of2;
  const double decimalLead = static_cast<double>(digits.size()) - 1 + decimalExponent;
  if (binaryLead + 0.31 < decimalLead) {
    return -1;
  }
  if (binaryLead > decimalLead + 1.01) {
    return 1;
  }
  bool more = false;
  if (digits.size() > kDecidingDigits) {
    more = digits.find_first_not_of('0', kDecidingDigits) != std::string_view::npos;
    decimalExponent += static_cast<int>(digits.size() - kDecidingDigits);
    digits = digits.substr(0, kDecidingDigits);
  }
  // Both sides times 2^max(0, -binaryExponent) * 10^max(0, -decimalExponent):
  // two integers.
  Limbs binary = FromUint64(significand);
  Limbs decimal = FromDigits(digits);
  if (binaryExponent >= 0) {
    ShiftLeft(binary, binaryExponent);
  } else {
    ShiftLeft(decimal, -binaryExponent);
  }
  if (decimalExponent >= 0) {
    MultiplyByPowerOfFive(decimal, decimalExponent);
    ShiftLeft(decimal, decimalExponent);
  } else {
    MultiplyByPowerOfFive(binary, -decimalExponent);
    ShiftLeft(binary, -decimalExponent);
  }
  const int order = Compare(binary, decimal);
  return order == 0 && more ? -1 : order;
}

DecimalPrefix LeadingDecimalDigits(long double magnitude) {
  // magnitude = significand * 2^power exactly, with a 64-bit significand.
  int power = 0;
  const long double fraction = std::frexp(magnitude, &power);
  const auto significand = static_cast<std::uint64_t>(std::ldexp(fraction, 64));
  power -= 64;

  // 10^lower <= 2^(power + 63) <= magnitude < 2^(power + 64) < 10^(lower + 2),
  // so magnitude * 10^(18 - lower) has 19 or 20 digits before the point.
  constexpr double kLog10Of2 = 0.30102999566398119521;
  const int lower = static_cast<int>(std::floor((power + 63) * kLog10Of2));
  int scale = kPrefixDigits - 1 - lower;
  Scaled scaled = ScaleExactly(significand, power, scale);
  // The estimate cannot be too high; this only guards the reasoning.
  while (IsBelow(scaled.whole, kTenTo18)) {
    ++scale;
    scaled = ScaleExactly(significand, power, scale);
  }

  bool more = scaled.cut;
  while (!IsBelow(scaled.whole, kTenTo19)) {
    more = DivideSmall(scaled.whole, 10) != 0 || more;
    --scale;
  }
  // magnitude = 0.d1..d19... * 10^(19 - scale)
  return {ToUint64(scaled.whole), kPrefixDigits - scale, more};
}

}  // namespace convert
