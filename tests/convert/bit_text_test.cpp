/*
 * Checks the conversions between hex text, 32-bit signed integers and text of binary digits, with
 * tables of inputs and results and with cross-checks of one function against another. Failures are
 * compared by their whole message, which ErrorOf takes from the thrown ConversionError.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "convert/digital_util.h"
#include "convert_test_util.h"

namespace {

using convert::BinToInt;
using convert::HexToBin;
using convert::HexToInt;
using convert::IntToBin;
using convert_test::ErrorOf;

// Written as a difference because 2147483648 does not fit a 32-bit int, so its negation would
// start from a wider type.
constexpr std::int32_t kMin = -2147483647 - 1;

// An empty `expected` marks a text that must be refused; only then is message_text used.
struct HexToIntCase {
  const char* name;
  std::u16string text;
  std::optional<std::int32_t> expected;
  std::u16string message_text;  // the %s of the failure: "$" and the text
};

// The value is limited, not the number of digits: leading zeros pass, while 100000000 needs a 33rd
// bit and fails. The digits are a bit pattern, so FFFFFFFF is -1.
TEST(HexToInt, ReadsHexDigitsOnly) {
  const std::vector<HexToIntCase> cases = {
      {"Largest", u"7FFFFFFF", 2147483647, u""},
      {"AllOnes", u"FFFFFFFF", -1, u""},
      {"TopBit", u"80000000", kMin, u""},
      {"LowerCase", u"ff", 255, u""},
      {"LeadingZerosAreFree", u"0000000000FF", 255, u""},
      {"NineDigits", u"100000000", std::nullopt, u"$100000000"},
      {"Empty", u"", std::nullopt, u"$"},
      {"NotAHexDigit", u"12G4", std::nullopt, u"$12G4"},
      {"Space", u"12 34", std::nullopt, u"$12 34"},
      {"LineBreak", u"12\r\n", std::nullopt, u"$12\r\n"},
      {"Sign", u"-1", std::nullopt, u"$-1"},
      {"ZeroXPrefix", u"0x12", std::nullopt, u"$0x12"},
      {"DollarPrefix", u"$12", std::nullopt, u"$$12"},
  };
  for (const HexToIntCase& row : cases) {
    SCOPED_TRACE(row.name);
    if (row.expected) {
      EXPECT_EQ(HexToInt(row.text), *row.expected);
    } else {
      EXPECT_EQ(ErrorOf([&] { HexToInt(row.text); }),
                u"''" + row.message_text + u"'' is not a valid integer value");
    }
  }
}

// For -5, the pattern of 5 ends in 101; inverted it ends in 010, and adding one gives 011 after 29
// ones.
TEST(IntToBin, DigitsOfThePattern) {
  const std::vector<std::pair<std::int32_t, std::u16string>> cases = {
      {0, u"0"},  // one digit, not the empty text
      {1, u"1"},
      {2, u"10"},
      {5, u"101"},
      {255, u"11111111"},
      {258, u"100000010"},
      {2147483647, std::u16string(31, u'1')},
      // Negative values: the whole two's-complement pattern.
      {-1, std::u16string(32, u'1')},
      {-2, std::u16string(31, u'1') + u"0"},
      {-5, std::u16string(29, u'1') + u"011"},
      {kMin, u"1" + std::u16string(31, u'0')},
  };
  for (const auto& [value, expected] : cases) {
    SCOPED_TRACE(value);
    EXPECT_EQ(IntToBin(value), expected);
  }
}

TEST(IntToBin, BinToIntReadsItBack) {
  for (const std::int32_t value : {0, 1, 5, 255, 65535, 2147483647, -1, -5, -256, kMin}) {
    SCOPED_TRACE(value);
    EXPECT_EQ(BinToInt(IntToBin(value)), value);
  }
}

// Each "1" adds 2 to the power of its distance from the end, and other characters still take up a
// place: "1x1" is 4 + 0 + 1.
TEST(BinToInt, OnlyOnesCount) {
  const std::vector<std::pair<std::u16string, std::int32_t>> cases = {
      {u"", 0},
      {u"101", 5},
      {u"1x1", 5},  // any other character is a zero bit
      {u"1\u01311", 5},
      {u"00000001", 1},
      {u"11111111", 255},
      {u"1" + std::u16string(31, u'0'), kMin},  // distance 31 sets the sign
      {u"1" + std::u16string(32, u'0'), 0},     // weight 2^32 vanishes in 32 bits
  };
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(convert::ToUtf8(text));
    EXPECT_EQ(BinToInt(text), expected);
  }
}

// IntToBin drops leading zeros, so 16 is added to force five digits and the first is cut off: 5
// becomes 21, "10101", then "0101".
TEST(NibbleBits, EveryEntryIsItsIndexInFourDigits) {
  for (int n = 0; n < 16; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(std::u16string(convert::NibbleBits[n]), IntToBin(n + 16).substr(1));
  }
}

// Unlike IntToBin, leading zeros stay, as every digit gives four bits.
TEST(HexToBin, FourBitsPerDigitInTextOrder) {
  const std::vector<std::pair<std::u16string, std::u16string>> cases = {
      {u"", u""},
      {u"0F", u"00001111"},
      {u"3F", u"00111111"},
      {u"a", u"1010"},
      {u"A", u"1010"},
      {u"0123456789abcdef", u"0000000100100011010001010110011110001001101010111100110111101111"},
  };
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(convert::ToUtf8(text));
    EXPECT_EQ(HexToBin(text), expected);
  }
}

// "3G8Z" holds two bad characters and the message quotes only the Z, where HexToInt quotes the
// whole text.
TEST(HexToBin, FailureNamesTheLastNonHexCharacter) {
  const std::vector<std::pair<std::u16string, std::u16string>> cases = {
      {u"3G8Z", u"$Z"}, {u"0 F", u"$ "}, {u"G0", u"$G"}, {u"F\n", u"$\n"}, {u"x1", u"$x"},
  };
  for (const auto& [text, message_text] : cases) {
    SCOPED_TRACE(convert::ToUtf8(text));
    EXPECT_EQ(ErrorOf([&] { HexToBin(text); }),
              u"''" + message_text + u"'' is not a valid integer value");
  }
}

}  // namespace
