#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "convert/conversion_error.h"
#include "convert/float_text.h"

namespace convert {

namespace {

// The largest power of ten below the top of the extended range (~1.19e4932).
constexpr int kLargestFinitePowerOfTen = 4932;
// Exponent digits are read only while the exponent so far is below this.
constexpr int kExponentReadLimit = 500;
// Above this the gathered digits could overflow; further digits only scale.
constexpr long double kGatherLimit = 1e4900L;

bool IsDigit(char16_t c) {
  return c >= u'0' && c <= u'9';
}

// 10^n in extended precision by repeated squaring (exact up to 10^27).
long double PowerOfTen(int n) {
  long double result = 1;
  long double square = 10;
  for (; n > 0; n >>= 1) {
    if ((n & 1) != 0) {
      result *= square;
    }
    if (n > 1) {
      square *= square;
    }
  }
  return result;
}

// value * 10^n. Powers beyond the extended range are applied in steps so that
// a tiny result comes out as a subnormal or zero, not as 0 * inf.
long double ScaleByPowerOfTen(long double value, std::int64_t n) {
  if (value == 0 || n == 0) {
    return value;
  }
  if (n > 0) {
    return n > kLargestFinitePowerOfTen ? HUGE_VALL : value * PowerOfTen(static_cast<int>(n));
  }
  std::int64_t divisor_power = -n;
  while (divisor_power > kLargestFinitePowerOfTen && value != 0) {
    // The smaller, leftover power first keeps the value normal for longer.
    const std::int64_t part = divisor_power % kLargestFinitePowerOfTen;
    const int step = part == 0 ? kLargestFinitePowerOfTen : static_cast<int>(part);
    value /= PowerOfTen(step);
    divisor_power -= step;
  }
  return value / PowerOfTen(static_cast<int>(divisor_power));
}

// A cursor over the text; every reader advances it past what it accepts.
class FloatScanner {
 public:
  FloatScanner(std::u16string_view text, char16_t separator) : text_(text), separator_(separator) {}

  void SkipSpaces() {
    while (pos_ < text_.size() && text_[pos_] == u' ') {
      ++pos_;
    }
  }

  bool Accept(char16_t c) {
    if (pos_ < text_.size() && text_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }

  bool AcceptSeparator() { return Accept(separator_); }

  // Digits gathered as "times ten plus digit"; returns how many were read.
  std::int64_t GatherDigits(long double& number, std::int64_t& unscaled) {
    std::int64_t count = 0;
    for (; pos_ < text_.size() && IsDigit(text_[pos_]); ++pos_, ++count) {
      if (number < kGatherLimit) {
        number = number * 10 + (text_[pos_] - u'0');
      } else {
        ++unscaled;
      }
    }
    return count;
  }

  // Reads exponent digits while the value so far is below the limit; any
  // digit left over stays in the text and makes it fail.
  int ReadExponentDigits() {
    int exponent = 0;
    while (pos_ < text_.size() && IsDigit(text_[pos_]) && exponent < kExponentReadLimit) {
      exponent = exponent * 10 + (text_[pos_] - u'0');
      ++pos_;
    }
    return exponent;
  }

  bool AtEnd() const { return pos_ == text_.size(); }

 private:
  std::u16string_view text_;
  char16_t separator_;
  std::size_t pos_ = 0;
};

}  // namespace

long double ParseFloat(std::u16string_view text, char16_t separator) {
  FloatScanner scan(text, separator);
  scan.SkipSpaces();
  const bool negative = scan.Accept(u'-');
  if (!negative) {
    scan.Accept(u'+');
  }

  long double number = 0;
  // Digits that were counted but not gathered, because the number was already
  // near the top of the range: each stands for one factor of ten.
  std::int64_t unscaled_whole = 0;
  std::int64_t unscaled_fraction = 0;
  const std::int64_t whole_digits = scan.GatherDigits(number, unscaled_whole);
  const bool has_separator = scan.AcceptSeparator();
  const std::int64_t fraction_digits =
      has_separator ? scan.GatherDigits(number, unscaled_fraction) : 0;
  if (whole_digits == 0 && !has_separator) {
    throw InvalidFloatError(text);
  }

  int exponent = 0;
  if (scan.Accept(u'E') || scan.Accept(u'e')) {
    const bool negative_exponent = scan.Accept(u'-');
    if (!negative_exponent) {
      scan.Accept(u'+');
    }
    exponent = scan.ReadExponentDigits();
    exponent = negative_exponent ? -exponent : exponent;
  }
  scan.SkipSpaces();
  if (!scan.AtEnd()) {
    throw InvalidFloatError(text);
  }

  const std::int64_t power = exponent - (fraction_digits - unscaled_fraction) + unscaled_whole;
  const long double value = ScaleByPowerOfTen(number, power);
  if (std::isinf(value)) {
    throw InvalidFloatError(text);
  }
  return negative ? -value : value;
}

}  // namespace convert
