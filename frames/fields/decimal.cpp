/*
 * Reads typed decimal numbers into an integer count of units and a number of decimals, and applies
 * a scale and offset to readings, without binary rounding where the reading is an integer.
 * ParseDecimal bounds digits and decimals to 18, which lets the other functions index kPowers by
 * the decimals and keep the units in 64 bits. ScaledIntegerText works in 128 bits and shares
 * PointedText with DecimalText, while ScaledFloat goes through long double.
 */
#include "frames/fields/decimal.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace frames::fields {
namespace {

constexpr std::u16string_view kBadNumber = u"不是数：应为整数或小数，例如 0.1、-40、1.5E-3";
constexpr std::u16string_view kTooLong = u"数字太多：最多 18 位有效数字和 18 位小数";

bool IsDigit(char16_t c) {
  return c >= u'0' && c <= u'9';
}

// 10^0 .. 10^18
constexpr std::array<std::int64_t, 19> MakePowers() {
  std::array<std::int64_t, 19> powers{};
  powers[0] = 1;
  for (std::size_t index = 1; index < powers.size(); ++index) {
    powers[index] = powers[index - 1] * 10;
  }
  return powers;
}
constexpr std::array<std::int64_t, 19> kPowers = MakePowers();

bool MultiplyChecked(Int128 a, Int128 b, Int128& out) {
  return !__builtin_mul_overflow(a, b, &out);
}

std::u16string UnsignedText(Int128 magnitude) {
  std::u16string digits;
  // The test comes last so that zero still gives one digit.
  do {
    digits.insert(digits.begin(), static_cast<char16_t>(u'0' + static_cast<int>(magnitude % 10)));
    magnitude /= 10;
  } while (magnitude != 0);
  return digits;
}

// The units with the point `decimals` from the end, zeros in front as needed.
std::u16string PointedText(Int128 units, int decimals, char16_t separator) {
  const bool negative = units < 0;
  std::u16string digits = UnsignedText(negative ? -units : units);
  if (decimals > 0) {
    const auto places = static_cast<std::size_t>(decimals);
    if (digits.size() <= places) {
      // Pads to one digit more than the places, so a zero stands before the point: 5 units with 2
      // decimals go from "5" to "005" to "0.05".
      digits.insert(0, places + 1 - digits.size(), u'0');
    }
    digits.insert(digits.size() - places, 1, separator);
  }
  return negative ? u"-" + digits : digits;
}

}  // namespace

bool Decimal::IsOne() const {
  // Compares the value and not the form: 1.00, held as 100 units with 2 decimals, is one too. The
  // range is tested first because it bounds the index into kPowers.
  return decimals >= 0 && decimals <= kMaxDecimalDigits && units == kPowers[decimals];
}

long double Decimal::Value() const {
  return static_cast<long double>(units) / static_cast<long double>(kPowers[decimals]);
}

DecimalParse ParseDecimal(std::u16string_view text, char16_t separator) {
  while (!text.empty() && text.front() == u' ') {
    text.remove_prefix(1);
  }
  while (!text.empty() && text.back() == u' ') {
    text.remove_suffix(1);
  }
  std::size_t at = 0;
  bool negative = false;
  if (at < text.size() && (text[at] == u'-' || text[at] == u'+')) {
    negative = text[at] == u'-';
    ++at;
  }
  std::string digits;  // without leading zeros
  int decimals = 0;
  bool anyDigit = false;
  bool point = false;
  for (; at < text.size(); ++at) {
    const char16_t c = text[at];
    if (IsDigit(c)) {
      anyDigit = true;
      // A leading zero is left out of the digits but still counts as a decimal after the point:
      // 0.05 gives "5" with 2 decimals.
      if (!digits.empty() || c != u'0') {
        digits += static_cast<char>(c);
      }
      decimals += point ? 1 : 0;
    } else if ((c == u'.' || c == separator) && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (!anyDigit) {
    return {std::nullopt, std::u16string(kBadNumber)};
  }
  if (at < text.size() && (text[at] == u'e' || text[at] == u'E')) {
    ++at;
    bool negativeExponent = false;
    if (at < text.size() && (text[at] == u'-' || text[at] == u'+')) {
      negativeExponent = text[at] == u'-';
      ++at;
    }
    if (at == text.size() || !IsDigit(text[at])) {
      return {std::nullopt, std::u16string(kBadNumber)};
    }
    int exponent = 0;
    for (; at < text.size() && IsDigit(text[at]); ++at) {
      // The cap keeps a long run of exponent digits from overflowing int.
      exponent = std::min(exponent * 10 + (text[at] - u'0'), 1000);
    }
    // 1.5E-3 goes from 1 decimal to 4, so its 15 units read 0.0015; 1.5E3 goes to -2, and the step
    // below makes it 1500.
    decimals += negativeExponent ? exponent : -exponent;
  }
  if (at != text.size()) {
    return {std::nullopt, std::u16string(kBadNumber)};
  }
  // A positive exponent past the decimals appends zeros.
  if (decimals < 0) {
    if (!digits.empty()) {
      digits.append(static_cast<std::size_t>(-decimals), '0');
    }
    decimals = 0;
  }
  // Trailing zeros count, including those an exponent appended. With at most 18 digits the number
  // stays below 10^18, so the units built below fit 64 bits.
  if (digits.size() > static_cast<std::size_t>(kMaxDecimalDigits) || decimals > kMaxDecimalDigits) {
    return {std::nullopt, std::u16string(kTooLong)};
  }
  std::int64_t units = 0;
  for (const char digit : digits) {
    units = units * 10 + (digit - '0');
  }
  return {Decimal{negative ? -units : units, decimals}, {}};
}

std::u16string DecimalText(const Decimal& value, char16_t separator) {
  return PointedText(value.units, value.decimals, separator);
}

std::optional<std::u16string> ScaledIntegerText(Int128 value, const Decimal& k, const Decimal& b,
                                                char16_t separator) {
  const int decimals = std::max(k.decimals, b.decimals);
  Int128 product = 0;
  Int128 scaled = 0;
  Int128 shifted = 0;
  Int128 sum = 0;
  // Both terms are brought to the same decimals before they are added: 235 with k = 0.1 and b =
  // -40 gives 235 - 400 = -165 units at 1 decimal, "-16.5". An overflow in one of the four steps
  // gives no text.
  if (!MultiplyChecked(value, k.units, product) ||
      !MultiplyChecked(product, kPowers[decimals - k.decimals], scaled) ||
      !MultiplyChecked(b.units, kPowers[decimals - b.decimals], shifted) ||
      __builtin_add_overflow(scaled, shifted, &sum)) {
    return std::nullopt;
  }
  return PointedText(sum, decimals, separator);
}

long double ScaledFloat(long double value, const Decimal& k, const Decimal& b) {
  if (k.IsOne() && b.IsZero()) {
    // Returned untouched, since adding a zero offset would turn a negative zero positive.
    return value;
  }
  return value * k.Value() + b.Value();
}

}  // namespace frames::fields
