#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "convert/digital_util.h"

namespace convert {

namespace {

// Characters [first, first + count) of a bit text, as far as they are present.
std::u16string_view Field(std::u16string_view bits, std::size_t first, std::size_t count) {
  return first < bits.size() ? bits.substr(first, count) : std::u16string_view();
}

// The first eight characters that are not spaces: all the fields use. The
// rest of the text is only checked.
std::u16string LeadingDigits(std::u16string_view text) {
  constexpr std::size_t kSingleDigits = 8;
  std::u16string kept;
  for (const char16_t c : text) {
    if (kept.size() == kSingleDigits) {
      break;
    }
    if (c != u' ') {
      kept += c;
    }
  }
  return kept;
}

}  // namespace

double BinToFraction(std::u16string_view text) {
  // From the last character to the first, the weight doubling at each step.
  // The choice is arithmetic rather than a branch: the bits are random.
  double sum = 0.0;
  double weight = std::ldexp(1.0, -static_cast<int>(text.size()));
  for (std::size_t k = text.size(); k > 0; --k, weight *= 2) {
    sum += text[k - 1] == u'1' ? weight : 0.0;
  }
  return sum;
}

std::u16string SingleToHex(float value) {
  return IntegerToHexText(std::bit_cast<std::int32_t>(value), 8);
}

double HexToSingle(std::u16string_view text) {
  // As HexToBin of the text without its spaces would fail: on the last
  // character that is not a hex digit.
  const auto bad = std::find_if(text.rbegin(), text.rend(),
                                [](char16_t c) { return c != u' ' && !IsHexDigit(c); });
  if (bad != text.rend()) {
    throw InvalidIntegerError(u"$", std::u16string_view(&*bad, 1));
  }
  const std::u16string bits = HexToBin(LeadingDigits(text));
  const int exponent = BinToInt(Field(bits, 1, 8));
  const double fraction = BinToFraction(Field(bits, 9, 23));
  // The empty bit text has no "0" sign bit, so it reads as negative.
  const bool negative = bits.empty() || bits[0] != u'0';

  double magnitude = 0.0;
  if (exponent == 255) {
    magnitude = fraction == 0.0 ? std::numeric_limits<double>::infinity()
                                : std::numeric_limits<double>::quiet_NaN();
  } else if (exponent == 0) {
    magnitude = std::ldexp(fraction, -126);
  } else {
    magnitude = std::ldexp(1.0 + fraction, exponent - 127);
  }
  return negative ? -magnitude : magnitude;
}

float StoreSingle(long double value) {
  // Half an ulp above the largest single: from here on, nearest-even rounding
  // would give infinity. Checked before the cast so that no trap is needed.
  constexpr long double kOverflowThreshold = 0x1p128L - 0x1p103L;
  if (std::isfinite(value) && std::fabs(value) >= kOverflowThreshold) {
    throw FloatOverflowError();
  }
  // The cast rounds to nearest, ties to even, subnormals included.
  return static_cast<float>(value);
}

}  // namespace convert
