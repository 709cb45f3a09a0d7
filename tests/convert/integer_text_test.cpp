/*
 * Checks the conversions between integers and text in both directions. The parse table runs
 * through TryParseInteger, which reports failure as an empty optional, and through ParseInteger,
 * which throws, so the two must agree on each row. A round trip then sends values through the
 * decimal and hex writers and back through the parser. The remaining tables fix the exact output
 * of the three writers, including padding and the ends of the ranges.
 */
#include "convert/integer_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "convert/conversion_error.h"
#include "convert_test_util.h"

namespace {

using convert::IntegerToDecimalText;
using convert::IntegerToHexText;
using convert::ParseInteger;
using convert::TryParseInteger;
using convert::UnsignedToDecimalText;
using convert_test::ErrorOf;

// Written as a subtraction because 2147483648 does not fit a 32-bit int, so negating that literal
// would not be an int expression.
constexpr std::int32_t kMin = -2147483647 - 1;

struct ParseCase {
  const char* name;
  std::u16string text;
  std::optional<std::int32_t> expected;  // nothing: the parse fails
};

// Decimal text is range-checked together with its sign, so 2147483648 passes only with a minus.
// Hex text is a 32-bit pattern of at most eight significant digits: $FFFFFFFF is -1, and a minus
// in front negates with wraparound, giving 1 for -$FFFFFFFF and leaving $80000000 unchanged. The
// NUL row passes its length, since the string would otherwise end at the NUL, and splits the
// literal so that the 2 does not join the \0 as an octal escape.
const std::vector<ParseCase> kParseCases = {
    // Decimal.
    {"Plain", u"123", 123},
    {"LeadingSpacesThenMinus", u"  -45", -45},
    {"Plus", u"+7", 7},
    {"LeadingZerosAreNotOctal", u"007", 7},
    {"ZeroAlone", u"0", 0},
    {"MinusZero", u"-0", 0},
    {"Largest", u"2147483647", 2147483647},
    {"LargestWithManyLeadingZeros", u"00000000002147483647", 2147483647},
    {"Smallest", u"-2147483648", kMin},
    {"OneAboveLargest", u"2147483648", std::nullopt},
    {"OneBelowSmallest", u"-2147483649", std::nullopt},
    {"FarOutOfRange", u"99999999999999999999", std::nullopt},
    // Hexadecimal prefixes, both cases of digits.
    {"DollarUpper", u"$1F", 31},
    {"DollarLower", u"$1f", 31},
    {"SmallX", u"x1F", 31},
    {"CapitalX", u"X1F", 31},
    {"ZeroSmallX", u"0x1F", 31},
    {"ZeroCapitalX", u"0X1F", 31},
    {"MinusDollar", u"-$10", -16},
    {"PlusZeroX", u"+0x10", 16},
    {"AllOnesPatternIsMinusOne", u"$FFFFFFFF", -1},
    {"TopBitPatternIsSmallest", u"$80000000", kMin},
    {"MinusAllOnesIsOne", u"-$FFFFFFFF", 1},
    {"MinusTopBitStaysSmallest", u"-$80000000", kMin},
    {"LeadingZerosAreFree", u"$000000001", 1},
    {"ManyLeadingZerosBeforeEightDigits", u"$0000000000FFFFFFFF", -1},
    {"NineSignificantDigits", u"$123456789", std::nullopt},
    // Nothing else is skipped, nothing may follow.
    {"TrailingSpace", u"12 ", std::nullopt},
    {"LeadingTab", u"\t12", std::nullopt},
    {"TrailingLineBreak", u"12\r\n", std::nullopt},
    {"SpaceAfterSign", u"- 5", std::nullopt},
    {"SpaceAfterPrefix", u"$ 5", std::nullopt},
    {"DoubleSign", u"--5", std::nullopt},
    {"PlusMinus", u"+-5", std::nullopt},
    {"SignAfterPrefix", u"0x-5", std::nullopt},
    {"SignAfterDollar", u"$-5", std::nullopt},
    {"Empty", u"", std::nullopt},
    {"SpacesOnly", u"   ", std::nullopt},
    {"DollarAlone", u"$", std::nullopt},
    {"ZeroXAlone", u"0x", std::nullopt},
    {"MinusAlone", u"-", std::nullopt},
    {"PlusAlone", u"+", std::nullopt},
    {"DecimalPoint", u"1.5", std::nullopt},
    {"Exponent", u"1e3", std::nullopt},
    {"Grouping", u"1,000", std::nullopt},
    {"HexDigitInDecimal", u"1F", std::nullopt},
    {"BinaryPrefix", u"0b101", std::nullopt},
    {"NulInside",
     std::u16string(u"1\0"
                    u"2",
                    3),
     std::nullopt},
    {"FullwidthDigit", u"\uFF11", std::nullopt},
};

TEST(IntegerTextParse, ExampleTable) {
  for (const ParseCase& row : kParseCases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(TryParseInteger(row.text), row.expected);
    if (row.expected) {
      EXPECT_EQ(ParseInteger(row.text), *row.expected);
    } else {
      // The text stands between doubled apostrophes here, unlike the single ones in the floating
      // point message.
      EXPECT_EQ(ErrorOf([&] { ParseInteger(row.text); }),
                u"''" + row.text + u"'' is not a valid integer value");
    }
  }
}

TEST(IntegerTextParse, MessageKeepsTheTextAsReceived) {
  // Leading spaces are skipped by the parser but must still appear in the message.
  EXPECT_EQ(ErrorOf([] { ParseInteger(u"  12 x"); }), u"''  12 x'' is not a valid integer value");
}

TEST(IntegerTextParse, EveryDecimalValueOfOneByteAndTheRangeEndsRoundTrip) {
  std::vector<std::int32_t> values = {kMin, kMin + 1, -1, 2147483646, 2147483647};
  for (int v = -300; v <= 300; ++v) {
    values.push_back(v);
  }
  for (const std::int32_t v : values) {
    SCOPED_TRACE(v);
    EXPECT_EQ(ParseInteger(IntegerToDecimalText(v)), v);
    // Negative values return through their bit pattern: -300 is written as FFFFFED4, and the
    // parser reads $FFFFFED4 as -300 again. The "$" is needed because digits without a prefix are
    // read as decimal.
    EXPECT_EQ(ParseInteger(u"$" + IntegerToHexText(v, 0)), v);
  }
}

struct HexTextCase {
  const char* name;
  std::int32_t value;
  int min_digits;
  std::u16string expected;
};

TEST(IntegerHexText, PadsButNeverCuts) {
  // The digit count is a minimum only: 300 asked for with two digits stays 12C, and a negative
  // value shows its full 32-bit pattern.
  const std::vector<HexTextCase> cases = {
      {"ByteMax", 255, 2, u"FF"},
      {"PaddedToTwo", 10, 2, u"0A"},
      {"WiderThanMinimum", 300, 2, u"12C"},
      {"NegativeShowsEightDigits", -1, 2, u"FFFFFFFF"},
      {"PaddedToFour", 10, 4, u"000A"},
      {"NegativeWithFour", -1, 4, u"FFFFFFFF"},
      {"ZeroWithEight", 0, 8, u"00000000"},
      {"ZeroWithOne", 0, 1, u"0"},
      {"ZeroWithNone", 0, 0, u"0"},
      {"Smallest", kMin, 8, u"80000000"},
      {"UpperCaseDigits", 0xABCDEF, 0, u"ABCDEF"},
  };
  for (const HexTextCase& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(IntegerToHexText(row.value, row.min_digits), row.expected);
  }
}

TEST(IntegerDecimalText, SignAndDigitsOnly) {
  // The smallest value has no positive counterpart in 32 bits, so a writer that simply negated its
  // input would fail on that row.
  const std::vector<std::pair<std::int32_t, std::u16string>> cases = {
      {0, u"0"},
      {7, u"7"},
      {-7, u"-7"},
      {1000000, u"1000000"},
      {kMin, u"-2147483648"},
      {2147483647, u"2147483647"},
  };
  for (const auto& [value, expected] : cases) {
    SCOPED_TRACE(value);
    EXPECT_EQ(IntegerToDecimalText(value), expected);
  }
}

TEST(UnsignedDecimalText, EveryDigitUpToTheLargest) {
  // 4294967296 is 2^32, the first value that needs more than 32 bits, and the last row is 2^64 -
  // 1, the largest 64-bit value.
  const std::vector<std::pair<std::uint64_t, std::u16string>> cases = {
      {0, u"0"},
      {9, u"9"},
      {10, u"10"},
      {4294967296, u"4294967296"},
      {18446744073709551615u, u"18446744073709551615"},
  };
  for (const auto& [value, expected] : cases) {
    SCOPED_TRACE(value);
    EXPECT_EQ(UnsignedToDecimalText(value), expected);
  }
}

}  // namespace
