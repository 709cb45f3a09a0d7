/*
 * Checks ParseFloat on its own and as the first step towards a stored single. One table fixes the
 * accepted grammar and the error message, and further tests try values near the limits of the
 * extended format and digit runs thousands of characters long. The last test chains ParseFloat,
 * StoreSingle and SingleToHex, so a failure in the parse or in the store surfaces as the text of
 * its message.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "convert/digital_util.h"
#include "convert_test_util.h"

namespace {

using convert::ParseFloat;
using convert::SingleToHex;
using convert::StoreSingle;
using convert_test::ErrorOf;
using convert_test::SameBits;

struct ParseCase {
  const char* name;
  std::u16string text;
  char16_t separator;
  // Nothing: the text fails. Values here need at most 19 digits and a power
  // of ten up to 10^27, so one correctly rounded step gives them exactly.
  std::optional<long double> expected;
};

TEST(FloatTextParse, Table) {
  // The exponent rows follow from reading a digit only while the exponent so far is below 500. For
  // 4999 the steps are 4, 49, 499, 4999, so all digits are taken. For 5000 the value is already
  // 500 after three digits; the last 0 is left over and makes the text invalid, even when the
  // mantissa is zero. Leading zeros keep the exponent at 0 and so may be of any number.
  const std::vector<ParseCase> cases = {
      {"Fraction", u"1.5", u'.', 1.5L},
      {"Negative", u"-2", u'.', -2.0L},
      {"Plus", u"+7", u'.', 7.0L},
      {"NoWholeDigits", u".5", u'.', 0.5L},
      {"NoFractionDigits", u"1.", u'.', 1.0L},
      {"Exponent", u"1e3", u'.', 1000.0L},
      {"CapitalExponentWithSigns", u"-2.5E-3", u'.', -0.0025L},
      {"ExponentPlus", u"2E+2", u'.', 200.0L},
      {"SeparatorAloneIsZero", u".", u'.', 0.0L},
      {"MinusSeparatorIsNegativeZero", u"-.", u'.', -0.0L},
      {"MinusZero", u"-0", u'.', -0.0L},
      {"EmptyExponentIsZero", u"1e", u'.', 1.0L},
      {"SignedEmptyExponentIsZero", u"1e-", u'.', 1.0L},
      {"SpacesAround", u"  12  ", u'.', 12.0L},
      {"CommaSeparator", u"1,5", u',', 1.5L},
      {"ManyDecimals", u"123.456", u'.', 123.456L},
      {"SmallFraction", u"0.000001", u'.', 0.000001L},
      {"NineteenDigits", u"1234567890123456789", u'.', 1234567890123456789.0L},
      {"LeadingZerosOfExponentAreFree", u"1e0000000000003", u'.', 1000.0L},
      {"SmallestByOneDivision", u"1.5e-20", u'.', 1.5e-20L},
      {"ZeroWithLargestReadableExponent", u"0e4999", u'.', 0.0L},
      {"TooSmallBecomesZero", u"1e-4999", u'.', 0.0L},
      // Failures.
      {"Empty", u"", u'.', std::nullopt},
      {"SpacesOnly", u"   ", u'.', std::nullopt},
      {"SignAlone", u"-", u'.', std::nullopt},
      {"ExponentWithoutMantissa", u"e5", u'.', std::nullopt},
      {"OtherSeparator", u"1,5", u'.', std::nullopt},
      {"DotWhenCommaIsTheSeparator", u"1.5", u',', std::nullopt},
      {"Grouping", u"1,000.5", u'.', std::nullopt},
      {"SpaceInside", u"1 000", u'.', std::nullopt},
      {"SecondSeparator", u"1.5.", u'.', std::nullopt},
      {"SpaceBeforeExponent", u"1 e5", u'.', std::nullopt},
      {"SpaceInExponent", u"1e 5", u'.', std::nullopt},
      {"DoubleExponentSign", u"1e--5", u'.', std::nullopt},
      {"DoubleSign", u"--1", u'.', std::nullopt},
      {"TrailingSign", u"1-", u'.', std::nullopt},
      {"LeadingTab", u"\t1", u'.', std::nullopt},
      {"TrailingLineBreak", u"1\r\n", u'.', std::nullopt},
      {"Hex", u"0x1F", u'.', std::nullopt},
      {"Dollar", u"$1F", u'.', std::nullopt},
      {"Infinity", u"INF", u'.', std::nullopt},
      {"NotANumber", u"NAN", u'.', std::nullopt},
      {"FullwidthDigit", u"\uFF11", u'.', std::nullopt},
      // Exponent digits are read while the exponent is below 500.
      {"DigitLeftAfterFiveHundred", u"0e5000", u'.', std::nullopt},
      {"NegativeDigitLeftAfterFiveHundred", u"1e-5000", u'.', std::nullopt},
      {"BeyondTheExtendedRange", u"1e4933", u'.', std::nullopt},
      {"JustBeyondTheLargestExtended", u"1.19e4932", u'.', std::nullopt},
      {"FarBeyondTheExtendedRange", u"1e4999", u'.', std::nullopt},
  };
  for (const ParseCase& row : cases) {
    SCOPED_TRACE(row.name);
    // Tests whether a value is present, not whether it is nonzero, so rows expecting 0 still take
    // this branch.
    if (row.expected) {
      // Zero and negative zero compare equal with ==, so the rows "-." and "-0" need a comparison
      // of bits.
      EXPECT_TRUE(SameBits(*row.expected, ParseFloat(row.text, row.separator)));
    } else {
      // The message quotes the text untrimmed, as the row of spaces shows.
      EXPECT_EQ(ErrorOf([&] { ParseFloat(row.text, row.separator); }),
                u"'" + row.text + u"' is not a valid floating point value");
    }
  }
}

TEST(FloatTextParse, ResultsNearTheEndsOfTheExtendedRange) {
  // The largest extended value is about 1.1897e4932, so this text lies just inside the range and
  // 1.19e4932 in the table just outside.
  EXPECT_TRUE(std::isfinite(ParseFloat(u"1.18e4932", u'.')));
  EXPECT_TRUE(std::isfinite(ParseFloat(u"1e4932", u'.')));
  // A subnormal extended value, not zero: the divisor 10^4940 itself lies
  // beyond the range.
  const long double tiny = ParseFloat(u"1e-4940", u'.');
  EXPECT_GT(tiny, 0.0L);
  EXPECT_LT(tiny, LDBL_MIN);
  // Scaled back in two steps because 1e4940 is itself out of range: the first product is about
  // 1e-940, the second about 1. A subnormal keeps fewer significant bits, hence the tolerance.
  EXPECT_NEAR(static_cast<double>(tiny * 1e4000L * 1e940L), 1.0, 1e-6);
}

TEST(FloatTextParse, LongDigitRunsDoNotOverflowOnTheWay) {
  // Thousands of digits whose value is about 1: gathering them literally
  // would pass the top of the range long before the exponent scales back.
  const std::u16string ones = u"1" + std::u16string(4950, u'0') + u"e-4950";
  EXPECT_EQ(StoreSingle(ParseFloat(ones, u'.')), 1.0f);
  // The 1 stands at decimal place 5001, so the value is 10^(4999 - 5001), or 0.01.
  const std::u16string hundredth = u"0." + std::u16string(5000, u'0') + u"1e4999";
  // Storing into a single rounds away small errors in the last bits of the extended result.
  EXPECT_EQ(StoreSingle(ParseFloat(hundredth, u'.')), 0.01f);
  // 10^-6001 lies below the smallest extended value, so the result is a positive zero and not an
  // error.
  const std::u16string tiny = u"0." + std::u16string(6000, u'0') + u"1";
  EXPECT_TRUE(SameBits(0.0L, ParseFloat(tiny, u'.')));
}

// The converter's decimal-to-hex path: parse, store into a single, hex text.
TEST(FloatTextParse, ThroughStoreSingleToHex) {
  // The overflow tie is 2^128 - 2^103, about 3.40282356779733662E38. Texts below it round down to
  // the largest finite single; from the tie upwards the store fails.
  const struct {
    const char* name;
    std::u16string text;
    std::u16string expected;  // hex text, or the message of the failure
  } cases[] = {
      {"One", u"1", u"3F800000"},
      {"MinusZero", u"-0", u"80000000"},
      {"OneTenth", u"0.1", u"3DCCCCCD"},
      {"Nearest123456789", u"123456789", u"4CEB79A3"},
      {"UnderflowsToZero", u"1E-50", u"00000000"},
      {"SmallestSubnormal", u"1.40129846432482E-45", u"00000001"},
      {"LargestFinite", u"3.40282346638529E38", u"7F7FFFFF"},
      {"JustBelowTheOverflowTie", u"3.4028235677973366E38", u"7F7FFFFF"},
      {"JustAboveTheOverflowTie", u"3.4028236E38", u"Floating point overflow"},
      {"Overflow", u"1E39", u"Floating point overflow"},
      {"NegativeOverflow", u"-1E39", u"Floating point overflow"},
      {"ParseFailure", u"1E5000", u"'1E5000' is not a valid floating point value"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    std::u16string result;
    const auto error =
        ErrorOf([&] { result = SingleToHex(StoreSingle(ParseFloat(row.text, u'.'))); });
    // When a step throws, result stays empty and the message is compared instead, so one column
    // serves both outcomes.
    EXPECT_EQ(error.value_or(result), row.expected);
  }
}

}  // namespace
