/*
 * Checks decimals held as a whole number of units and a count of decimals, so that 0.10 is 10
 * units with 2 decimals. The tests go from typed text to that pair, from the pair back to text,
 * and then through value * k + b, expecting exact digits at each step.
 */
#include "frames/fields/decimal.h"

#include <gtest/gtest.h>

#include <string>

namespace frames::fields {
namespace {

struct Parsed {
  std::u16string text;
  std::int64_t units;
  int decimals;
};

TEST(ParseDecimal, KeepsTheDecimalsAsTyped) {
  const Parsed cases[] = {
      {u"0.1", 1, 1},
      {u"0.10", 10, 2},
      {u"-40", -40, 0},
      {u" 2.5 ", 25, 1},
      {u"+7", 7, 0},
      {u"1e3", 1000, 0},
      {u"1.5E-3", 15, 4},
      {u"2.50e1", 250, 1},
      {u"0", 0, 0},
      {u"-0.05", -5, 2},
      {u"0e9", 0, 0},
      {u"0,25", 25, 2},
      {u"1.", 1, 0},
      {u".5", 5, 1},
      {u"007", 7, 0},
      {u"999999999999999999", 999999999999999999, 0},
      {u"0.000000000000000001", 1, 18},
  };
  for (const Parsed& c : cases) {
    // The separator here is a comma, yet the cases with a point must read too; with a point as
    // separator, the refusals below include 1,5. An exponent moves the decimals: 1.5E-3 is 15
    // units with 1 + 3 = 4 decimals. Where the decimals would go below zero the units grow
    // instead, so 1e3 is 1000 with none.
    const DecimalParse parsed = ParseDecimal(c.text, u',');
    ASSERT_TRUE(parsed.value) << std::string(c.text.begin(), c.text.end());
    EXPECT_EQ(*parsed.value, (Decimal{c.units, c.decimals}))
        << std::string(c.text.begin(), c.text.end());
  }
}

TEST(ParseDecimal, RefusesWhatIsNotANumberOrTooLong) {
  for (const std::u16string text :
       {u"", u"-", u"abc", u"1.2.3", u"1e", u"1e+", u"0x10", u"1 2", u"١٢", u"1,5", u"--1"}) {
    const DecimalParse parsed = ParseDecimal(text, u'.');
    EXPECT_FALSE(parsed.value) << std::string(text.begin(), text.end());
    EXPECT_EQ(parsed.message, u"不是数：应为整数或小数，例如 0.1、-40、1.5E-3");
  }
  for (const std::u16string text :
       {u"1234567890123456789", u"0.0000000000000000001", u"1e19", u"1e-19"}) {
    EXPECT_EQ(ParseDecimal(text, u'.').message, u"数字太多：最多 18 位有效数字和 18 位小数");
  }
}

TEST(DecimalText, WritesThePointWhereTheDecimalsSay) {
  EXPECT_EQ(DecimalText({-5, 2}, u'.'), u"-0.05");
  EXPECT_EQ(DecimalText({1000, 0}, u'.'), u"1000");
  EXPECT_EQ(DecimalText({2350, 2}, u','), u"23,50");
  EXPECT_EQ(DecimalText({0, 1}, u'.'), u"0.0");
}

struct Scaling {
  std::int64_t value;
  Decimal k;
  Decimal b;
  std::u16string text;
};

// The result has the decimals of whichever of k and b has more: 7 * 0.25 + 0.5 is 175 + 50 = 225
// hundredths, written 2.25. An offset with 18 decimals multiplies the product by 10^18, which
// takes the largest product past 128 bits, and then there is no text.
TEST(ScaledIntegerText, IsExact) {
  const Scaling cases[] = {
      {235, {1, 1}, {}, u"23.5"},  // not 23.500000000000004
      {230, {1, 1}, {}, u"23.0"},  // the scale's decimals
      {3, {1, 1}, {}, u"0.3"},     // not 0.30000000000000004
      {-5, {1, 2}, {}, u"-0.05"},
      {1000, {1, 1}, {-40, 0}, u"60.0"},
      {0, {1, 0}, {-27315, 2}, u"-273.15"},
      {7, {25, 2}, {5, 1}, u"2.25"},
      {12, {1000, 0}, {}, u"12000"},
  };
  for (const Scaling& c : cases) {
    EXPECT_EQ(ScaledIntegerText(c.value, c.k, c.b, u'.'), c.text) << c.value;
  }
  // The largest QWORD times the most digits a scale can have still fits.
  EXPECT_EQ(ScaledIntegerText(Int128{~std::uint64_t{0}}, {999999999999999999, 0}, {}, u'.'),
            u"18446744073709551596553255926290448385");
  // With 18 decimals of the offset it does not.
  EXPECT_EQ(ScaledIntegerText(Int128{~std::uint64_t{0}}, {999999999999999999, 0}, {1, 18}, u'.'),
            std::nullopt);
}

}  // namespace
}  // namespace frames::fields
