#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace support {

// A text in the syntax of the float text parse, rewritten for the C library's
// strtold and strtof in the "C" locale: sign, digits with "." as the point,
// "e" and the exponent.
struct FloatSyntax {
  std::string ascii;
  int powerOfTen = 0;  // the exponent minus the digits after the separator
};

// Spaces, an optional sign, digits with at most one separator (at least one
// digit or the separator), an optional E or e with a sign and digits (a digit
// left over once the exponent reaches 500 breaks the syntax), spaces. No value
// for any other text.
std::optional<FloatSyntax> ReadFloatSyntax(std::u16string_view text, char16_t separator);

}  // namespace support
