#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace convert_test {

// Runs one bit pattern through the converter's two directions: hex text ->
// HexToSingle -> display text -> ParseFloat -> StoreSingle -> SingleToHex.
// Gives a description when the hex text that comes back differs (or a step
// fails), nothing when it matches.
std::optional<std::string> RoundTripFailure(std::uint32_t bits, char16_t separator);

// Finite and not negative zero: the patterns that must come back unchanged.
// (Negative zero displays as 0; infinities and NaN as INF and NAN, which the
// parse rejects.)
bool RoundTrips(std::uint32_t bits);

}  // namespace convert_test
