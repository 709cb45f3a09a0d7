// A UTF-16 code unit whose low byte is a hex digit is not a hex digit: a
// narrowing to 8 bits anywhere would read U+0141 as "A".

#include <gtest/gtest.h>

#include <string>

#include "convert/digital_util.h"
#include "convert_test_util.h"
#include "tests/support/reference.h"

namespace {

using convert_test::ErrorOf;

// Each hex and decimal digit, shifted by 0x100 and by 0xFF00.
std::u16string ShiftedDigits() {
  std::u16string shifted;
  for (const char16_t c : std::u16string(u"0123456789ABCDEFabcdef.-+$xXeE ")) {
    shifted += static_cast<char16_t>(c + 0x100);
    shifted += static_cast<char16_t>(c + 0xFF00);
  }
  return shifted;
}

TEST(Utf16Faults, ShiftedCodeUnitsAreNeverDigits) {
  for (const char16_t c : ShiftedDigits()) {
    const std::u16string one(1, c);
    SCOPED_TRACE(convert_test::Hex(c, 4));
    EXPECT_FALSE(convert::IsHexDigit(c));
    EXPECT_FALSE(convert::TryParseInteger(u"$" + one));
    EXPECT_FALSE(convert::TryParseInteger(u"1" + one));
    EXPECT_FALSE(convert::TryParseInteger(one + u"1"));
    EXPECT_EQ(ErrorOf([&] { convert::HexToInt(one); }),
              u"''$" + one + u"'' is not a valid integer value");
    EXPECT_EQ(ErrorOf([&] { convert::HexToBin(u"3F" + one + u"0"); }),
              u"''$" + one + u"'' is not a valid integer value");
    EXPECT_EQ(ErrorOf([&] { convert::HexToSingle(u"3F80000" + one); }),
              u"''$" + one + u"'' is not a valid integer value");
    EXPECT_EQ(convert::HexToChars(u"41" + one + u"42" + one), u"AB");
    EXPECT_EQ(convert::BinToInt(u"1" + one), 2);
    EXPECT_EQ(ErrorOf([&] { convert::ParseFloat(u"1" + one + u"5", u'.'); }),
              u"'1" + one + u"5' is not a valid floating point value");
  }
}

TEST(Utf16Faults, OnlyTheExactSeparatorCodeUnitIsAccepted) {
  // U+012E is "." shifted by 0x100.
  EXPECT_EQ(convert::ParseFloat(u"1\u012E"
                                u"5",
                                u'\u012E'),
            1.5L);
  EXPECT_TRUE(ErrorOf([] {
    convert::ParseFloat(
        u"1\u012E"
        u"5",
        u'.');
  }));
  EXPECT_TRUE(ErrorOf([] { convert::ParseFloat(u"1.5", u'\u012E'); }));
}

// Every UTF-16 code unit, alone and on either side of a digit: the hex-digit
// test, the digit's value and HexToChars agree with the 22 digits of the rules.
TEST(Utf16Faults, EveryCodeUnitThroughTheHexDigitRoutines) {
  int mismatches = 0;
  for (char32_t unit = 0; unit <= 0xFFFF && mismatches < 10; ++unit) {
    const auto c = static_cast<char16_t>(unit);
    const bool hex = support::IsHex(c);
    const int value = hex ? support::HexValue(c) : 0;
    auto chars = [](int code) { return std::u16string(1, static_cast<char16_t>(code)); };
    const bool same =
        convert::IsHexDigit(c) == hex && (!hex || convert::HexDigitValue(c) == value) &&
        convert::HexToChars(std::u16string(1, c)) == (hex ? chars(value) : u"") &&
        convert::HexToChars(std::u16string{u'4', c}) == (hex ? chars(0x40 + value) : chars(4)) &&
        convert::HexToChars(std::u16string{c, u'1'}) == (hex ? chars(value * 16 + 1) : chars(1));
    if (!same) {
      ADD_FAILURE() << "code unit U+" << convert_test::Hex(unit, 4);
      ++mismatches;
    }
  }
}

}  // namespace
