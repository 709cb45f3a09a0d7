/*
 * Checks how typed text becomes a value or a range, which message each bad input gives, and how
 * decimals compare with each other and with binary values. The parsing tests are tables: Describe
 * flattens a result into one line, so a single string comparison covers form, sign, digits,
 * exponent, decimals and the hex mark. The comparison tests expect -1, 0 or 1, and their rows sit
 * where arithmetic in double would give the wrong answer.
 */
#include "convert/value_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "convert/exact_decimal.h"
#include "convert_test_util.h"

namespace {

using convert::CompareDecimals;
using convert::ExactDecimal;
using convert::ParseValueText;
using convert::TypedValue;
using convert::ValueForm;
using convert::ValueText;
using convert_test::ErrorOf;

// What a parsed value is, in one line: form, sign, digits, exponent, decimals.
std::string Describe(const TypedValue& v) {
  std::string text;
  switch (v.form) {
    // NaN returns before the sign is looked at, so "-NaN" and "nan" both describe as "nan".
    case ValueForm::kNaN:
      return "nan";
    case ValueForm::kInfinity:
      return v.number.negative ? "-inf" : "inf";
    case ValueForm::kNumber:
      break;
  }
  // Zero is held as an empty digit string and shown as "0", with its sign kept: "-0.0" gives "-0e0
  // d1". The exponent scales the digits, while d is the number of decimal places the typed text
  // implies, negative when it stops left of the units.
  text = (v.number.negative ? "-" : "+") + (v.number.digits.empty() ? "0" : v.number.digits) + "e" +
         std::to_string(v.number.exponent) + " d" + std::to_string(v.decimals);
  return v.hex ? text + " hex" : text;
}

// A single value has no rangeEnd and describes as itself; a range joins its two ends with " .. ".
std::string Describe(const ValueText& v) {
  return v.rangeEnd ? Describe(v.value) + " .. " + Describe(*v.rangeEnd) : Describe(v.value);
}

struct FormRow {
  const char* name;
  std::u16string text;
  std::string parsed;
};

TEST(ValueText, FormsTheBoxAccepts) {
  // Trailing zeros move from the digits into the exponent, so 1500 is 15e2 and 0x1F40, which is
  // 8000, is 8e3. The decimals follow the typing instead: places after the point minus the typed
  // exponent, so 23.50 has 2, 1.5E-3 has 1 + 3 = 4 and 15E2 has -2. An exponent of 999999999 is
  // held at 100000, and the decimals follow it to -100000.
  const std::vector<FormRow> rows = {
      {"Integer", u"1234567", "+1234567e0 d0"},
      {"NegativeInteger", u"-12", "-12e0 d0"},
      {"PlusSign", u"+7", "+7e0 d0"},
      {"TrailingZerosKeepTheValueExact", u"1500", "+15e2 d0"},
      {"Fraction", u"23.5", "+235e-1 d1"},
      {"TypedZerosCountAsPlaces", u"23.50", "+235e-1 d2"},
      {"PointWithoutFraction", u"23.", "+23e0 d0"},
      {"FractionWithoutInteger", u".5", "+5e-1 d1"},
      {"ExponentGivesPlaces", u"1.5E-3", "+15e-4 d4"},
      {"PositiveExponentRoundsToHundreds", u"15E2", "+15e2 d-2"},
      {"LowerCaseExponentWithPlus", u"2e+1", "+2e1 d-1"},
      {"Zero", u"0", "+0e0 d0"},
      {"MinusZeroKeepsItsSign", u"-0.0", "-0e0 d1"},
      {"HexWithZeroX", u"0x1F40", "+8e3 d0 hex"},
      {"HexWithCapitalX", u"0X1f40", "+8e3 d0 hex"},
      {"HexWithDollar", u"$1F40", "+8e3 d0 hex"},
      {"NegativeHex", u"-0x10", "-16e0 d0 hex"},
      {"SixteenHexDigits", u"0xFFFFFFFFFFFFFFFF", "+18446744073709551615e0 d0 hex"},
      {"LeadingZeroHexDigitsAreFree", u"0x00000000000000001", "+1e0 d0 hex"},
      {"Infinity", u"inf", "inf"},
      {"InfinityAnyCase", u"INF", "inf"},
      {"NegativeInfinity", u"-inf", "-inf"},
      {"NaN", u"nan", "nan"},
      {"NaNWithSign", u"-NaN", "nan"},
      {"SpacesAround", u"  42  ", "+42e0 d0"},
      {"HugeExponentIsHeld", u"1e999999999", "+1e100000 d-100000"},
      {"Range", u"从 20 到 30", "+2e1 d0 .. +3e1 d0"},
      {"RangeWithoutFrom", u"20到30", "+2e1 d0 .. +3e1 d0"},
      {"RangeOfNegatives", u"从 -10 到 -5", "-1e1 d0 .. -5e0 d0"},
      {"RangeOfOneValue", u"从 5 到 5", "+5e0 d0 .. +5e0 d0"},
      {"RangeToInfinity", u"从 0 到 inf", "+0e0 d0 .. inf"},
      {"RangeOfHex", u"从 $10 到 0x20", "+16e0 d0 hex .. +32e0 d0 hex"},
  };
  for (const FormRow& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(Describe(ParseValueText(row.text, u'.')), row.parsed);
  }
}

// The point is read even when the regional separator is a comma, but a comma is rejected when the
// separator is a point.
TEST(ValueText, RegionalSeparatorAndPointBothRead) {
  EXPECT_EQ(Describe(ParseValueText(u"23,5", u',')), "+235e-1 d1");
  EXPECT_EQ(Describe(ParseValueText(u"23.5", u',')), "+235e-1 d1");
  EXPECT_EQ(ErrorOf([] { ParseValueText(u"23,5", u'.'); }), u"第 3 个字符“,”不能出现在这里");
}

TEST(ValueText, KeepsWhatWasTypedForMessages) {
  // Each end keeps its own text without the surrounding spaces, yet with what the number drops:
  // the last zero of -1.50 and the 0x prefix.
  const ValueText range = ParseValueText(u" 从  -1.50 到 0x1F ", u'.');
  EXPECT_EQ(range.value.text, u"-1.50");
  EXPECT_EQ(range.rangeEnd->text, u"0x1F");
}

struct ErrorRow {
  const char* name;
  std::u16string text;
  std::u16string message;
};

TEST(ValueText, EachBadInputNamesItsReason) {
  // Positions count from 1, and a surrogate pair counts as one character. Missing digits are
  // reported one past the end: "1.5e" has four characters, so the message names the fifth. In "1
  // 2" the space could still be trailing, so the blame falls on the 2 after it. The hex limit
  // applies to significant digits, which is why seventeen fail here while leading zeros pass in
  // the table of accepted forms.
  const std::vector<ErrorRow> rows = {
      {"Empty", u"", u"请输入要查找的数值"},
      {"SpacesOnly", u"   ", u"请输入要查找的数值"},
      {"Letter", u"12a4", u"第 3 个字符“a”不能出现在这里"},
      {"SecondSeparator", u"1.2.3", u"第 4 个字符“.”不能出现在这里"},
      {"Grouping", u"1,000", u"第 2 个字符“,”不能出现在这里"},
      {"SpaceInside", u"1 2", u"第 3 个字符“2”不能出现在这里"},
      {"SpaceAfterSign", u"- 5", u"第 2 个字符“空格”不能出现在这里"},
      {"ControlCharacterShowsItsMark", u"1\t", u"第 2 个字符“␉”不能出现在这里"},
      {"SurrogatePairNamedWhole", u"7\U0001F600", u"第 2 个字符“\U0001F600”不能出现在这里"},
      {"NonHexAfterPrefix", u"0xG1", u"第 3 个字符“G”不能出现在这里"},
      {"SignAlone", u"-", u"数值不完整：第 2 个字符处缺少数字"},
      {"PointAlone", u".", u"数值不完整：第 2 个字符处缺少数字"},
      {"PrefixAlone", u"0x", u"数值不完整：第 3 个字符处缺少数字"},
      {"ExponentWithoutDigits", u"1.5e", u"数值不完整：第 5 个字符处缺少数字"},
      {"ExponentSignWithoutDigits", u"1e-", u"数值不完整：第 4 个字符处缺少数字"},
      {"WordAfterInfinity", u"info", u"第 4 个字符“o”不能出现在这里"},
      {"SeventeenHexDigits", u"0x1FFFFFFFFFFFFFFFF", u"十六进制数值最多 16 位有效数字（64 位）"},
      {"FromWithoutTo", u"从 5", u"范围不完整：“从”之后缺少“到”和终点"},
      {"ToWithoutEnd", u"5 到 ", u"范围不完整：“到”之后缺少终点"},
      {"ToWithoutStart", u"到 5", u"第 1 个字符“到”不能出现在这里"},
      {"TwoTos", u"1 到 2 到 3", u"第 7 个字符“到”不能出现在这里"},
      {"Reversed", u"从 30 到 20.5", u"范围颠倒：起点 30 大于终点 20.5"},
      {"ReversedInfinities", u"inf 到 -inf", u"范围颠倒：起点 inf 大于终点 -inf"},
      {"NaNEnd", u"0 到 nan", u"nan 不能作为范围的端点"},
  };
  for (const ErrorRow& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(ErrorOf([&] { ParseValueText(row.text, u'.'); }), row.message);
  }
}

TEST(ValueText, DecimalsCompareByValue) {
  const auto value = [](const std::u16string& text) {
    return ParseValueText(text, u'.').value.number;
  };
  // The sign kept on a zero must not affect its order.
  EXPECT_EQ(CompareDecimals(value(u"-0"), value(u"0")), 0);
  EXPECT_EQ(CompareDecimals(value(u"23.50"), value(u"23.5")), 0);
  // The digit strings alone mislead: 999 is more than 1, and in the last case 123 is less than
  // 999999. The exponents have to be weighed in.
  EXPECT_EQ(CompareDecimals(value(u"0.999"), value(u"1")), -1);
  EXPECT_EQ(CompareDecimals(value(u"-2"), value(u"-10")), 1);
  // 1e-400 is below the smallest positive double, so a comparison through double would call it
  // equal to 0.
  EXPECT_EQ(CompareDecimals(value(u"1e-400"), value(u"0")), 1);
  EXPECT_EQ(CompareDecimals(value(u"123"), value(u"99.9999")), 1);
}

// --- The exact comparison of a binary value with a decimal ----------------------

int CompareDouble(double value, const std::string& digits, int exponent) {
  int binaryExponent = 0;
  // frexp gives a fraction in [0.5, 1) and ldexp scales it by 2^53 to a whole number, both without
  // rounding; taking 53 off the exponent restores the value. For 0.5 the significand is 2^52 and
  // the exponent -53. The value must not be negative, since the significand is unsigned.
  const auto significand =
      static_cast<std::uint64_t>(std::ldexp(std::frexp(value, &binaryExponent), 53));
  return convert::CompareWithDecimal(significand, binaryExponent - 53, digits, exponent);
}

// The decimal is digits times 10^exponent; expected is the sign of value minus that decimal.
struct CompareRow {
  const char* name;
  double value;
  std::string digits;
  int exponent;
  int expected;
};

TEST(CompareWithDecimal, DecidesExactlyWhereRoundingWouldNot) {
  // The two subnormal rows bracket 2^-1074 between neighbouring 16-digit decimals. In the
  // long-tail rows the exponent matches the digit count: "5", 900 zeros and "1" make 902 digits,
  // so -902 puts the point in front of the 5.
  const std::vector<CompareRow> rows = {
      {"EqualHalf", 0.5, "5", -1, 0},
      {"EqualInteger", 1234567.0, "1234567", 0, 0},
      // The nearest double to 23.45 lies below it, the nearest to 23.55 above.
      {"NearestTo2345IsBelow", 23.45, "2345", -2, -1},
      {"NearestTo2355IsAbove", 23.55, "2355", -2, 1},
      {"NearestSingleTo2345IsAbove", static_cast<double>(23.45f), "2345", -2, 1},
      {"NearestToTenthIsAbove", 0.1, "1", -1, 1},
      {"SmallestSubnormalAboveItsShortDecimal", 0x1p-1074, "4940656458412465", -339, 1},
      {"SmallestSubnormalBelowTheNextDigit", 0x1p-1074, "4940656458412466", -339, -1},
      {"LargestDoubleExactlyEqual", 0x1.fffffffffffffp1023,
       "179769313486231570814527423731704356798070567525844996598917476803157260780028538760589"
       "558632766878171540458953514382464234321326889464182768467546703537516986049910576551282"
       "076245490090389328944075868508455133942304583236903222948165808559332123348274797826204"
       "144723168738177180919299881250404026184124858368",
       0, 0},
      {"FarAboveDecidedByMagnitude", 1e300, "1", 0, 1},
      {"FarBelowDecidedByMagnitude", 1e-300, "1", 0, -1},
      {"HugeExponentBeyondAnyDouble", 1e308, "1", 100000, -1},
      // Digits beyond any double's expansion still count: 0.5000...0001 is above 0.5.
      {"LongTailAboveHalf", 0.5, "5" + std::string(900, '0') + "1", -902, -1},
      {"LongZeroTailEqualsHalf", 0.5, "5" + std::string(900, '0'), -901, 0},
  };
  for (const CompareRow& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(CompareDouble(row.value, row.digits, row.exponent), row.expected);
  }
}

TEST(CompareWithDecimal, ZeroIsBelowEveryPositiveDecimal) {
  // A zero significand has no leading bit to estimate a magnitude from, so even 1e-400 must come
  // out above it.
  EXPECT_EQ(convert::CompareWithDecimal(0, 0, "1", -400), -1);
}

}  // namespace
