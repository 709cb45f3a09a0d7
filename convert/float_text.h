#pragma once

#include <string>
#include <string_view>

namespace convert {

// Float display text: "0" for either zero, "INF" / "-INF", "NAN"; otherwise
// |v| rounded to 18 significant digits (to nearest), then to 15 (half up),
// trailing zeros dropped, written plainly when the decimal exponent X of
// 0.d1..dn * 10^X lies in -3..15 and as d1[.d2..dn]E[-]<X-1> otherwise.
// No grouping, no plus signs. The separator is the user's decimal separator.
std::u16string FloatToDisplayText(long double value, char16_t separator);

// Float text parse into 80-bit extended precision: leading spaces, optional
// sign, digits, optional separator and digits (at least one digit or the
// separator), optional E/e, sign and exponent digits (reading stops at 500; a
// digit left over fails), trailing spaces. The digits are gathered into one
// extended number and scaled by a power of ten in extended precision.
// Throws ConversionError "'<text>' is not a valid floating point value"; a
// result beyond the extended range fails the same way.
long double ParseFloat(std::u16string_view text, char16_t separator);

}  // namespace convert
