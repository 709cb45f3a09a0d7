#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "convert/digital_util.h"

namespace convert {

const std::array<std::u16string_view, 16> NibbleBits = {
    u"0000", u"0001", u"0010", u"0011", u"0100", u"0101", u"0110", u"0111",
    u"1000", u"1001", u"1010", u"1011", u"1100", u"1101", u"1110", u"1111",
};

std::int32_t HexToInt(std::u16string_view text) {
  // ParseInteger of "$" + text, without building that text: "$" leaves only
  // hex digits to read.
  const std::optional<std::uint32_t> pattern = TryParseHexDigits(text);
  if (!pattern) {
    throw InvalidIntegerError(u"$", text);
  }
  return static_cast<std::int32_t>(*pattern);
}

std::u16string IntToBin(std::int32_t value) {
  // The digits of the 32-bit pattern: a BIT reading is about the bits as
  // stored, so a negative value shows all 32 (its top bit is set) and zero
  // shows one digit rather than nothing.
  auto pattern = static_cast<std::uint32_t>(value);
  std::u16string reversed;
  do {
    reversed += (pattern & 1u) != 0 ? u'1' : u'0';
    pattern >>= 1;
  } while (pattern != 0);
  return std::u16string(reversed.rbegin(), reversed.rend());
}

std::int32_t BinToInt(std::u16string_view text) {
  std::uint32_t sum = 0;
  const std::size_t size = text.size();
  for (std::size_t i = 0; i < size; ++i) {
    const std::size_t distance = size - 1 - i;
    // Weights from 2^32 on vanish in 32-bit arithmetic.
    if (text[i] == u'1' && distance < 32) {
      sum += std::uint32_t{1} << distance;
    }
  }
  return static_cast<std::int32_t>(sum);
}

std::u16string HexToBin(std::u16string_view text) {
  std::u16string bits(text.size() * 4, u'0');
  // From the last character on, so that a failure names the last bad one.
  for (std::size_t i = text.size(); i-- > 0;) {
    if (!IsHexDigit(text[i])) {
      throw InvalidIntegerError(u"$", text.substr(i, 1));
    }
    NibbleBits[HexDigitValue(text[i])].copy(&bits[i * 4], 4);
  }
  return bits;
}

}  // namespace convert
