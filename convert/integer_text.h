#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace convert {

// Integer text parse. Accepts: leading U+0020 spaces only; an optional "+" or
// "-"; then either decimal digits to the end of the text (value within
// -2147483648..2147483647), or "$", "x", "X", "0x" or "0X" followed by hex
// digits to the end (at most eight significant digits, read as a 32-bit
// pattern; "-" negates that pattern in two's complement). Nothing may follow
// the number. Throws ConversionError "''<text>'' is not a valid integer value"
// with the whole text as received.
std::int32_t ParseInteger(std::u16string_view text);

// The same rules; no value instead of the error.
std::optional<std::int32_t> TryParseInteger(std::u16string_view text);

// Hex digits only, at least one, at most eight significant: the 32-bit
// pattern, or none. What TryParseInteger reads after a "$".
std::optional<std::uint32_t> TryParseHexDigits(std::u16string_view text);

// The 32-bit pattern as unsigned upper-case hex, no prefix, padded with "0" on
// the left to minDigits and never cut ( -1 gives FFFFFFFF for any minDigits ).
std::u16string IntegerToHexText(std::int32_t value, int minDigits);

// "-" for a negative value, then the digits; no grouping, no leading zeros.
std::u16string IntegerToDecimalText(std::int32_t value);

// The decimal digits of a count, a number or an address: no sign, no
// grouping, no leading zeros.
std::u16string UnsignedToDecimalText(std::uint64_t value);

// True for 0-9, A-F, a-f only (a code unit, not a code point: U+0141 is not a digit).
constexpr bool IsHexDigit(char16_t c) {
  return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
}

// The value 0..15 of a character for which IsHexDigit holds.
constexpr int HexDigitValue(char16_t c) {
  if (c >= u'0' && c <= u'9') {
    return c - u'0';
  }
  return (c >= u'a' ? c - u'a' : c - u'A') + 10;
}

}  // namespace convert
