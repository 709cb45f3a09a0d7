/*
 * Finds by brute force where a byte sequence holds a wanted value, and reads that value, or a
 * range, from text. ReadValueText produces the ReferenceValue that ReferenceValueHits looks for:
 * it takes words of several widths at each offset, rearranges their bytes in four orders and reads
 * them as integers, BCD, floats or scaled integers. Each reading goes through Matches, which
 * compares it on decimal digit strings, so no binary rounding enters the result. Doubles serve
 * only for rough size estimates that avoid writing out long floats.
 */
#include "tests/support/value_reference.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>

#include "tests/support/exact_digits.h"

namespace support {
namespace {

// --- Exact decimals on digit strings ------------------------------------------

std::string StripLeadingZeros(std::string digits) {
  // For an all-zero string the search finds nothing and the minimum erases the whole string, so
  // zero becomes the empty string. CompareMagnitudes and PlainText rely on that.
  digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));
  return digits;
}

bool IsZero(const Decimal& value) {
  return value.digits.find_first_not_of('0') == std::string::npos;
}

// Adds one to the digit string, which may grow by a digit.
void Increment(std::string& digits) {
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    if (*it != '9') {
      ++*it;
      return;
    }
    *it = '0';
  }
  // Reached only when each digit was a nine: "999" has become "000" and now turns into "1000".
  digits.insert(digits.begin(), '1');
}

// Compares without the signs. The size of the stripped digits plus the exponent gives the place of
// the first digit: 1.5 is "15" with exponent -1 and leads at 1, 20 leads at 2. Comparing these
// places first means that a huge exponent never has to be written out as zeros.
int CompareMagnitudes(const Decimal& a, const Decimal& b) {
  const std::string da = StripLeadingZeros(a.digits);
  const std::string db = StripLeadingZeros(b.digits);
  if (da.empty() || db.empty()) {
    return da.empty() == db.empty() ? 0 : (da.empty() ? -1 : 1);
  }
  const long long leadA = static_cast<long long>(da.size()) + a.exponent;
  const long long leadB = static_cast<long long>(db.size()) + b.exponent;
  if (leadA != leadB) {
    return leadA < leadB ? -1 : 1;
  }
  // Same leading place: the digit strings compare once padded to one length.
  std::string pa = da;
  std::string pb = db;
  pa.resize(std::max(pa.size(), pb.size()), '0');
  pb.resize(pa.size(), '0');
  return pa < pb ? -1 : (pa > pb ? 1 : 0);
}

// --- Reading the value text ------------------------------------------------------

bool IsDigit(char16_t c) {
  return c >= u'0' && c <= u'9';
}

std::u16string_view Trimmed(std::u16string_view text) {
  while (!text.empty() && text.front() == u' ') {
    text.remove_prefix(1);
  }
  while (!text.empty() && text.back() == u' ') {
    text.remove_suffix(1);
  }
  return text;
}

// Changes ASCII letters only and keeps the length, so a prefix found in the lowered text has the
// same length in the original.
std::u16string Lower(std::u16string_view text) {
  std::u16string lower(text);
  for (char16_t& c : lower) {
    if (c >= u'A' && c <= u'Z') {
      c = static_cast<char16_t>(c - u'A' + u'a');
    }
  }
  return lower;
}

// Reads an optional sign and then inf, nan, a hex integer or a decimal, and refuses the text if
// anything is left over. The sign of nan is dropped, while hex takes one: "-$10" is -16.
std::optional<ReferenceNumber> ReadNumber(std::u16string_view text, char16_t separator) {
  ReferenceNumber number;
  bool negative = false;
  if (!text.empty() && (text[0] == u'+' || text[0] == u'-')) {
    negative = text[0] == u'-';
    text.remove_prefix(1);
  }
  const std::u16string lower = Lower(text);
  if (lower == u"inf") {
    number.kind = negative ? ReferenceNumber::kNegativeInfinity : ReferenceNumber::kInfinity;
    return number;
  }
  if (lower == u"nan") {
    number.kind = ReferenceNumber::kNaN;
    return number;
  }
  number.number.negative = negative;
  std::u16string_view hex;
  if (lower.starts_with(u"0x")) {
    hex = text.substr(2);
  } else if (lower.starts_with(u"$")) {
    hex = text.substr(1);
  }
  if (lower.starts_with(u"0x") || lower.starts_with(u"$")) {
    if (hex.empty()) {
      return std::nullopt;
    }
    std::uint64_t value = 0;
    int significant = 0;
    for (const char16_t c : Lower(hex)) {
      const std::size_t digit = std::u16string_view(u"0123456789abcdef").find(c);
      if (digit == std::u16string_view::npos) {
        return std::nullopt;
      }
      // Leading zeros are not counted; sixteen significant digits fill the 64 bits exactly, so the
      // value cannot overflow.
      significant += significant > 0 || digit != 0 ? 1 : 0;
      if (significant > 16) {
        return std::nullopt;
      }
      value = value * 16 + digit;
    }
    number.number.digits = std::to_string(value);
    return number;
  }
  // The digits on both sides of the point go into one string, and the fraction only lowers the
  // exponent. "1.50e1" gives digits 150, exponent -1 and one decimal place.
  std::size_t i = 0;
  long long fraction = 0;
  while (i < text.size() && IsDigit(text[i])) {
    number.number.digits += static_cast<char>(text[i++]);
  }
  // A period is accepted besides the given separator.
  if (i < text.size() && (text[i] == u'.' || text[i] == separator)) {
    ++i;
    while (i < text.size() && IsDigit(text[i])) {
      number.number.digits += static_cast<char>(text[i++]);
      ++fraction;
    }
  }
  // At least one digit is needed, on either side of the point: "5." and ".5" pass, "." does not.
  if (number.number.digits.empty()) {
    return std::nullopt;
  }
  long long exponent = 0;
  if (i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
    ++i;
    bool negativeExponent = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
      negativeExponent = text[i++] == u'-';
    }
    if (i == text.size()) {
      return std::nullopt;
    }
    // The cap also keeps the multiplication from overflowing on a long run of digits.
    for (; i < text.size() && IsDigit(text[i]); ++i) {
      // Far beyond any double, an exponent changes nothing that can be found.
      exponent = std::min(1'000'000'000LL, exponent * 10 + (text[i] - u'0'));
    }
    exponent = negativeExponent ? -exponent : exponent;
  }
  if (i != text.size()) {
    return std::nullopt;
  }
  number.number.exponent = exponent - fraction;
  // Places after the point that the text states, which set how far a reading is rounded. They are
  // negative when the exponent outweighs the fraction: "15e3" gives -3, so readings are rounded to
  // thousands.
  number.decimals = fraction - exponent;
  return number;
}

// Infinities and numbers on one line.
int CompareEnds(const ReferenceNumber& a, const ReferenceNumber& b) {
  // NaN would rank with the numbers here, so ReadValueText turns it away before calling.
  const auto rank = [](const ReferenceNumber& n) {
    return n.kind == ReferenceNumber::kNegativeInfinity ? -1
           : n.kind == ReferenceNumber::kInfinity       ? 1
                                                        : 0;
  };
  if (rank(a) != rank(b) || rank(a) != 0) {
    return rank(a) < rank(b) ? -1 : (rank(a) > rank(b) ? 1 : 0);
  }
  return Compare(a.number, b.number);
}

// --- Readings -------------------------------------------------------------------

// A reading of a word: a number, or an infinity or nan of a float.
struct Reading {
  ReferenceNumber::Kind kind = ReferenceNumber::kNumber;
  // Finite floats are written out only when needed: a subnormal has hundreds
  // of digits.
  std::optional<double> value;
  Decimal number;
  bool integer = true;

  // Writes the float out on the first call and clears `value`, so later comparisons of this
  // reading skip the estimates and use the digits.
  const Decimal& Number() {
    if (value) {
      number = ExactDecimalOf(*value);
      value.reset();
    }
    return number;
  }
};

Reading FloatReading(double value) {
  Reading reading;
  reading.integer = false;
  if (std::isnan(value)) {
    reading.kind = ReferenceNumber::kNaN;
  } else if (std::isinf(value)) {
    reading.kind = value > 0 ? ReferenceNumber::kInfinity : ReferenceNumber::kNegativeInfinity;
  } else {
    reading.value = value;
  }
  return reading;
}

Reading NumberReading(Decimal number, bool integer) {
  Reading reading;
  reading.number = std::move(number);
  reading.integer = integer;
  return reading;
}

// log10 of a double's magnitude, within one.
long long RoughLead(double value) {
  int exponent = 0;
  std::frexp(value, &exponent);
  return static_cast<long long>(std::floor(exponent * 0.30103));
}

// How many digits stand before the point, negative for small fractions: 250 gives 3 and 0.05 gives
// -1. That is one more than the floor of log10, so it can differ slightly from RoughLead for the
// same number.
long long Lead(const Decimal& value) {
  const std::string digits = StripLeadingZeros(value.digits);
  return static_cast<long long>(digits.size()) + value.exponent;
}

// The reading against an end of a range: -1, 0 or 1; with `rounds`, the
// reading rounded to the end's decimal places. A float far from the end is
// placed without writing it out: rounding moves it by half a unit of the
// end's last place at most, less than the end itself.
int CompareWithEnd(Reading& reading, const ReferenceNumber& end, bool rounds) {
  const auto rank = [](ReferenceNumber::Kind kind) {
    return kind == ReferenceNumber::kNegativeInfinity ? -1
           : kind == ReferenceNumber::kInfinity       ? 1
                                                      : 0;
  };
  // Infinities are settled by rank alone, and two equal ones compare as 0.
  if (rank(reading.kind) != 0 || rank(end.kind) != 0) {
    return rank(reading.kind) < rank(end.kind) ? -1 : (rank(reading.kind) > rank(end.kind) ? 1 : 0);
  }
  if (reading.value && *reading.value != 0) {
    if (!IsZero(end.number)) {
      const int sign = std::signbit(*reading.value) ? -1 : 1;
      const int endSign = end.number.negative ? -1 : 1;
      if (sign != endSign) {
        return sign < endSign ? -1 : 1;
      }
      // The estimates are off by a place or two at most, so three places apart decides the order.
      // For 1e6 against 20 the leads are 6 and 2, and the reading is larger; for negative numbers
      // the larger magnitude is the lower one.
      const long long apart = RoughLead(*reading.value) - Lead(end.number);
      if (apart >= 3 || apart <= -3) {
        return apart > 0 ? sign : -sign;
      }
    } else if (rounds && RoughLead(*reading.value) < -end.decimals - 3) {
      return 0;  // it rounds to zero
    }
  }
  if (!rounds) {
    return Compare(reading.Number(), end.number);
  }
  return Compare(RoundedTo(reading.Number(), end.decimals), end.number);
}

// Integers lie between the ends; a rounding reading rounds to the low end or
// above it and to the high end or below it, each at its own places.
bool InRange(Reading& reading, const ReferenceValue& value, bool rounds) {
  // NaN has to go first, because CompareWithEnd would rank it with the finite numbers.
  return reading.kind != ReferenceNumber::kNaN &&
         CompareWithEnd(reading, value.from, rounds) >= 0 &&
         CompareWithEnd(reading, *value.to, rounds) <= 0;
}

// Decides whether a reading is the wanted value. With `rounds` the reading is rounded to the
// decimal places the text states, so "1.5" finds a float of 1.46; without it the two must be
// equal.
bool Matches(Reading& reading, const ReferenceValue& value, bool rounds) {
  if (value.to) {
    return InRange(reading, value, rounds);
  }
  const ReferenceNumber& wanted = value.from;
  // An infinity or nan is found only by a rounding reading of the same kind.
  if (wanted.kind != ReferenceNumber::kNumber || reading.kind != ReferenceNumber::kNumber) {
    return !rounds ? false : wanted.kind == reading.kind;
  }
  if (!rounds) {
    return Compare(reading.Number(), wanted.number) == 0;
  }
  // Far from the value, or so small that it rounds to zero, without writing
  // the float out.
  if (reading.value && *reading.value != 0) {
    const long long lead = RoughLead(*reading.value);
    // A wanted zero has no leading digit, so its last stated place serves as its size.
    const long long wantedLead = IsZero(wanted.number) ? -wanted.decimals : Lead(wanted.number);
    if (lead > std::max(wantedLead, -wanted.decimals) + 3) {
      return false;
    }
    if (lead < -wanted.decimals - 3) {
      return IsZero(wanted.number);
    }
  }
  return Compare(RoundedTo(reading.Number(), wanted.decimals), wanted.number) == 0;
}

// The vector must hold exactly sizeof(T) bytes, since the copy goes into an array of that size.
template <typename T>
T FromBigEndian(const std::vector<std::uint8_t>& bytes) {
  std::array<std::uint8_t, sizeof(T)> memory{};
  std::copy(bytes.begin(), bytes.end(), memory.begin());
  if constexpr (std::endian::native == std::endian::little) {
    std::reverse(memory.begin(), memory.end());
  }
  return std::bit_cast<T>(memory);
}

std::uint64_t WordOf(const std::vector<std::uint8_t>& bytes) {
  std::uint64_t word = 0;
  for (const std::uint8_t byte : bytes) {
    word = word << 8 | byte;
  }
  return word;
}

// Divides by 10^scale exactly by moving the exponent: 1234 at scale 2 is 12.34.
Decimal Scaled(Decimal value, int scale) {
  value.exponent -= scale;
  return value;
}

// Collects the hits of one word at one offset and byte order. It only refers to the wanted value
// and the hit list, so both must outlive it.
struct Finder {
  std::size_t first;
  int order;
  std::uint64_t word;
  const ReferenceValue& value;
  std::vector<ReferenceHit>& hits;

  void Add(ReferenceFamily family, int width, ReferenceSign sign, int scale) {
    hits.push_back({first, family, width, sign, scale, order, word});
  }

  // The unsigned and the signed reading of an integer word; one reading when
  // they are equal.
  template <typename Unsigned, typename Signed>
  void Integers(const std::vector<std::uint8_t>& bytes, ReferenceFamily family, int scale,
                bool rounds) {
    const auto u = FromBigEndian<Unsigned>(bytes);
    const auto s = FromBigEndian<Signed>(bytes);
    const int width = static_cast<int>(sizeof(Unsigned));
    Reading unsignedReading = NumberReading(Scaled(DecimalOfUnsigned(u), scale), scale == 0);
    // With the top bit clear both readings are the same number and give one hit marked kEither.
    // The byte 0xFF differs: 255 unsigned and -1 signed, each tested by itself.
    const bool same = static_cast<std::int64_t>(s) >= 0;
    if (Matches(unsignedReading, value, rounds)) {
      Add(family, width, same ? ReferenceSign::kEither : ReferenceSign::kUnsigned, scale);
    }
    if (!same) {
      Reading signedReading = NumberReading(Scaled(DecimalOf(s), scale), scale == 0);
      if (Matches(signedReading, value, rounds)) {
        Add(family, width, ReferenceSign::kSigned, scale);
      }
    }
  }

  void Bcd(const std::vector<std::uint8_t>& bytes) {
    std::string digits;
    for (const std::uint8_t byte : bytes) {
      // One half-byte above nine means the word is not BCD and has no reading. 0x12 0x34 reads as
      // 1234.
      if ((byte >> 4) > 9 || (byte & 0xF) > 9) {
        return;
      }
      digits += static_cast<char>('0' + (byte >> 4));
      digits += static_cast<char>('0' + (byte & 0xF));
    }
    Reading reading = NumberReading({false, digits, 0}, true);
    if (Matches(reading, value, false)) {
      Add(ReferenceFamily::kBcd, static_cast<int>(bytes.size()), ReferenceSign::kEither, 0);
    }
  }
};

// Judges the value and not its spelling: "1.50e1" is 150 with exponent -1, and dropping its last
// zero leaves 15 with exponent 0. The final zero test covers "0e-5", which runs out of digits
// before the exponent reaches 0.
bool IsInteger(const ReferenceNumber& number) {
  if (number.kind != ReferenceNumber::kNumber) {
    return false;
  }
  std::string digits = number.number.digits;
  long long exponent = number.number.exponent;
  while (exponent < 0 && !digits.empty() && digits.back() == '0') {
    digits.pop_back();
    ++exponent;
  }
  return exponent >= 0 || IsZero(number.number);
}

}  // namespace

Decimal ExactDecimalOf(double value) {
  Decimal result;
  result.negative = std::signbit(value);
  // True for negative zero too, whose sign has already been stored.
  if (value == 0) {
    result.digits = "0";
    return result;
  }
  const ExactDigits exact = ExactDigitsOf(value);
  result.digits = exact.digits;
  result.exponent = -exact.afterPoint;
  return result;
}

Decimal DecimalOf(std::int64_t value) {
  Decimal result;
  result.negative = value < 0;
  // The magnitude is formed in unsigned arithmetic because the lowest 64-bit integer has no
  // positive counterpart.
  const std::uint64_t magnitude =
      value < 0 ? ~static_cast<std::uint64_t>(value) + 1 : static_cast<std::uint64_t>(value);
  result.digits = std::to_string(magnitude);
  return result;
}

Decimal DecimalOfUnsigned(std::uint64_t value) {
  return {false, std::to_string(value), 0};
}

// The sign of a zero is ignored, so -0 equals 0. Between two negatives the comparison of
// magnitudes is turned round.
int Compare(const Decimal& a, const Decimal& b) {
  const bool negativeA = a.negative && !IsZero(a);
  const bool negativeB = b.negative && !IsZero(b);
  if (negativeA != negativeB) {
    return negativeA ? -1 : 1;
  }
  const int magnitude = CompareMagnitudes(a, b);
  return negativeA ? -magnitude : magnitude;
}

// Rounds halves away from zero. 2.345 to two places has one digit to cut: "02345" keeps "0234",
// the dropped 5 carries, and "0235" with exponent -2 is 2.35. A value that already has no more
// places than asked for comes back unchanged.
Decimal RoundedTo(const Decimal& value, long long decimals) {
  const long long cut = -decimals - value.exponent;  // digits to drop
  if (cut <= 0) {
    return value;
  }
  std::string digits = value.digits;
  // Strictly fewer digits than the cut, as for 0.04 to whole numbers. With equal counts the first
  // digit still decides: 0.6 becomes "06", keeps "0" and rounds up to 1.
  if (static_cast<long long>(digits.size()) < cut) {
    return {value.negative, "0", -decimals};  // the first digit dropped is a zero in front
  }
  digits.insert(0, 1, '0');  // room for a carry, and a first digit to keep
  const std::size_t keep = digits.size() - static_cast<std::size_t>(cut);
  const bool up = digits[keep] >= '5';
  digits.resize(keep);
  if (up) {
    Increment(digits);
  }
  return {value.negative, digits, -decimals};
}

std::string PlainText(const Decimal& value) {
  std::string digits = StripLeadingZeros(value.digits);
  if (digits.empty()) {
    return "0";
  }
  if (value.exponent >= 0) {
    digits.append(static_cast<std::size_t>(value.exponent), '0');
  } else {
    const auto point = static_cast<std::size_t>(-value.exponent);
    // Zeros in front leave one digit before the point: "5" with exponent -3 becomes "0005" and
    // then "0.005".
    if (digits.size() <= point) {
      digits.insert(0, point + 1 - digits.size(), '0');
    }
    digits.insert(digits.size() - point, 1, '.');
  }
  return value.negative ? "-" + digits : digits;
}

// Takes a single value or two ends joined by 到, with an optional 从 in front that is valid only for
// a range. A second 到 falls into the upper end, where ReadNumber refuses it.
std::optional<ReferenceValue> ReadValueText(std::u16string_view text, char16_t separator) {
  text = Trimmed(text);
  const bool from = text.starts_with(u"从");
  if (from) {
    text = Trimmed(text.substr(1));
  }
  const std::size_t to = text.find(u'到');
  if (to == std::u16string_view::npos) {
    if (from) {
      return std::nullopt;
    }
    const auto number = ReadNumber(text, separator);
    if (!number) {
      return std::nullopt;
    }
    return ReferenceValue{*number, std::nullopt};
  }
  const auto low = ReadNumber(Trimmed(text.substr(0, to)), separator);
  const auto high = ReadNumber(Trimmed(text.substr(to + 1)), separator);
  // The order of the tests matters: both ends must exist before they are read, and nan must be
  // gone before CompareEnds. Equal ends are allowed.
  if (!low || !high || low->kind == ReferenceNumber::kNaN || high->kind == ReferenceNumber::kNaN ||
      CompareEnds(*low, *high) > 0) {
    return std::nullopt;
  }
  return ReferenceValue{*low, *high};
}

// For the bytes AABBCCDD order 1 gives BBAADDCC, order 2 DDCCBBAA and any other non-zero order
// CCDDAABB. Lengths other than 2, 4 and 8 stay as they are.
std::vector<std::uint8_t> Rearranged(std::span<const std::uint8_t> bytes, int order) {
  const std::size_t n = bytes.size();
  std::vector<std::uint8_t> result(bytes.begin(), bytes.end());
  if (order == 0 || (n != 2 && n != 4 && n != 8)) {
    return result;
  }
  for (std::size_t k = 0; k < n; ++k) {
    std::size_t source = k;
    if (n == 2) {
      source = 1 - k;  // the window swaps the two bytes under every order
    } else if (order == 1) {
      source = k ^ 1;
    } else if (order == 2) {
      source = n - 1 - k;
    } else {
      source = n - 2 - (k & ~std::size_t{1}) + (k & 1);
    }
    result[k] = bytes[source];
  }
  return result;
}

std::vector<ReferenceHit> ReferenceValueHits(std::span<const std::uint8_t> bytes,
                                             const ReferenceValue& value, bool scaled, bool bcd) {
  std::vector<ReferenceHit> hits;
  // A single value with a fraction, an infinity or nan cannot equal an integer, so unscaled
  // integers and BCD are skipped for it. A range is tried in any case, since integers may lie
  // between fractional ends.
  const bool integers = value.to.has_value() || IsInteger(value.from);
  for (std::size_t first = 0; first < bytes.size(); ++first) {
    for (const int width : {1, 2, 3, 4, 8}) {
      if (first + static_cast<std::size_t>(width) > bytes.size()) {
        continue;
      }
      // Words of one and three bytes are the same under each order, and two-byte words under
      // orders 1 to 3. Such a match is added once per order, with the order number telling the
      // hits apart.
      for (int order = 0; order < 4; ++order) {
        const std::vector<std::uint8_t> word =
            Rearranged(bytes.subspan(first, static_cast<std::size_t>(width)), order);
        Finder finder{first, order, WordOf(word), value, hits};
        if (integers) {
          switch (width) {
            case 1:
              finder.Integers<std::uint8_t, std::int8_t>(word, ReferenceFamily::kInteger, 0, false);
              break;
            case 2:
              finder.Integers<std::uint16_t, std::int16_t>(word, ReferenceFamily::kInteger, 0,
                                                           false);
              break;
            case 4:
              finder.Integers<std::uint32_t, std::int32_t>(word, ReferenceFamily::kInteger, 0,
                                                           false);
              break;
            case 8:
              finder.Integers<std::uint64_t, std::int64_t>(word, ReferenceFamily::kInteger, 0,
                                                           false);
              break;
            // Three bytes have no integer reading here and are tried as BCD only.
            default:
              break;
          }
          if (bcd && width <= 4) {
            finder.Bcd(word);
          }
        }
        // Floats are tried whatever the value is, rounded to its stated places.
        if (width == 4 || width == 8) {
          Reading reading =
              FloatReading(width == 4 ? FromBigEndian<float>(word) : FromBigEndian<double>(word));
          if (Matches(reading, value, true)) {
            finder.Add(ReferenceFamily::kFloat, width, ReferenceSign::kEither, 0);
          }
        }
        if (scaled && (width == 2 || width == 4)) {
          // Scales 1 to 3 read the integer as tenths, hundredths and thousandths: a word of 1234
          // matches "12.3" at scale 2.
          for (int scale = 1; scale <= 3; ++scale) {
            if (width == 2) {
              finder.Integers<std::uint16_t, std::int16_t>(word, ReferenceFamily::kScaled, scale,
                                                           true);
            } else {
              finder.Integers<std::uint32_t, std::int32_t>(word, ReferenceFamily::kScaled, scale,
                                                           true);
            }
          }
        }
      }
    }
  }
  // Hits were added by offset, width and order; sorting puts them in the order that ReferenceHit
  // defines, independent of the loops above.
  std::sort(hits.begin(), hits.end());
  return hits;
}

}  // namespace support
