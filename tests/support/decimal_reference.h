#pragma once

#include <string>

namespace support {

// The float display text computed the slow, obvious way, as a reference for
// tests: the exact decimal expansion of the binary value in a digit string
// (decimal long multiplication by powers of 2 or 5), rounded on the digit string to 18
// digits (ties away from zero) and then to 15, laid out as the display rules
// say. It shares no code with the conversion unit.
std::u16string ReferenceDisplayText(long double value, char16_t separator);

}  // namespace support
