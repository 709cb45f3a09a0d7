#pragma once

// The conversion unit: pure functions between hex text, bit text, 32-bit
// integers, singles and characters. Every length and position counts UTF-16
// code units; every failure is a ConversionError with the message to show.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "convert/conversion_error.h"
#include "convert/float_text.h"
#include "convert/integer_text.h"

namespace convert {

// The four binary digits of 0..15, most significant first.
extern const std::array<std::u16string_view, 16> NibbleBits;

// ParseInteger of "$" + text: hex digits only, at most eight significant.
// The error names the parsed text, "$" included.
std::int32_t HexToInt(std::u16string_view text);

// Binary digits, most significant first, no leading zeros; 0 gives "0" and a
// negative value the 32 digits of its two's-complement pattern.
std::u16string IntToBin(std::int32_t value);

// Sum of 2^(distance from the end) over the "1" characters, in 32-bit
// arithmetic; every other character is a zero bit.
std::int32_t BinToInt(std::u16string_view text);

// Four bit characters per hex digit, in the text's order. Characters are
// checked from the last one, so the error names the last non-hex character.
std::u16string HexToBin(std::u16string_view text);

// Sum of 2^-k over positions k (from 1 at the left) holding "1".
double BinToFraction(std::u16string_view text);

// Eight upper-case hex digits of the single's bit pattern.
std::u16string SingleToHex(float value);

// Spaces removed, then read field by field (sign, 8-bit exponent, 23-bit
// fraction) from the bit text; short texts read as if zero-padded, digits
// after the eighth ignored. Always exactly a single value.
double HexToSingle(std::u16string_view text);

// Rounds to the nearest single, ties to even. Zeros and subnormals pass
// silently; infinities and NaN unchanged. Throws "Floating point overflow"
// when the rounded magnitude would exceed FLT_MAX.
float StoreSingle(long double value);

// One character per hex piece (a pair, or a lone digit before a non-hex
// character or the end); non-hex characters are skipped. Never fails.
std::u16string HexToChars(std::u16string_view text);

}  // namespace convert
