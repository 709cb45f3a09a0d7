/*
 * Checks the number converter in both directions, plus the key handler that starts it from the
 * decimal box. Decimal to hex writes the same digits to txt16Tools and txtTrueSelect, while hex to
 * decimal writes txt10Tools alone. Failed input leaves the target boxes as they were and puts a
 * message in statusPanel2. Tests load the boxes first, take Now() as the baseline, change the
 * expected fields, then convert and compare.
 */
#include <gtest/gtest.h>

#include <optional>

#include "tests/analysis/window_fixture.h"

namespace analysis::testing {
namespace {

// The three texts differ from each other and from every expected result, so a box that was left
// alone can be told from one that was written or filled from the wrong source.
constexpr std::u16string_view kOldHex = u"old hex";
constexpr std::u16string_view kOldTrueSelect = u"old digits";
constexpr std::u16string_view kOldDecimal = u"old decimal";

struct ToHexRow {
  std::string name;
  int type;
  // For DWORD 12345678, order 1 swaps the bytes within each pair (34127856), order 2 reverses all
  // four bytes (78563412) and order 3 swaps the halves (56781234). For a WORD each of the three
  // swaps the two bytes.
  int order;
  std::u16string_view decimal;
  // An empty string differs from none: it expects both boxes to be emptied, as in the String row.
  std::optional<std::u16string_view> hex;  // none: both hex boxes keep their texts
  std::u16string_view error = u"";
  char16_t separator = u'.';
};

void PrintTo(const ToHexRow& row, std::ostream* os) {
  *os << row.name;
}

using DecimalToHexTest = WindowTableTest<ToHexRow>;

TEST_P(DecimalToHexTest, WritesTheHexBoxAndTheDigitsBox) {
  const ToHexRow& row = GetParam();
  state.radioType = row.type;
  state.radioRev = row.order;
  state.decimalSeparator = row.separator;
  state.txt10Tools.Load(std::u16string(row.decimal));
  state.txt16Tools.Load(std::u16string(kOldHex));
  state.txtTrueSelect.Load(std::u16string(kOldTrueSelect));
  Snapshot expected = Now();
  expected.txt16Tools = row.hex.value_or(kOldHex);
  // Both boxes get the same digits on success, but each falls back to its own old text on failure.
  expected.txtTrueSelect = row.hex.value_or(kOldTrueSelect);
  expected.statusPanel2 = row.error;

  form.btConv10to16Click();

  ExpectState(expected);
}

// Rearranging goes by the number of digits produced. As a BYTE, -128 becomes FFFFFF80 and order 2
// still turns it into 80FFFFFF, while 70000 as a WORD gives the five digits 11170 and stays as it
// is. Short results are padded to the width of the type, so 12 gives 0C. Decimal input must fit a
// signed 32-bit integer, so 2147483648 fails, yet $FFFFFFFF is accepted as a bit pattern. A
// leading space is allowed and a trailing one is not.
INSTANTIATE_TEST_SUITE_P(
    Integers, DecimalToHexTest,
    ::testing::Values(ToHexRow{"Word", kWord, 0, u"4660", u"1234"},
                      ToHexRow{"WordOrder1", kWord, 1, u"4660", u"3412"},
                      ToHexRow{"WordOrder2", kWord, 2, u"4660", u"3412"},
                      ToHexRow{"WordOrder3", kWord, 3, u"4660", u"3412"},
                      ToHexRow{"DwordOrder1", kDword, 1, u"305419896", u"34127856"},
                      ToHexRow{"DwordOrder2", kDword, 2, u"305419896", u"78563412"},
                      ToHexRow{"DwordOrder3", kDword, 3, u"305419896", u"56781234"},
                      ToHexRow{"Byte", kByte, 0, u"255", u"FF"},
                      ToHexRow{"ByteOrder3", kByte, 3, u"255", u"FF"},
                      // Negative values show their full 32-bit pattern, whatever the type.
                      ToHexRow{"ByteNegative", kByte, 0, u"-1", u"FFFFFFFF"},
                      ToHexRow{"ByteNegativeReversed", kByte, 2, u"-128", u"80FFFFFF"},
                      ToHexRow{"WordTooWideNotRearranged", kWord, 1, u"70000", u"11170"},
                      ToHexRow{"BitNeverRearranged", kBit, 2, u"5", u"05"},
                      ToHexRow{"HexInput", kByte, 0, u"$1F", u"1F"},
                      ToHexRow{"HexInputPrefix", kByte, 0, u"0x1f", u"1F"},
                      ToHexRow{"LeadingSpace", kByte, 0, u" 12", u"0C"},
                      ToHexRow{"DwordNegative", kDword, 0, u"-1", u"FFFFFFFF"},
                      ToHexRow{"DwordHexAllOnes", kDword, 0, u"$FFFFFFFF", u"FFFFFFFF"},
                      ToHexRow{"DwordZero", kDword, 0, u"0", u"00000000"},
                      ToHexRow{"DwordTooBig", kDword, 0, u"4294967295", std::nullopt,
                               u"''4294967295'' is not a valid integer value"},
                      ToHexRow{"DwordJustTooBig", kDword, 0, u"2147483648", std::nullopt,
                               u"''2147483648'' is not a valid integer value"},
                      ToHexRow{"TrailingSpace", kByte, 0, u"12 ", std::nullopt,
                               u"''12 '' is not a valid integer value"},
                      ToHexRow{"Letters", kWord, 0, u"abc", std::nullopt,
                               u"''abc'' is not a valid integer value"},
                      ToHexRow{"String", kString, 2, u"anything", u""}),
    RowName{});

INSTANTIATE_TEST_SUITE_P(
    Floats, DecimalToHexTest,
    ::testing::Values(
        ToHexRow{"One", kFloat, 0, u"1", u"3F800000"},
        ToHexRow{"OneOrder1", kFloat, 1, u"1", u"803F0000"},
        ToHexRow{"OneOrder2", kFloat, 2, u"1", u"0000803F"},
        ToHexRow{"OneOrder3", kFloat, 3, u"1", u"00003F80"},
        ToHexRow{"Tenth", kFloat, 0, u"0.1", u"3DCCCCCD"},
        ToHexRow{"NegativeZero", kFloat, 0, u"-0", u"80000000"},
        ToHexRow{"Largest", kFloat, 0, u"3.4028235E38", u"7F7FFFFF"},
        ToHexRow{"Underflow", kFloat, 0, u"1E-46", u"00000000"},
        ToHexRow{"RegionalSeparator", kFloat, 0, u"1,5", u"3FC00000", u"", u','},
        ToHexRow{"OtherSeparator", kFloat, 0, u"1.5", std::nullopt,
                 u"'1.5' is not a valid floating point value", u','},
        ToHexRow{"Overflow", kFloat, 0, u"3.4028236E38", std::nullopt, u"Floating point overflow"},
        ToHexRow{"FarOverflow", kFloat, 0, u"1E39", std::nullopt, u"Floating point overflow"},
        ToHexRow{"HexIsNoFloat", kFloat, 0, u"$3F", std::nullopt,
                 u"'$3F' is not a valid floating point value"},
        ToHexRow{"Infinity", kFloat, 0, u"INF", std::nullopt,
                 u"'INF' is not a valid floating point value"}),
    RowName{});

struct ToDecimalRow {
  std::string name;
  int type;
  int order;
  // Matters for the narrow types: FFFF as a WORD is 65535 unsigned and -1 signed. A DWORD reads as
  // signed either way, so FFFFFFFF gives -1 in both rows.
  bool isSigned;
  std::u16string_view hex;
  std::optional<std::u16string_view> decimal;  // none: the decimal box keeps its text
  std::u16string_view error = u"";
};

void PrintTo(const ToDecimalRow& row, std::ostream* os) {
  *os << row.name;
}

using HexToDecimalTest = WindowTableTest<ToDecimalRow>;

TEST_P(HexToDecimalTest, WritesTheDecimalBox) {
  const ToDecimalRow& row = GetParam();
  state.radioType = row.type;
  state.radioRev = row.order;
  state.chkIsSign = row.isSigned;
  state.txt16Tools.Load(std::u16string(row.hex));
  state.txt10Tools.Load(std::u16string(kOldDecimal));
  // Loaded to show that this direction leaves the digits box alone; the expectation below never
  // changes it.
  state.txtTrueSelect.Load(std::u16string(kOldTrueSelect));
  Snapshot expected = Now();
  expected.txt10Tools = row.decimal.value_or(kOldDecimal);
  expected.statusPanel2 = row.error;

  form.btConv16to10Click();

  ExpectState(expected);
}

// Bytes are rearranged before the sign is applied: with order 1, 0080 becomes 8000 and reads as
// -32768. The text is parsed with a $ put in front, so a typed $FF turns into $$FF and fails.
// Length alone is no error: 000000001 gives 1, but 123456789 needs more than 32 bits. A STRING
// empties the decimal box.
INSTANTIATE_TEST_SUITE_P(
    Integers, HexToDecimalTest,
    ::testing::Values(ToDecimalRow{"Word", kWord, 0, false, u"FFFF", u"65535"},
                      ToDecimalRow{"WordSigned", kWord, 0, true, u"FFFF", u"-1"},
                      ToDecimalRow{"WordOrder1", kWord, 1, false, u"3412", u"4660"},
                      ToDecimalRow{"WordOrder1SignedPositive", kWord, 1, true, u"FF7F", u"32767"},
                      ToDecimalRow{"WordOrder1SignedNegative", kWord, 1, true, u"0080", u"-32768"},
                      ToDecimalRow{"ByteSigned", kByte, 0, true, u"80", u"-128"},
                      ToDecimalRow{"Dword", kDword, 0, false, u"FFFFFFFF", u"-1"},
                      ToDecimalRow{"DwordSigned", kDword, 0, true, u"FFFFFFFF", u"-1"},
                      ToDecimalRow{"DwordOrder2", kDword, 2, false, u"78563412", u"305419896"},
                      ToDecimalRow{"BitIsDecimal", kBit, 0, false, u"05", u"5"},
                      ToDecimalRow{"LowerCase", kWord, 0, false, u"ff", u"255"},
                      ToDecimalRow{"LeadingZeros", kDword, 0, false, u"000000001", u"1"},
                      ToDecimalRow{"NineDigits", kDword, 0, false, u"123456789", std::nullopt,
                                   u"''$123456789'' is not a valid integer value"},
                      // Five characters with a space: not rearranged, and the space fails.
                      ToDecimalRow{"SpacedNotRearranged", kWord, 1, false, u"12 34", std::nullopt,
                                   u"''$12 34'' is not a valid integer value"},
                      ToDecimalRow{"OwnPrefix", kWord, 0, false, u"$FF", std::nullopt,
                                   u"''$$FF'' is not a valid integer value"},
                      ToDecimalRow{"NotHex", kWord, 0, false, u"XYZ", std::nullopt,
                                   u"''$XYZ'' is not a valid integer value"},
                      ToDecimalRow{"String", kString, 2, false, u"4142", u""}),
    RowName{});

// Spaces are ignored here, unlike in the integer rows. Results show up to 15 significant digits of
// the single-precision value, hence 3.14159274101257 for 40490FDB. Negative zero loses its sign.
// For 3F8G0Z00 the message names the lone digit Z, not the G before it.
INSTANTIATE_TEST_SUITE_P(
    Floats, HexToDecimalTest,
    ::testing::Values(ToDecimalRow{"One", kFloat, 0, false, u"3F800000", u"1"},
                      ToDecimalRow{"OneReversed", kFloat, 2, false, u"0000803F", u"1"},
                      ToDecimalRow{"Pi", kFloat, 0, false, u"40490FDB", u"3.14159274101257"},
                      ToDecimalRow{"Infinity", kFloat, 0, false, u"7F800000", u"INF"},
                      ToDecimalRow{"NegativeInfinity", kFloat, 0, false, u"FF800000", u"-INF"},
                      ToDecimalRow{"NotANumber", kFloat, 0, false, u"7FC00000", u"NAN"},
                      ToDecimalRow{"Zero", kFloat, 0, false, u"00000000", u"0"},
                      ToDecimalRow{"NegativeZero", kFloat, 0, false, u"80000000", u"0"},
                      ToDecimalRow{"Spaced", kFloat, 0, false, u"3F 80 00 00", u"1"},
                      // Eleven characters are not rearranged, so the bytes read as typed.
                      ToDecimalRow{"SpacedOrder2", kFloat, 2, false, u"3F 80 00 00", u"1"},
                      ToDecimalRow{"BadDigit", kFloat, 0, false, u"3F8G0Z00", std::nullopt,
                                   u"''$Z'' is not a valid integer value"}),
    RowName{});

TEST_F(WindowTest, EmptyConverterBoxesChangeNothing) {
  // Empty input is skipped before any parsing, so it gives no error message and the digits box
  // keeps its text, even for a STRING, where other text would empty it.
  for (const int type : {kWord, kFloat, kString}) {
    state.radioType = type;
    state.txtTrueSelect.Load(u"digits");
    const Snapshot expected = Now();
    form.btConv10to16Click();
    form.btConv16to10Click();
    ExpectState(expected);
  }
}

TEST_F(WindowTest, ConverterLeavesTheAnalysisFieldsButTheDigits) {
  GivenData(u"[12 34]");
  form.txtDataMouseUp();
  state.txt10Tools.Load(u"1");
  // Taken after the analysis, so its results belong to the baseline. Converting 1 as a WORD may
  // then replace only the digits and the hex box, both padded to 0001.
  Snapshot expected = Now();
  expected.txtTrueSelect = u"0001";
  expected.txt16Tools = u"0001";
  form.btConv10to16Click();
  ExpectState(expected);
}

TEST_F(WindowTest, EnterInTheDecimalBoxConvertsAndKeepsTheKey) {
  state.txt10Tools.Load(u"4660");
  Snapshot expected = Now();
  expected.txtTrueSelect = u"1234";
  expected.txt16Tools = u"1234";
  // A named variable, because the handler could alter the key through a reference; the check after
  // the call shows it did not.
  char16_t key = u'\r';
  form.txt10ToolsKeyPress(key);
  EXPECT_EQ(key, u'\r');
  ExpectState(expected);
}

TEST_F(WindowTest, OtherKeysInTheDecimalBoxDoNothing) {
  state.txt10Tools.Load(u"4660");
  const Snapshot expected = Now();
  // A line feed alone does not count as Enter.
  for (char16_t key : {u'\n', u'5', u' ', u'\x1B'}) {
    const char16_t typed = key;
    form.txt10ToolsKeyPress(key);
    EXPECT_EQ(key, typed);
  }
  ExpectState(expected);
}

TEST_F(WindowTest, ConverterFailureKeepsBoxesAndLaterSuccessKeepsTheMessage) {
  state.radioType = kFloat;
  state.txt10Tools.Load(u"1E39");
  form.btConv10to16Click();
  state.txt10Tools.Load(u"1");
  // Taken after the failed conversion, so the overflow message is part of the baseline. The second
  // click succeeds without clearing it, so text in statusPanel2 may stem from an earlier attempt.
  Snapshot expected = Now();
  EXPECT_EQ(expected.statusPanel2, u"Floating point overflow");
  expected.txtTrueSelect = u"3F800000";
  expected.txt16Tools = u"3F800000";
  form.btConv10to16Click();
  ExpectState(expected);
}

}  // namespace
}  // namespace analysis::testing
