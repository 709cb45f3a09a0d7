/*
 * Writes a long double as decimal text with at most 15 significant digits and the caller's
 * separator. NaN, the infinities and zero are answered first. Other values go from their exact
 * digits through two roundings, and the decimal exponent then picks plain or E notation. A carry
 * that runs through all the digits raises that exponent, so it is settled before the choice.
 */
#include "tests/support/decimal_reference.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "tests/support/exact_digits.h"

namespace support {

namespace {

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
    // All nines were carried over: 999 becomes 100 with the exponent one higher.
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

  const ExactDigits exact = ExactDigitsOf(value);
  std::string digits = exact.digits;
  const int after_point = exact.afterPoint;
  digits.erase(0, digits.find_first_not_of('0'));
  int exponent = static_cast<int>(digits.size()) - after_point;  // 0.d1d2... * 10^exponent

  RoundTo(digits, exponent, 18, [](const std::string& rest) { return rest[0] >= '5'; });
  // Works on the result of the first rounding: if digits 16 to 19 are 4995, the first step makes
  // them 500 and this one rounds up, where a single rounding would go down.
  RoundTo(digits, exponent, 15, [](const std::string& rest) { return rest[0] >= '5'; });
  digits.erase(digits.find_last_not_of('0') + 1);

  std::u16string text = value < 0 ? u"-" : u"";
  const std::u16string d(digits.begin(), digits.end());
  // The value is 0.d1d2... times the power, so 1e15 has exponent 16 and prints as 1E15, while
  // 0.0001 has -3 and stays plain.
  if (exponent > 15 || exponent < -3) {
    text += d.substr(0, 1);
    if (d.size() > 1) {
      text += separator + d.substr(1);
    }
    const std::string power = std::to_string(exponent - 1);
    text += u"E" + std::u16string(power.begin(), power.end());
  } else if (exponent > 0) {
    std::u16string whole = d.substr(0, static_cast<std::size_t>(exponent));
    // Puts back zeros that were stripped: "12" with exponent 4 is 1200.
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
