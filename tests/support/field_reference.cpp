/*
 * Works out the display text of one frame field in decimal, digit by digit. ReferenceFieldText
 * reorders the field's bytes, joins them into a word and turns an integer or BCD field into a
 * Number; scale and offset are parsed into the same form, and Multiply, Add and Text produce the
 * result. Floats, named bits and bad BCD leave early with a text of their own. The arithmetic
 * relies on digit strings without leading zeros, which Stripped provides.
 */
#include "tests/support/field_reference.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>

#include "tests/support/decimal_reference.h"
#include "tests/support/value_reference.h"

namespace support {
namespace {

// A signed number on a digit string: value = ± digits / 10^decimals.
struct Number {
  bool negative = false;
  std::string digits = "0";
  int decimals = 0;
};

std::string Stripped(std::string digits) {
  const std::size_t first = digits.find_first_not_of('0');
  // An empty or all-zero string becomes "0", the one form of zero that WithDecimals and Text
  // compare against.
  return first == std::string::npos ? "0" : digits.substr(first);
}

Number Parsed(const std::string& text) {
  Number number;
  std::string mantissa = text;
  long exponent = 0;
  if (const std::size_t e = text.find_first_of("eE"); e != std::string::npos) {
    mantissa = text.substr(0, e);
    exponent = std::strtol(text.c_str() + e + 1, nullptr, 10);
  }
  if (!mantissa.empty() && (mantissa[0] == '-' || mantissa[0] == '+')) {
    number.negative = mantissa[0] == '-';
    mantissa.erase(0, 1);
  }
  const std::size_t point = mantissa.find('.');
  if (point != std::string::npos) {
    number.decimals = static_cast<int>(mantissa.size() - point - 1);
    mantissa.erase(point, 1);
  }
  // The exponent only moves the point: "2.5e-1" has digits 25 and 1 + 1 = 2 decimals, which is
  // 0.25.
  number.decimals -= static_cast<int>(exponent);
  // Decimals must not stay negative, so the missing places become real zeros: "1e3" reaches -3
  // here and ends as 1000 with 0 decimals.
  if (number.decimals < 0) {
    mantissa.append(static_cast<std::size_t>(-number.decimals), '0');
    number.decimals = 0;
  }
  number.digits = Stripped(mantissa);
  return number;
}

// Without leading zeros the longer string is the larger number, and for equal lengths the order of
// the characters is the numeric order. A leading zero would break the first test.
int CompareMagnitude(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) {
    return a.size() < b.size() ? -1 : 1;
  }
  return a < b ? -1 : (a > b ? 1 : 0);
}

std::string AddMagnitudes(const std::string& a, const std::string& b) {
  std::string sum;
  int carry = 0;
  // The carry keeps the loop going past both strings: 95 + 7 needs a third round for the 1 of 102.
  for (std::size_t k = 0; k < std::max(a.size(), b.size()) || carry != 0; ++k) {
    const int da = k < a.size() ? a[a.size() - 1 - k] - '0' : 0;
    const int db = k < b.size() ? b[b.size() - 1 - k] - '0' : 0;
    const int digit = da + db + carry;
    sum.insert(sum.begin(), static_cast<char>('0' + digit % 10));
    carry = digit / 10;
  }
  return Stripped(sum);
}

// a - b for a >= b.
std::string SubtractMagnitudes(const std::string& a, const std::string& b) {
  std::string difference;
  int borrow = 0;
  for (std::size_t k = 0; k < a.size(); ++k) {
    int digit =
        (a[a.size() - 1 - k] - '0') - borrow - (k < b.size() ? b[b.size() - 1 - k] - '0' : 0);
    // A negative digit takes ten from the next place: 100 - 1 gives 9, 9 and 0 from the right, and
    // Stripped turns 099 into 99. With a < b the last borrow would be lost.
    borrow = digit < 0 ? 1 : 0;
    digit += borrow * 10;
    difference.insert(difference.begin(), static_cast<char>('0' + digit));
  }
  return Stripped(difference);
}

std::string MultiplyMagnitudes(const std::string& a, const std::string& b) {
  std::vector<int> product(a.size() + b.size(), 0);
  for (std::size_t i = 0; i < a.size(); ++i) {
    for (std::size_t j = 0; j < b.size(); ++j) {
      // Cells collect whole sums first, and carries are settled afterwards from the right. 12
      // times 34 collects 0, 3, 10, 8, which becomes 0408 and then 408.
      product[i + j + 1] += (a[i] - '0') * (b[j] - '0');
    }
  }
  for (std::size_t k = product.size() - 1; k > 0; --k) {
    product[k - 1] += product[k] / 10;
    product[k] %= 10;
  }
  std::string digits;
  for (const int digit : product) {
    digits += static_cast<char>('0' + digit);
  }
  return Stripped(digits);
}

Number Multiply(const Number& a, const Number& b) {
  return {a.negative != b.negative, MultiplyMagnitudes(a.digits, b.digits),
          a.decimals + b.decimals};
}

// `decimals` must not be less than the number already has, or the count of zeros would wrap. Zero
// keeps its single digit and only its decimals change.
Number WithDecimals(Number number, int decimals) {
  if (number.digits != "0") {
    number.digits.append(static_cast<std::size_t>(decimals - number.decimals), '0');
  }
  number.decimals = decimals;
  return number;
}

Number Add(Number a, Number b) {
  // Equal decimals line the two digit strings up, so they can be added as integers. 12.5 + -20
  // becomes 125 against 200; the larger magnitude gives the sign and the result is -7.5.
  const int decimals = std::max(a.decimals, b.decimals);
  a = WithDecimals(a, decimals);
  b = WithDecimals(b, decimals);
  if (a.negative == b.negative) {
    return {a.negative, AddMagnitudes(a.digits, b.digits), decimals};
  }
  if (CompareMagnitude(a.digits, b.digits) >= 0) {
    return {a.negative, SubtractMagnitudes(a.digits, b.digits), decimals};
  }
  return {b.negative, SubtractMagnitudes(b.digits, a.digits), decimals};
}

std::u16string Text(const Number& number, char16_t separator) {
  std::string digits = number.digits;
  if (number.decimals > 0) {
    const auto places = static_cast<std::size_t>(number.decimals);
    // Leaves at least one digit before the point: 5 with 3 decimals is padded to 0005 and shown as
    // 0.005.
    if (digits.size() <= places) {
      digits.insert(0, places + 1 - digits.size(), '0');
    }
    digits.insert(digits.size() - places, 1, '.');
  }
  std::u16string text(digits.begin(), digits.end());
  std::replace(text.begin(), text.end(), u'.', separator);
  const bool zero = number.digits == "0";
  // Zero loses its sign but keeps its decimals, so a negative scale times 0 does not show "-0.0".
  return number.negative && !zero ? u"-" + text : text;
}

std::u16string Decimal16(std::uint64_t value) {
  const std::string digits = std::to_string(value);
  return {digits.begin(), digits.end()};
}

}  // namespace

std::u16string ReferenceFieldText(std::span<const std::uint8_t> frame, const ReferenceField& field,
                                  char16_t separator) {
  const std::vector<std::uint8_t> bytes =
      Rearranged(frame.subspan(field.at, field.length), field.order);
  std::uint64_t word = 0;
  for (const std::uint8_t byte : bytes) {
    // The rearranged bytes are read most significant first, whatever the field's order was. The
    // word holds at most 8 bytes.
    word = word << 8 | byte;
  }
  Number value;
  if (field.kind == ReferenceField::kFloat) {
    long double x = 0;
    if (field.length == 4) {
      x = std::bit_cast<float>(static_cast<std::uint32_t>(word));
    } else {
      x = std::bit_cast<double>(word);
    }
    // Scaling is done in long double before the display rounding, so the float is not rounded to
    // its own width again.
    const long double scaled = x * std::strtold(field.scale.c_str(), nullptr) +
                               std::strtold(field.offset.c_str(), nullptr);
    return ReferenceDisplayText(scaled, separator);
  }
  if (field.kind == ReferenceField::kBcd) {
    std::string digits;
    for (const std::uint8_t byte : bytes) {
      // Both halves of the byte must be decimal digits; a single bad one replaces the whole text.
      if (byte >> 4 > 9 || (byte & 0xF) > 9) {
        return u"不是 BCD 码";
      }
      digits += static_cast<char>('0' + (byte >> 4));
      digits += static_cast<char>('0' + (byte & 0xF));
    }
    value.digits = Stripped(digits);
  } else if (!field.bits.empty()) {
    std::u16string names;
    for (std::size_t bit = 0; bit < 8 * field.length; ++bit) {
      if ((word >> bit & 1) != 0) {
        names += names.empty() ? u"" : u"、";
        names += bit < field.bits.size() && !field.bits[bit].empty() ? field.bits[bit]
                                                                     : u"位" + Decimal16(bit);
      }
    }
    return names.empty() ? u"无" : names;
  } else {
    const int bits = static_cast<int>(8 * field.length);
    const bool negative = field.isSigned && (word >> (bits - 1) & 1) != 0;
    // The magnitude of a negative two's-complement word: its complement plus one.
    std::uint64_t magnitude = word;
    if (negative) {
      // A shift by 64 would be undefined, so the full word has its own mask. For one byte, FE
      // gives 1 under the mask FF, plus one is 2; 80 gives 128, which fits because the magnitude
      // is unsigned.
      const std::uint64_t mask = bits == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << bits) - 1;
      magnitude = ((~word) & mask) + 1;
    }
    value.negative = negative;
    value.digits = std::to_string(magnitude);
  }
  return Text(Add(Multiply(value, Parsed(field.scale)), Parsed(field.offset)), separator);
}

}  // namespace support
