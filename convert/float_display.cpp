#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>

#include "convert/exact_decimal.h"
#include "convert/float_text.h"

namespace convert {

namespace {

constexpr std::uint64_t kTenTo14 = 100000000000000;
constexpr std::uint64_t kTenTo15 = 1000000000000000;
constexpr std::uint64_t kTenTo17 = 100000000000000000;
constexpr std::uint64_t kTenTo18 = 1000000000000000000;

// Up to 15 significant digits and X with |v| = 0.d1..dn * 10^X.
struct DisplayDigits {
  std::array<char16_t, 15> buffer{};
  std::size_t count = 0;
  int exponent = 0;

  std::u16string_view digits() const { return {buffer.data(), count}; }
};

// First to 18 digits (to nearest), then to 15 (a 16th digit of 5 or more
// rounds up). The two steps are kept apart on purpose: ...4999|7 becomes
// ...5000 first, which then rounds up.
DisplayDigits RoundForDisplay(const DecimalPrefix& prefix) {
  int exponent = prefix.exponent;
  std::uint64_t digits18 = prefix.digits / 10;
  const std::uint64_t digit19 = prefix.digits % 10;
  // On an exact tie the choice cannot reach the 16th digit (only a 9 carries),
  // so ties go to even like the hardware does.
  if (digit19 > 5 || (digit19 == 5 && (prefix.more || digits18 % 2 == 1))) {
    ++digits18;
  }
  if (digits18 == kTenTo18) {
    digits18 = kTenTo17;
    ++exponent;
  }
  std::uint64_t digits15 = digits18 / 1000;
  if (digits18 / 100 % 10 >= 5) {
    ++digits15;
  }
  if (digits15 == kTenTo15) {
    digits15 = kTenTo14;
    ++exponent;
  }
  for (; digits15 % 10 == 0; digits15 /= 10) {
  }
  DisplayDigits result;
  result.exponent = exponent;
  for (std::uint64_t rest = digits15; rest > 0; rest /= 10) {
    ++result.count;
  }
  for (std::size_t i = result.count; i-- > 0; digits15 /= 10) {
    result.buffer[i] = static_cast<char16_t>(u'0' + digits15 % 10);
  }
  return result;
}

void AppendDecimal(std::u16string& text, int value) {
  char16_t buffer[12];
  std::size_t first = std::size(buffer);
  do {
    buffer[--first] = static_cast<char16_t>(u'0' + value % 10);
    value /= 10;
  } while (value > 0);
  text.append(buffer + first, std::end(buffer));
}

// d1[.d2..dn]E[-]<X-1>
void AppendScientific(std::u16string& text, const DisplayDigits& d, char16_t separator) {
  const std::u16string_view digits = d.digits();
  text += digits[0];
  if (digits.size() > 1) {
    text += separator;
    text += digits.substr(1);
  }
  text += u'E';
  const int power = d.exponent - 1;
  if (power < 0) {
    text += u'-';
  }
  AppendDecimal(text, power < 0 ? -power : power);
}

// The first X digits (zeros when they run out), then the rest after the
// separator.
void AppendWhole(std::u16string& text, const DisplayDigits& d, char16_t separator) {
  const std::u16string_view digits = d.digits();
  const auto whole = static_cast<std::size_t>(d.exponent);
  if (digits.size() <= whole) {
    text += digits;
    text.append(whole - digits.size(), u'0');
  } else {
    text += digits.substr(0, whole);
    text += separator;
    text += digits.substr(whole);
  }
}

// "0", the separator, -X zeros, the digits.
void AppendFraction(std::u16string& text, const DisplayDigits& d, char16_t separator) {
  text += u'0';
  text += separator;
  text.append(static_cast<std::size_t>(-d.exponent), u'0');
  text += d.digits();
}

}  // namespace

std::u16string FloatToDisplayText(long double value, char16_t separator) {
  if (std::isnan(value)) {
    return u"NAN";
  }
  if (std::isinf(value)) {
    return value < 0 ? u"-INF" : u"INF";
  }
  if (value == 0) {
    return u"0";
  }
  const DisplayDigits d = RoundForDisplay(LeadingDecimalDigits(std::fabs(value)));
  std::u16string text;
  text.reserve(24);
  if (std::signbit(value)) {
    text += u'-';
  }
  if (d.exponent > 15 || d.exponent < -3) {
    AppendScientific(text, d, separator);
  } else if (d.exponent > 0) {
    AppendWhole(text, d, separator);
  } else {
    AppendFraction(text, d, separator);
  }
  return text;
}

}  // namespace convert
