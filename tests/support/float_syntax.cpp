/*
 * Checks a typed float by one pass from left to right and rebuilds it in the C form as it goes.
 * Any character left at the end rejects the text.
 */
#include "tests/support/float_syntax.h"

namespace support {

namespace {

bool IsDigit(char16_t c) {
  return c >= u'0' && c <= u'9';
}

}  // namespace

std::optional<FloatSyntax> ReadFloatSyntax(std::u16string_view text, char16_t separator) {
  std::size_t i = 0;
  // Past the end this yields U+FFFF, which is no digit, sign or blank, so the loops need no length
  // checks.
  auto at = [&](std::size_t k) { return k < text.size() ? text[k] : u'\xFFFF'; };
  while (at(i) == u' ') {
    ++i;
  }
  FloatSyntax syntax;
  if (at(i) == u'+' || at(i) == u'-') {
    syntax.ascii += static_cast<char>(at(i++));
  }
  bool mantissa = false;
  std::string digits;
  while (IsDigit(at(i))) {
    digits += static_cast<char>(at(i++));
    mantissa = true;
  }
  digits += '.';
  int fractionDigits = 0;
  if (at(i) == separator) {
    ++i;
    mantissa = true;
    while (IsDigit(at(i))) {
      digits += static_cast<char>(at(i++));
      ++fractionDigits;
    }
  }
  if (!mantissa) {
    return std::nullopt;
  }
  syntax.ascii += digits.size() == 1 ? "0." : digits;
  int exponent = 0;
  if (at(i) == u'e' || at(i) == u'E') {
    ++i;
    bool negative = false;
    if (at(i) == u'+' || at(i) == u'-') {
      negative = at(i++) == u'-';
    }
    // Stops once the exponent reaches 500, so it cannot exceed 4999 and the int cannot overflow.
    while (IsDigit(at(i)) && exponent < 500) {
      exponent = exponent * 10 + (at(i++) - u'0');
    }
    if (IsDigit(at(i))) {
      return std::nullopt;
    }
    exponent = negative ? -exponent : exponent;
    syntax.ascii += "e" + std::to_string(exponent);
  }
  while (at(i) == u' ') {
    ++i;
  }
  if (i != text.size()) {
    return std::nullopt;
  }
  // "1.25e3" gives 3 - 2 = 1, as 125 times 10 is the same value.
  syntax.powerOfTen = exponent - fractionDigits;
  return syntax;
}

}  // namespace support
