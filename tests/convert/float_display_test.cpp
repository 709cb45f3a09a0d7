/*
 * Pins down the text that FloatToDisplayText gives for long double values, first with fixed tables
 * and then against ReferenceDisplayText. The tables cover special values, the switch between plain
 * and scientific form, rounding to 15 digits and the chosen separator. The later tests feed
 * ExpectMatchesReference with values drawn from fixed seeds, with the limits of the three formats
 * and with neighbours of powers of ten. Singles and doubles widen to long double without loss, so
 * one function can be checked for all three.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "convert/float_text.h"
#include "convert_test_util.h"
#include "tests/support/decimal_reference.h"

namespace {

using convert::FloatToDisplayText;
using convert::ToUtf8;
using convert_test::SingleFromBits;
using support::ReferenceDisplayText;

struct DisplayCase {
  const char* name;
  long double value;
  std::u16string expected;  // with "." as the separator
};

TEST(FloatDisplayText, ExampleTable) {
  // X counts from a point set before the first digit: 0.0001 is 0.1 times 10^-3, so X is -3 and
  // the text stays plain, while 1e15 is 0.1 times 10^16 and turns scientific. The form is chosen
  // after rounding: 999999999999999.9 rounds to 1 followed by 15 zeros and so prints as 1E15.
  const std::vector<DisplayCase> cases = {
      {"One", 1.0L, u"1"},
      {"Half", 0.5L, u"0.5"},
      {"MinusTwoAndAHalf", -2.5L, u"-2.5"},
      {"Zero", 0.0L, u"0"},
      {"NegativeZeroHasNoSign", -0.0L, u"0"},
      {"Infinity", HUGE_VALL, u"INF"},
      {"MinusInfinity", -HUGE_VALL, u"-INF"},
      {"NaN", std::numeric_limits<long double>::quiet_NaN(), u"NAN"},
      {"NegativeNaNHasNoSign", -std::numeric_limits<long double>::quiet_NaN(), u"NAN"},
      // The plain form runs from X = -3 to X = 15.
      {"TenThousandthIsPlain", 0.0001L, u"0.0001"},
      {"HundredThousandthIsScientific", 0.00001L, u"1E-5"},
      {"FifteenDigitsArePlain", 123456789012345.0L, u"123456789012345"},
      {"SixteenDigitsAreScientific", 1e15L, u"1E15"},
      {"FifteenNines", 999999999999999.0L, u"999999999999999"},
      {"SixteenthDigitRoundsAway", 1234567890123456.0L, u"1.23456789012346E15"},
      {"Thousandth", 0.001L, u"0.001"},
      {"ZerosFillTheWholePart", 1200.0L, u"1200"},
      {"WholeAndFraction", 1234.5L, u"1234.5"},
      {"FractionAtLowestPlainExponent", 0.00012345L, u"0.00012345"},
      {"FractionJustBelowPlain", 0.000012345L, u"1.2345E-5"},
      {"LargeExponent", 1.5e300L, u"1.5E300"},
      {"SmallExponent", -1e-300L, u"-1E-300"},
      // 15 significant digits, trailing zeros dropped.
      {"OneMinusSingleUlp", 1.0L - 0x1p-23L, u"0.99999988079071"},
      {"SingleNearestTenThousandth", SingleFromBits(0x38D1B717), u"9.99999974737875E-5"},
      {"MinusSmallestNormalSingle", -FLT_MIN, u"-1.17549435082229E-38"},
      {"SingleNearest123456789", 123456789.0f, u"123456792"},
      {"DoubleNearestOneTenth", 0.1, u"0.1"},
      // Rounding that carries into a new leading digit moves the exponent.
      {"DoubleBelowOneCarries", std::nextafter(1.0, 0.0), u"1"},
      {"CarryCrossesIntoScientific", 999999999999999.9L, u"1E15"},
      {"CarryLeavesScientific", 0.000099999999999999999L, u"0.0001"},
      // Extremes of the extended format.
      {"LargestExtended", LDBL_MAX, u"1.18973149535723E4932"},
      {"SmallestExtended", LDBL_TRUE_MIN, u"3.64519953188247E-4951"},
  };
  for (const DisplayCase& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(FloatToDisplayText(row.value, u'.'), row.expected);
  }
}

TEST(FloatDisplayText, WritesTheGivenSeparator) {
  EXPECT_EQ(FloatToDisplayText(0.5L, u','), u"0,5");
  EXPECT_EQ(FloatToDisplayText(-1234.5L, u','), u"-1234,5");
  EXPECT_EQ(FloatToDisplayText(1.5e-7L, u','), u"1,5E-7");
  // A single significant digit leaves no fraction, so no separator is written at all.
  EXPECT_EQ(FloatToDisplayText(1e20L, u','), u"1E20");
  EXPECT_EQ(FloatToDisplayText(2.5L, u'\u066B'),
            u"2\u066B"
            u"5");
}

// Singles whose 16th to 18th digits are 499 or 500: the first rounding to 18
// digits decides whether the 15-digit text rounds up. Found by search over
// the exact decimal values.
TEST(FloatDisplayText, TwoStepRoundingOfSingles) {
  // Inputs are bit patterns, so no decimal literal has to be rounded first. In the first row the
  // digits ...049|4995 become ...049|500 at 18 digits; that tie then rounds up to ...050, and the
  // dropped zero leaves ...05. Rounding once to 15 digits would have kept ...049.
  const struct {
    std::uint32_t bits;
    std::u16string expected;
  } cases[] = {
      {0x3E5F5ABB, u"0.21811954677105"},  // 0.218119546771049|4995..., not ...049
      {0x3A81998A, u"0.00098876771517098"}, {0x3C24BFBF, u"0.0100554814562202"},
      {0x365ADFF3, u"3.26148870044563E-6"}, {0x77E61507, u"9.33324033329551E33"},
      {0x793996F8, u"6.02273080533622E34"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(convert_test::Hex(row.bits, 8));
    EXPECT_EQ(FloatToDisplayText(SingleFromBits(row.bits), u'.'), row.expected);
  }
}

void ExpectMatchesReference(long double value) {
  const std::u16string expected = ReferenceDisplayText(value, u'.');
  const std::u16string actual = FloatToDisplayText(value, u'.');
  // Compared by hand so that the failure can also describe the input. ADD_FAILURE is not fatal, so
  // the calling loop goes on to its next value.
  if (expected != actual) {
    ADD_FAILURE() << "value " << convert_test::Describe(value) << "\n  reference "
                  << ToUtf8(expected) << "\n  displayed " << ToUtf8(actual);
  }
}

TEST(FloatDisplayText, MatchesExactReferenceOnRandomSingles) {
  std::mt19937 random(20240611);
  for (int i = 0; i < 20000; ++i) {
    // Random bits, unlike random values, spread the samples evenly over the exponents. About one
    // pattern in 256 has all exponent bits set, which means infinity or NaN, and is passed over.
    const float value = SingleFromBits(static_cast<std::uint32_t>(random()));
    if (std::isfinite(value)) {
      ExpectMatchesReference(value);
    }
  }
}

TEST(FloatDisplayText, MatchesExactReferenceOnRandomDoubles) {
  std::mt19937_64 random(20240612);
  for (int i = 0; i < 2000; ++i) {
    const double value = std::bit_cast<double>(random());
    if (std::isfinite(value)) {
      ExpectMatchesReference(value);
    }
  }
}

TEST(FloatDisplayText, MatchesExactReferenceOnRandomExtendedSignificands) {
  // Full 64-bit significands: enough digits to reach the 19th decimal place.
  std::mt19937_64 random(20240613);
  for (int i = 0; i < 5000; ++i) {
    // Setting bit 63 makes the significand a full 64 bits wide. The remainder is cast to int
    // before 164 is taken off, so the power of two can be negative: it runs from -164 to 35, which
    // puts the values between 2^-101 and 2^99.
    const long double value = std::ldexp(static_cast<long double>(random() | (1ull << 63)),
                                         static_cast<int>(random() % 200) - 164);
    ExpectMatchesReference(value);
  }
}

TEST(FloatDisplayText, MatchesExactReferenceOnBoundaries) {
  std::vector<long double> values = {
      FLT_MIN,  FLT_MAX,  FLT_TRUE_MIN,  SingleFromBits(0x007FFFFF),
      DBL_MIN,  DBL_MAX,  DBL_TRUE_MIN,  std::nextafter(DBL_MIN, 0.0),
      LDBL_MIN, LDBL_MAX, LDBL_TRUE_MIN, std::nextafter(LDBL_MIN, 0.0L),
  };
  // Neighbours of powers of ten, where the decimal exponent changes.
  for (int power = -40; power <= 40; ++power) {
    // The power is computed separately in each format because the nearest value and its neighbours
    // differ between them. In single format 10^39 and 10^40 overflow to infinity, so the reference
    // has to handle infinities here as well.
    const long double e = std::pow(10.0L, power);
    const double p = std::pow(10.0, power);
    const float f = std::pow(10.0f, static_cast<float>(power));
    for (const long double v :
         {e, std::nextafter(e, 0.0L), std::nextafter(e, HUGE_VALL), static_cast<long double>(p),
          static_cast<long double>(std::nextafter(p, 0.0)),
          static_cast<long double>(std::nextafter(p, HUGE_VAL)), static_cast<long double>(f),
          static_cast<long double>(std::nextafter(f, 0.0f)),
          static_cast<long double>(std::nextafter(f, HUGE_VALF))}) {
      values.push_back(v);
      values.push_back(-v);
    }
  }
  for (const long double value : values) {
    ExpectMatchesReference(value);
  }
}

}  // namespace
