#pragma once

// The value search done the slow, obvious way, as a reference for tests and
// the fuzz target: every byte, every width, every byte order, the bytes
// rearranged as ABCD, BADC, DCBA and CDAB define them and read with
// std::bit_cast, every reading written out as an exact decimal and rounded on
// its digit string. It shares no code with the search.

#include <compare>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace support {

// (-1)^negative * digits * 10^exponent; the digits may have leading zeros.
struct Decimal {
  bool negative = false;
  std::string digits;
  long long exponent = 0;
};

// The exact decimal value of a finite double (a float converts exactly).
Decimal ExactDecimalOf(double value);
Decimal DecimalOf(std::int64_t value);
Decimal DecimalOfUnsigned(std::uint64_t value);

// -1, 0 or 1; zeros of either sign are equal.
int Compare(const Decimal& a, const Decimal& b);

// Rounded half away from zero to `decimals` places (negative: to tens,
// hundreds, ...).
Decimal RoundedTo(const Decimal& value, long long decimals);

// Plain decimal text with "." as the point, e.g. 23.5, -0.004, 1200.
std::string PlainText(const Decimal& value);

// One end of a value text: a number with the decimal places it was typed
// with, an infinity or nan.
struct ReferenceNumber {
  enum Kind { kNumber, kInfinity, kNegativeInfinity, kNaN };
  Kind kind = kNumber;
  Decimal number;
  long long decimals = 0;
};

struct ReferenceValue {
  ReferenceNumber from;
  std::optional<ReferenceNumber> to;  // a range, both ends included
};

// The value text as the reference reads it: spaces around, an optional 从,
// one number or two around 到; a number is a sign, then inf, nan, 0x/0X/$
// and at most 16 significant hex digits, or digits with at most one "." or
// `separator` and an optional exponent. No value for anything else, for a
// reversed range and for a range with a nan end.
std::optional<ReferenceValue> ReadValueText(std::u16string_view text, char16_t separator);

enum class ReferenceFamily { kInteger, kFloat, kScaled, kBcd };
enum class ReferenceSign { kEither, kUnsigned, kSigned };

// One way one word reads as the value.
struct ReferenceHit {
  std::size_t first = 0;
  ReferenceFamily family = ReferenceFamily::kInteger;
  int width = 1;
  ReferenceSign sign = ReferenceSign::kEither;
  int scale = 0;
  int order = 0;
  std::uint64_t word = 0;  // the bytes rearranged, the first the most significant

  auto operator<=>(const ReferenceHit&) const = default;
};

// The bytes of one value rearranged by a byte order: ABCD keeps them, BADC
// swaps the two bytes of each 16-bit word, DCBA reverses them all, CDAB
// reverses the 16-bit words; two bytes are swapped by every order but ABCD,
// and one or three bytes are kept by all.
std::vector<std::uint8_t> Rearranged(std::span<const std::uint8_t> bytes, int order);

// Every reading of every word that matches: integers (BYTE, WORD, DWORD,
// QWORD) and BCD (1 to 4 bytes) equal to the value or between the ends of the
// range; FLOAT, DOUBLE and, when asked, WORD and DWORD times 10^-1..10^-3 that
// round to the value at its decimal places, or that round, each end at its
// own places, to the low end or above and to the high end or below. A signed and an unsigned
// reading of one word that are equal are one reading (kEither).
std::vector<ReferenceHit> ReferenceValueHits(std::span<const std::uint8_t> bytes,
                                             const ReferenceValue& value, bool scaled, bool bcd);

}  // namespace support
