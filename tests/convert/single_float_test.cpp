/*
 * Checks how singles are read from hex text, written back as hex and produced from wider values.
 * HexToSingle returns a double that must equal the single with the expected bits, and its display
 * text is checked beside it. StoreSingle narrows a long double with rounding to nearest even and
 * throws when a finite value overflows. One test joins the two over all finite exponent fields,
 * and BinToFraction is checked separately as a sum of negative powers of two.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "convert/digital_util.h"
#include "convert_test_util.h"

namespace {

using convert::BinToFraction;
using convert::FloatToDisplayText;
using convert::HexToSingle;
using convert::SingleToHex;
using convert::StoreSingle;
using convert_test::ErrorOf;
using convert_test::SameBits;
using convert_test::SingleFromBits;

TEST(SingleToHex, EightUpperCaseDigitsOfThePattern) {
  const struct {
    const char* name;
    float value;
    std::u16string expected;
  } cases[] = {
      {"One", 1.0f, u"3F800000"},
      {"MinusTwoAndAHalf", -2.5f, u"C0200000"},
      {"NearestToOneTenth", 0.1f, u"3DCCCCCD"},
      {"NearestTo123456789", 123456789.0f, u"4CEB79A3"},
      {"Zero", 0.0f, u"00000000"},
      {"NegativeZero", -0.0f, u"80000000"},
      {"SmallestSubnormalKeepsLeadingZeros", SingleFromBits(1), u"00000001"},
      {"Infinity", std::numeric_limits<float>::infinity(), u"7F800000"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(SingleToHex(row.value), row.expected);
  }
}

// The character at position i, counted from 1, adds 2^-i if it is "1". Another character adds
// nothing but still takes up its place: "1x1" is 0.5 + 0.125 = 0.625. Up to 23 such terms fit a
// double exactly, so the bits can be compared.
TEST(BinToFraction, ExactSumOfNegativePowers) {
  const struct {
    std::u16string text;
    double expected;
  } cases[] = {
      {u"", 0.0},
      {u"1", 0.5},
      {u"01", 0.25},
      {u"11", 0.75},
      {u"1x1", 0.625},
      {std::u16string(23, u'1'), 1.0 - std::ldexp(1.0, -23)},
      {std::u16string(22, u'0') + u"1", std::ldexp(1.0, -23)},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(convert::ToUtf8(row.text));
    EXPECT_TRUE(SameBits(row.expected, BinToFraction(row.text)));
  }
}

struct HexToSingleCase {
  const char* name;
  std::u16string text;
  std::uint32_t expected_bits;  // of the single that the double must equal
  std::u16string display;       // with "." as the separator
};

TEST(HexToSingle, ExampleTable) {
  // Short texts show how the fields are cut. "4" is 0100 in binary: sign 0, then exponent bits
  // 100, read as the number 4, which gives 0x02000000. "FF" has sign 1 and seven exponent bits
  // worth 127, which gives -1. With no digits at all the result is negative zero. NaN patterns
  // come back with only the quiet bit set in the fraction but keep their sign.
  const std::vector<HexToSingleCase> cases = {
      {"One", u"3F800000", 0x3F800000, u"1"},
      {"SpacesRemoved", u"3F 80 00 00", 0x3F800000, u"1"},
      {"MinusTwoAndAHalf", u"C0200000", 0xC0200000, u"-2.5"},
      {"NearestToOneTenth", u"3DCCCCCD", 0x3DCCCCCD, u"0.100000001490116"},
      {"NearestTo123456", u"42F6E979", 0x42F6E979, u"123.456001281738"},
      {"LargestFinite", u"7F7FFFFF", 0x7F7FFFFF, u"3.40282346638529E38"},
      {"SmallestNormal", u"00800000", 0x00800000, u"1.17549435082229E-38"},
      {"SmallestSubnormal", u"00000001", 0x00000001, u"1.40129846432482E-45"},
      {"LargestSubnormal", u"007FFFFF", 0x007FFFFF, u"1.17549421069244E-38"},
      {"Zero", u"00000000", 0x00000000, u"0"},
      {"NegativeZero", u"80000000", 0x80000000, u"0"},
      {"Infinity", u"7F800000", 0x7F800000, u"INF"},
      {"MinusInfinity", u"FF800000", 0xFF800000, u"-INF"},
      {"QuietNaN", u"7FC00000", 0x7FC00000, u"NAN"},
      {"NegativeNaN", u"FFC00000", 0xFFC00000, u"NAN"},
      {"LowestFractionBitNaN", u"7F800001", 0x7FC00000, u"NAN"},
      {"NearestToTenThousandth", u"38D1B717", 0x38D1B717, u"9.99999974737875E-5"},
      {"LowerCaseDigits", u"3f800000", 0x3F800000, u"1"},
      // Short texts read as if zeros followed; digits after the eighth are ignored.
      {"ThreeDigits", u"3F8", 0x3F800000, u"1"},
      {"TenDigits", u"3F80000012", 0x3F800000, u"1"},
      {"OneDigitIsAThreeBitExponent", u"4", 0x02000000, u"9.4039548065783E-38"},
      {"TwoDigitsAreASevenBitExponent", u"FF", 0xBF800000, u"-1"},
      {"SevenDigits", u"4049000", 0x40490000, u"3.140625"},
      {"Empty", u"", 0x80000000, u"0"},
      {"SpacesOnly", u"   ", 0x80000000, u"0"},
  };
  for (const HexToSingleCase& row : cases) {
    SCOPED_TRACE(row.name);
    const double value = HexToSingle(row.text);
    // Comparing bits catches the sign of zero and of NaN, both of which the display text hides.
    EXPECT_TRUE(SameBits(static_cast<double>(SingleFromBits(row.expected_bits)), value));
    EXPECT_EQ(FloatToDisplayText(value, u'.'), row.display);
  }
}

TEST(HexToSingle, ValueIsAlwaysExactlyASingle) {
  // Every exponent field and a spread of fractions.
  for (std::uint32_t exponent = 0; exponent < 255; ++exponent) {
    for (const std::uint32_t fraction : {0u, 1u, 0x2AAAAAu, 0x400000u, 0x7FFFFFu}) {
      const std::uint32_t bits = (exponent << 23) | fraction;
      SCOPED_TRACE(convert_test::Hex(bits, 8));
      // Padding to eight digits matters: with the leading zeros missing, the digits would fall
      // into other fields.
      const double value =
          HexToSingle(convert::IntegerToHexText(static_cast<std::int32_t>(bits), 8));
      EXPECT_TRUE(SameBits(static_cast<double>(SingleFromBits(bits)), value));
      // The double holds the single exactly, so storing it must give back the same pattern without
      // rounding.
      EXPECT_TRUE(SameBits(SingleFromBits(bits), StoreSingle(value)));
    }
  }
}

TEST(HexToSingle, NonHexCharacterFailsNamingTheLastOne) {
  // Spaces are dropped, but other characters outside the hex digits fail even beyond the eighth
  // digit. The message holds "$" and the last offender: in the line break row that is the \n, not
  // the \r before it.
  const struct {
    const char* name;
    std::u16string text;
    std::u16string message_text;
  } cases[] = {
      {"LineBreak", u"3F80\r\n0000", u"$\n"},
      {"Tab", u"3F\t800000", u"$\t"},
      {"LastOfSeveral", u"G3F8000Z", u"$Z"},
      {"Prefix", u"0x3F800000", u"$x"},
      {"FarBeyondTheFields", u"3F800000 0000 00G0 00", u"$G"},
      {"OnlyCharacterOfALongText", std::u16string(100000, u'0') + u"-", u"$-"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(ErrorOf([&] { HexToSingle(row.text); }),
              u"''" + row.message_text + u"'' is not a valid integer value");
  }
}

struct StoreCase {
  const char* name;
  long double value;
  std::uint32_t expected_bits;
};

TEST(StoreSingle, RoundsToNearestEven) {
  // Singles next to 1 are 2^-23 apart, so 1 + 2^-24 is a tie between ...00 and ...01 and goes to
  // the even ...00, while 1 + 3 * 2^-24 goes up to ...02. The extra 2^-60 breaks a tie only if the
  // value is rounded once from extended format; a double on the way would lose it. Subnormals are
  // 2^-149 apart, so 2^-150 is a tie as well and goes to zero.
  const std::vector<StoreCase> cases = {
      {"One", 1.0L, 0x3F800000},
      {"TieDownToEven", 1.0L + 0x1p-24L, 0x3F800000},
      {"TieUpToEven", 1.0L + 3 * 0x1p-24L, 0x3F800002},
      {"JustAboveTie", 1.0L + 0x1p-24L + 0x1p-60L, 0x3F800001},
      {"JustBelowTie", 1.0L + 3 * 0x1p-24L - 0x1p-60L, 0x3F800001},
      {"NegativeTie", -(1.0L + 0x1p-24L), 0xBF800000},
      {"OneTenth", 0.1L, 0x3DCCCCCD},
      // Below the normal range: subnormals and zeros, silently.
      {"SubnormalTieToEven", 3 * 0x1p-150L, 0x00000002},
      {"SmallestSubnormal", 0x1p-149L, 0x00000001},
      {"HalfSmallestSubnormalTiesToZero", 0x1p-150L, 0x00000000},
      {"JustAboveHalfSmallestSubnormal", 0x1p-150L + 0x1p-180L, 0x00000001},
      {"NegativeUnderflowKeepsSign", -1e-50L, 0x80000000},
      {"FarBelowTheRange", 1e-4000L, 0x00000000},
      {"RoundsUpToSmallestNormal", 0x1p-126L - 0x1p-151L, 0x00800000},
      {"NegativeZero", -0.0L, 0x80000000},
      // Largest finite single and the last value that still rounds to it.
      {"LargestFinite", 0x1p128L - 0x1p104L, 0x7F7FFFFF},
      {"JustBelowOverflow", 0x1p128L - 0x1p103L - 0x1p64L, 0x7F7FFFFF},
      {"NegativeJustBelowOverflow", -(0x1p128L - 0x1p103L - 0x1p64L), 0xFF7FFFFF},
      // Infinities and NaN are stored unchanged, without error.
      {"Infinity", std::numeric_limits<long double>::infinity(), 0x7F800000},
      {"MinusInfinity", -std::numeric_limits<long double>::infinity(), 0xFF800000},
  };
  for (const StoreCase& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_TRUE(SameBits(SingleFromBits(row.expected_bits), StoreSingle(row.value)));
  }
  // Checked apart from the table because only being NaN is required, not a certain bit pattern.
  EXPECT_TRUE(std::isnan(StoreSingle(std::numeric_limits<long double>::quiet_NaN())));
}

TEST(StoreSingle, OverflowFromHalfAnUlpAboveTheLargest) {
  const struct {
    const char* name;
    long double value;
  } cases[] = {
      {"TieAboveLargestRoundsToInfinity", 0x1p128L - 0x1p103L},
      {"NegativeTie", -(0x1p128L - 0x1p103L)},
      {"TwoToThe128", 0x1p128L},
      {"OneE39", 1e39L},
      {"LargestDouble", static_cast<long double>(DBL_MAX)},
      {"LargestExtended", LDBL_MAX},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(ErrorOf([&] { StoreSingle(row.value); }), u"Floating point overflow");
  }
}

}  // namespace
