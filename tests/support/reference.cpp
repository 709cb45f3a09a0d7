/*
 * Parses integers, formats and reorders hex text, decodes single bit patterns and turns hex into
 * characters, giving the answers that other code is compared with. The functions are pure: they
 * keep no state and can be called in any order. Most work one character at a time on UTF-16 text
 * and share IsHex and HexValue, and those that can reject a text return an empty optional.
 * ReferenceFormat first compacts the data text, then maps a bad pair back to a position in the
 * uncompacted text.
 */
#include "tests/support/reference.h"

#include <cmath>
#include <limits>

namespace support {

bool IsHex(char16_t c) {
  return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
}

// The character must already have passed IsHex; anything outside the first two ranges is computed
// as a lower-case letter.
int HexValue(char16_t c) {
  if (c >= u'0' && c <= u'9') {
    return c - u'0';
  }
  if (c >= u'A' && c <= u'F') {
    return c - u'A' + 10;
  }
  return c - u'a' + 10;
}

namespace {

// Digits count from the first non-zero one, so leading zeros are free: "0000000012345678" passes
// and "100000000" is refused. Eight digits fill 32 bits exactly, so the value cannot overflow.
std::optional<std::uint32_t> HexPattern(std::u16string_view digits) {
  if (digits.empty()) {
    return std::nullopt;
  }
  std::uint32_t value = 0;
  int significant = 0;
  for (const char16_t c : digits) {
    if (!IsHex(c)) {
      return std::nullopt;
    }
    if (significant > 0 || HexValue(c) != 0) {
      ++significant;
    }
    if (significant > 8) {
      return std::nullopt;
    }
    value = value * 16 + static_cast<std::uint32_t>(HexValue(c));
  }
  return value;
}

std::optional<std::int64_t> DecimalMagnitude(std::u16string_view digits) {
  if (digits.empty()) {
    return std::nullopt;
  }
  std::int64_t value = 0;
  for (const char16_t c : digits) {
    if (c < u'0' || c > u'9') {
      return std::nullopt;
    }
    value = value * 10 + (c - u'0');
    // The limit is 2^31, one above the largest positive result, so that -2147483648 can still be
    // formed. Testing after each digit also keeps the 64-bit value from overflowing on a long
    // text.
    if (value > 2147483648LL) {
      return std::nullopt;
    }
  }
  return value;
}

}  // namespace

std::optional<std::int32_t> ReferenceParseInteger(std::u16string_view text) {
  std::size_t i = 0;
  // Only spaces in front are skipped. One after the sign or at the end stays in the digits and
  // makes the parse fail.
  while (i < text.size() && text[i] == u' ') {
    ++i;
  }
  bool negative = false;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
    negative = text[i] == u'-';
    ++i;
  }
  const std::u16string_view rest = text.substr(i);
  std::optional<std::u16string_view> hexDigits;
  if (!rest.empty() && (rest[0] == u'$' || rest[0] == u'x' || rest[0] == u'X')) {
    hexDigits = rest.substr(1);
  } else if (rest.size() >= 2 && rest[0] == u'0' && (rest[1] == u'x' || rest[1] == u'X')) {
    hexDigits = rest.substr(2);
  }
  if (hexDigits) {
    const auto pattern = HexPattern(*hexDigits);
    if (!pattern) {
      return std::nullopt;
    }
    // The negation wraps modulo 2^32 and the pattern is then read as signed: "$80000000" gives
    // -2147483648 and "-$FFFFFFFF" gives 1.
    const std::uint32_t value = negative ? 0U - *pattern : *pattern;
    return static_cast<std::int32_t>(value);
  }
  const auto magnitude = DecimalMagnitude(rest);
  if (!magnitude) {
    return std::nullopt;
  }
  const std::int64_t value = negative ? -*magnitude : *magnitude;
  // A magnitude of 2147483648 gets this far and is valid only with a minus sign.
  if (value > std::numeric_limits<std::int32_t>::max()) {
    return std::nullopt;
  }
  return static_cast<std::int32_t>(value);
}

std::u16string IntegerMessage(std::u16string_view text) {
  return u"''" + std::u16string(text) + u"'' is not a valid integer value";
}

std::u16string FloatMessage(std::u16string_view text) {
  return u"'" + std::u16string(text) + u"' is not a valid floating point value";
}

namespace {

// How many characters of the data text run through its n-th compact character.
int DataTextLengthThrough(std::u16string_view dataText, std::size_t n) {
  std::size_t seen = 0;
  for (std::size_t i = 0; i < dataText.size(); ++i) {
    const char16_t c = dataText[i];
    // The count goes up only for characters that CompactText keeps, so n is a one-based position
    // in the compact text.
    if (c != u' ' && c != u'\r' && c != u'\n' && ++seen == n) {
      return static_cast<int>(i + 1);
    }
  }
  return static_cast<int>(dataText.size());
}

}  // namespace

std::u16string CompactText(std::u16string_view text) {
  std::u16string compact;
  for (const char16_t c : text) {
    if (c != u' ' && c != u'\r' && c != u'\n') {
      compact += c;
    }
  }
  return compact;
}

std::u16string WithLineAdded(std::u16string_view text, std::u16string_view line) {
  std::u16string result(text);
  if (text.empty() || text.ends_with(u"\r\n")) {
    return result.append(line).append(u"\r\n");
  }
  return result.append(u"\r\n").append(line);
}

FormatOutcome ReferenceFormat(std::u16string_view dataText) {
  const std::u16string compact = CompactText(dataText);
  std::u16string result;
  const std::size_t pairs = compact.size() / 2;
  for (std::size_t i = 0; i < pairs; ++i) {
    const char16_t first = compact[2 * i];
    const char16_t second = compact[2 * i + 1];
    if (!IsHex(first) || !IsHex(second)) {
      // The second character of pair i is compact character 2 * i + 2, counted from one. In "1 2
      // G4" pair 1 is bad, and the fourth compact character ends at length 6.
      return {std::nullopt, DataTextLengthThrough(dataText, 2 * i + 2)};
    }
    if (i > 0) {
      result += u' ';
    }
    result += first;
    result += second;
  }
  // A character left without a partner becomes a group of its own and is not tested for being hex.
  if (compact.size() % 2 == 1) {
    if (!result.empty()) {
      result += u' ';
    }
    result += compact.back();
  }
  return {result, 0};
}

std::u16string ReferenceReorder(std::u16string_view text, int type, int order) {
  const std::u16string same(text);
  if (order == 0 || type == 0 || type == 5) {
    return same;
  }
  // Two, four or eight bytes of two digits each; a text of another length comes back unchanged.
  if (text.size() != 4 && text.size() != 8 && text.size() != 16) {
    return same;
  }
  const std::size_t groups = text.size() / 2;
  auto group = [&](std::size_t g) { return text.substr(2 * g, 2); };
  std::u16string out;
  for (std::size_t k = 0; k < groups; ++k) {
    std::size_t from = 0;
    if (groups == 2) {
      from = 1 - k;
    } else if (order == 1) {
      from = k ^ 1;
    } else if (order == 2) {
      from = groups - 1 - k;
    } else {
      // Reverses the two-byte pairs but keeps the order inside them: AABBCCDD becomes CCDDAABB.
      // Order 1 gives BBAADDCC and order 2 DDCCBBAA.
      from = (groups - 2 - (k & ~std::size_t{1})) + (k & 1);
    }
    out += group(from);
  }
  return out;
}

std::optional<char16_t> LastNonHexNonSpace(std::u16string_view text) {
  for (std::size_t i = text.size(); i > 0; --i) {
    const char16_t c = text[i - 1];
    if (c != u' ' && !IsHex(c)) {
      return c;
    }
  }
  return std::nullopt;
}

// Takes the pattern apart by hand: one sign bit, eight exponent bits, 23 fraction bits. "41200000"
// has exponent 130 and fraction 0.25, so it gives 1.25 * 2^3 = 10. Bits after the 32nd are
// ignored.
std::optional<double> ReferenceHexToSingle(std::u16string_view text) {
  if (LastNonHexNonSpace(text)) {
    return std::nullopt;
  }
  std::u16string bits;
  for (const char16_t c : text) {
    if (c != u' ') {
      for (int b = 3; b >= 0; --b) {
        bits += ((HexValue(c) >> b) & 1) != 0 ? u'1' : u'0';
      }
    }
  }
  // A text without digits gives negative zero, since no bits means a zero exponent and fraction.
  const bool negative = bits.empty() || bits[0] != u'0';
  int exponent = 0;
  for (std::size_t i = 1; i < bits.size() && i < 9; ++i) {
    exponent = exponent * 2 + (bits[i] == u'1' ? 1 : 0);
  }
  double fraction = 0;
  for (std::size_t i = 9; i < bits.size() && i < 32; ++i) {
    if (bits[i] == u'1') {
      // Bit 9 is the first fraction bit and weighs one half.
      fraction += std::ldexp(1.0, -static_cast<int>(i - 8));
    }
  }
  double magnitude = 0;
  if (exponent == 255) {
    magnitude = fraction == 0 ? std::numeric_limits<double>::infinity()
                              : std::numeric_limits<double>::quiet_NaN();
  } else if (exponent == 0) {
    // Zero and subnormals have no implied leading one, and their scale stays at 2^-126.
    magnitude = std::ldexp(fraction, -126);
  } else {
    magnitude = std::ldexp(1 + fraction, exponent - 127);
  }
  return negative ? -magnitude : magnitude;
}

std::u16string ReferenceHexToChars(std::u16string_view text) {
  std::u16string result;
  std::size_t i = 0;
  while (i < text.size()) {
    // Characters that are not hex are skipped only in front of a first digit.
    while (i < text.size() && !IsHex(text[i])) {
      ++i;
    }
    if (i == text.size()) {
      break;
    }
    int value = HexValue(text[i]);
    if (i + 1 < text.size() && IsHex(text[i + 1])) {
      value = value * 16 + HexValue(text[i + 1]);
    }
    result += static_cast<char16_t>(value);
    // Steps over two characters even when the second was not a digit: "4G41" gives the characters
    // 4 and 0x41.
    i += 2;
  }
  return result;
}

std::u16string DecimalText(std::int64_t value) {
  std::u16string out;
  for (const char c : std::to_string(value)) {
    out += static_cast<char16_t>(c);
  }
  return out;
}

}  // namespace support
