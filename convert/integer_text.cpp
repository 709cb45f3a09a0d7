/*
 * Converts between text and integers, in decimal and hexadecimal. Parsing skips leading spaces,
 * takes a sign and looks for a hex prefix, which decides between two digit readers; each must
 * consume the text to its end or gives no value. Both readers return an unsigned 32-bit number,
 * and the sign is applied last, so that the lowest negative value needs no special case.
 * Formatting also works on unsigned numbers and fills a fixed buffer from its end, as the lowest
 * digit comes out first.
 */
#include "convert/integer_text.h"

#include <cstddef>
#include <iterator>

#include "convert/conversion_error.h"

namespace convert {

namespace {

bool IsDecimalDigit(char16_t c) {
  return c >= u'0' && c <= u'9';
}

// Hex digits from `pos` to the end; at most eight significant ones. The
// result is the 32-bit pattern.
std::optional<std::uint32_t> ReadHexPattern(std::u16string_view text, std::size_t pos) {
  if (pos >= text.size()) {
    return std::nullopt;
  }
  std::uint32_t pattern = 0;
  int significant = 0;
  for (; pos < text.size(); ++pos) {
    if (!IsHexDigit(text[pos])) {
      return std::nullopt;
    }
    const int digit = HexDigitValue(text[pos]);
    // Leading zeros are not counted, so "0000000012345678" is accepted, while a ninth digit after
    // the first nonzero one is refused before it could shift bits out.
    if (significant > 0 || digit != 0) {
      if (++significant > 8) {
        return std::nullopt;
      }
    }
    pattern = (pattern << 4) | static_cast<std::uint32_t>(digit);
  }
  return pattern;
}

// Decimal digits from `pos` to the end, as a magnitude no larger than 2^31.
std::optional<std::uint32_t> ReadDecimalMagnitude(std::u16string_view text, std::size_t pos) {
  constexpr std::uint32_t kLargestMagnitude = 2147483648u;
  if (pos >= text.size()) {
    return std::nullopt;
  }
  std::uint32_t magnitude = 0;
  for (; pos < text.size(); ++pos) {
    if (!IsDecimalDigit(text[pos])) {
      return std::nullopt;
    }
    const std::uint32_t digit = text[pos] - u'0';
    // Tests before multiplying, so nothing overflows. After 214748364, the digit 8 passes
    // (2147483640 / 10 = 214748364) and 9 is refused (2147483639 / 10 = 214748363).
    if (magnitude > (kLargestMagnitude - digit) / 10) {
      return std::nullopt;
    }
    magnitude = magnitude * 10 + digit;
  }
  return magnitude;
}

// Length of a hex base prefix at `pos` ("$", "x", "X", "0x", "0X"), or 0.
std::size_t HexPrefixLength(std::u16string_view text, std::size_t pos) {
  // pos may equal the text's size, as after a lone "-"; rest is then empty and the result 0.
  const std::u16string_view rest = text.substr(pos);
  if (rest.starts_with(u'$') || rest.starts_with(u'x') || rest.starts_with(u'X')) {
    return 1;
  }
  if (rest.starts_with(u"0x") || rest.starts_with(u"0X")) {
    return 2;
  }
  return 0;
}

}  // namespace

std::optional<std::uint32_t> TryParseHexDigits(std::u16string_view text) {
  return ReadHexPattern(text, 0);
}

std::optional<std::int32_t> TryParseInteger(std::u16string_view text) {
  std::size_t pos = text.find_first_not_of(u' ');
  if (pos == std::u16string_view::npos) {
    return std::nullopt;
  }
  const bool negative = text[pos] == u'-';
  if (negative || text[pos] == u'+') {
    ++pos;
  }
  // Negation works on the unsigned pattern, so that "-$80000000" and
  // "-2147483648" stay defined.
  const auto apply_sign = [negative](std::uint32_t pattern) {
    // "-1" becomes 0xFFFFFFFF, which is -1 as signed. "$FFFFFFFF" gives the same without a sign.
    return static_cast<std::int32_t>(negative ? 0u - pattern : pattern);
  };
  // Tried before decimal, which would stop at the "x" of "0x10". A prefix without digits gives no
  // value.
  if (const std::size_t prefix = HexPrefixLength(text, pos); prefix > 0) {
    const std::optional<std::uint32_t> pattern = ReadHexPattern(text, pos + prefix);
    if (!pattern) {
      return std::nullopt;
    }
    return apply_sign(*pattern);
  }
  const std::optional<std::uint32_t> magnitude = ReadDecimalMagnitude(text, pos);
  // The magnitude reader lets 2147483648 through for the sake of "-2147483648"; without a minus it
  // is out of range.
  if (!magnitude || (!negative && *magnitude > 2147483647u)) {
    return std::nullopt;
  }
  return apply_sign(*magnitude);
}

std::int32_t ParseInteger(std::u16string_view text) {
  const std::optional<std::int32_t> value = TryParseInteger(text);
  if (!value) {
    throw InvalidIntegerError(text);
  }
  return *value;
}

std::u16string IntegerToHexText(std::int32_t value, int minDigits) {
  constexpr std::u16string_view kDigits = u"0123456789ABCDEF";
  auto pattern = static_cast<std::uint32_t>(value);
  char16_t buffer[8];
  std::size_t first = std::size(buffer);
  // The body runs at least once, so 0 gives "0". Eight places hold all 32 bits, four per digit.
  do {
    buffer[--first] = kDigits[pattern & 0xF];
    pattern >>= 4;
  } while (pattern != 0);
  const std::size_t digits = std::size(buffer) - first;
  // Compared as signed, so a zero or negative minDigits means no padding. 255 with minDigits 4 has
  // two digits and gets two zeros: "00FF".
  const std::size_t padding =
      minDigits > static_cast<int>(digits) ? static_cast<std::size_t>(minDigits) - digits : 0;
  std::u16string text(padding, u'0');
  text.append(buffer + first, digits);
  return text;
}

std::u16string IntegerToDecimalText(std::int32_t value) {
  // The magnitude of -2147483648 only fits unsigned.
  const std::uint32_t magnitude =
      value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
  std::u16string text = UnsignedToDecimalText(magnitude);
  if (value < 0) {
    text.insert(text.begin(), u'-');
  }
  return text;
}

std::u16string UnsignedToDecimalText(std::uint64_t value) {
  // Room for the largest 64-bit value, which has 20 digits.
  char16_t buffer[20];  // 18446744073709551615
  std::size_t first = std::size(buffer);
  do {
    buffer[--first] = static_cast<char16_t>(u'0' + value % 10);
    value /= 10;
  } while (value != 0);
  return std::u16string(buffer + first, std::end(buffer));
}

}  // namespace convert
