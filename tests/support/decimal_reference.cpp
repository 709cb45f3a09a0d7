#include "tests/support/decimal_reference.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace support {

namespace {

// Decimal digit string (most significant first) times a small factor.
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

// Adds one to the last digit; returns false when every digit was a 9 (the
// digits are then all zeros).
bool Increment(std::string& digits) {
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    if (*it != '9') {
      ++*it;
      return true;
    }
    *it = '0';
  }
  return false;
}

// Keeps `count` digits, rounding up when `up(rest)` says so.
template <typename RoundsUp>
void RoundTo(std::string& digits, int& exponent, std::size_t count, RoundsUp up) {
  if (digits.size() <= count) {
    return;
  }
  const std::string rest = digits.substr(count);
  digits.resize(count);
  if (up(rest) && !Increment(digits)) {
    digits = "1" + std::string(count - 1, '0');
    ++exponent;
  }
}

}  // namespace

std::u16string ReferenceDisplayText(long double value, char16_t separator) {
  if (std::isnan(value)) {
    return u"NAN";
  }
  if (std::isinf(value)) {
    return value < 0 ? u"-INF" : u"INF";
  }
  if (value == 0) {
    return u"0";
  }

  // |value| = m * 2^e exactly; written as the decimal digits of m * 2^e or of
  // m * 5^-e, the latter with -e digits after the point.
  int e = 0;
  const auto m = static_cast<std::uint64_t>(std::ldexp(std::frexp(std::fabs(value), &e), 64));
  e -= 64;
  std::string digits = std::to_string(m);
  int after_point = 0;
  for (; e > 0; e -= std::min(e, 16)) {
    MultiplyDigits(digits, std::uint32_t{1} << std::min(e, 16));
  }
  constexpr std::uint32_t kFivePowers[] = {1,       5,        25,        125,       625,
                                           3125,    15625,    78125,     390625,    1953125,
                                           9765625, 48828125, 244140625, 1220703125};
  for (; e < 0; e += std::min(-e, 13)) {
    const int step = std::min(-e, 13);
    MultiplyDigits(digits, kFivePowers[step]);
    after_point += step;
  }
  digits.erase(0, digits.find_first_not_of('0'));
  int exponent = static_cast<int>(digits.size()) - after_point;  // 0.d1d2... * 10^exponent

  RoundTo(digits, exponent, 18, [](const std::string& rest) { return rest[0] >= '5'; });
  RoundTo(digits, exponent, 15, [](const std::string& rest) { return rest[0] >= '5'; });
  digits.erase(digits.find_last_not_of('0') + 1);

  std::u16string text = value < 0 ? u"-" : u"";
  const std::u16string d(digits.begin(), digits.end());
  if (exponent > 15 || exponent < -3) {
    text += d.substr(0, 1);
    if (d.size() > 1) {
      text += separator + d.substr(1);
    }
    const std::string power = std::to_string(exponent - 1);
    text += u"E" + std::u16string(power.begin(), power.end());
  } else if (exponent > 0) {
    std::u16string whole = d.substr(0, static_cast<std::size_t>(exponent));
    whole.resize(static_cast<std::size_t>(exponent), u'0');
    text += whole;
    if (d.size() > static_cast<std::size_t>(exponent)) {
      text += separator + d.substr(static_cast<std::size_t>(exponent));
    }
  } else {
    text += u"0" + std::u16string(1, separator) +
            std::u16string(static_cast<std::size_t>(-exponent), u'0') + d;
  }
  return text;
}

}  // namespace support
