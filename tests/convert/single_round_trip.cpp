/*
 * Sends a bit pattern through hex, display text and back, describing the failure if the final hex
 * differs or a conversion throws; RoundTrips tells which patterns can return unchanged.
 */
#include "single_round_trip.h"

#include <string>

#include "convert/digital_util.h"

namespace convert_test {

bool RoundTrips(std::uint32_t bits) {
  constexpr std::uint32_t kExponentMask = 0x7F800000;
  // Infinities and NaN display as texts that ParseFloat rejects, and negative zero displays as
  // "0", which comes back as 00000000.
  return (bits & kExponentMask) != kExponentMask && bits != 0x80000000;
}

std::optional<std::string> RoundTripFailure(std::uint32_t bits, char16_t separator) {
  const std::u16string hex = convert::IntegerToHexText(static_cast<std::int32_t>(bits), 8);
  // Declared outside the try so that the handler can show it; still empty if an earlier step
  // threw.
  std::u16string display;
  try {
    display = convert::FloatToDisplayText(convert::HexToSingle(hex), separator);
    const std::u16string back =
        convert::SingleToHex(convert::StoreSingle(convert::ParseFloat(display, separator)));
    if (back == hex) {
      return std::nullopt;
    }
    return convert::ToUtf8(hex + u" -> " + display + u" -> " + back);
  } catch (const convert::ConversionError& error) {
    return convert::ToUtf8(hex + u" -> " + display + u": ") + error.what();
  }
}

}  // namespace convert_test
