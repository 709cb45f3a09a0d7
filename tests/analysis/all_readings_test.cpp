/*
 * Checks how a hex selection is read as every number type and as a string, and how a cell of that
 * table corresponds to the window's options. Most tests are tables: a row struct carries the input
 * and the expected result, a TEST_P body runs it, and the row's name labels it in failures.
 * Integers are expected from bytes spelled out in the table and reinterpreted here, the other
 * texts mostly from literals. The last tests drive the window itself: they load its state, call
 * the click handler and only then compare txt10 with the cell.
 */
#include "analysis/all_readings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "analysis/frm_digital_tools.h"
#include "tests/analysis/window_fixture.h"

namespace analysis::testing {
namespace {

using Row = ReadingRow;

// Widens character by character, which is right for ASCII only; the callers pass the output of
// std::to_string.
std::u16string U16(const std::string& ascii) {
  return {ascii.begin(), ascii.end()};
}

// A character outside ASCII becomes '?', which no number contains, so a stray one makes the parse
// in ExpectDoubleText stop early and fail.
std::string Ascii(const std::u16string& text) {
  std::string result;
  for (const char16_t c : text) {
    result += c < 0x80 ? static_cast<char>(c) : '?';
  }
  return result;
}

// The value of bytes given most significant first, read as T.
template <typename T>
T FromBytes(const std::vector<std::uint8_t>& bytes) {
  // The bytes must number no more than sizeof(T), or the copy runs past the array; the switch on
  // the size in the test picks a T of exactly that size.
  std::array<std::uint8_t, sizeof(T)> memory{};
  std::copy(bytes.begin(), bytes.end(), memory.begin());
  // The table gives the most significant byte first, but a little-endian machine keeps it last: 12
  // 34 is turned into 34 12 in memory and then reads as 0x1234.
  if constexpr (std::endian::native == std::endian::little) {
    std::reverse(memory.begin(), memory.end());
  }
  return std::bit_cast<T>(memory);
}

std::u16string HexOf(const std::vector<std::uint8_t>& bytes) {
  std::u16string text;
  for (const std::uint8_t byte : bytes) {
    constexpr std::u16string_view kDigits = u"0123456789ABCDEF";
    // The high half of the byte comes first, so 0xF4 gives F4, always in capitals and without
    // spaces.
    text += kDigits[byte >> 4];
    text += kDigits[byte & 0xF];
  }
  return text;
}

// Lets the digits of a cell match HexOf in either case, since some selections in the table are
// typed in small letters. Characters other than a to z stay as they are.
std::u16string Upper(std::u16string text) {
  for (char16_t& c : text) {
    if (c >= u'a' && c <= u'z') {
      c = static_cast<char16_t>(c - u'a' + u'A');
    }
  }
  return text;
}

// std::to_string has no overload for one-byte integers, so they are promoted to int and print as
// numbers, not characters: FF as a signed byte gives -1.
template <typename T>
std::u16string Decimal(T value) {
  return U16(std::to_string(value));
}

// --- Integers and the double against the rearranged bytes -----------------

struct BytesRow {
  std::string name;
  std::u16string_view selection;
  // The column of the table. Order 0 keeps the bytes, 1 swaps the two bytes of each pair, 2
  // reverses them all, and 3 reverses the pairs but keeps each pair as it is: 11 22 33 44 becomes
  // 33 44 11 22.
  int order;
  std::vector<std::uint8_t> bytes;  // the bytes the cell reads, most significant first
};

// GoogleTest finds this overload through the type's namespace and prints the name on a failure
// instead of a dump of the struct's bytes. It therefore has to stay in the namespace of the row
// type.
void PrintTo(const BytesRow& row, std::ostream* os) {
  *os << row.name;
}

// The enclosing namespace is itself called testing, so GoogleTest's own needs the leading colons
// here.
class ReadingsAgainstBytesTest : public ::testing::TestWithParam<BytesRow> {};

// A double reads back from its text to the same bits; infinities and NaN are
// written as the float display writes them.
void ExpectDoubleText(const ReadingCell& cell, double expected) {
  // Tested first because NaN equals nothing, itself included, so no comparison further down could
  // succeed. Neither sign nor payload is expected in the text.
  if (std::isnan(expected)) {
    EXPECT_EQ(cell.value, u"NAN");
    return;
  }
  if (std::isinf(expected)) {
    EXPECT_EQ(cell.value, expected < 0 ? u"-INF" : u"INF");
    return;
  }
  // std::from_chars accepts a point only, whatever the locale, so this helper suits readings made
  // with u'.' as the separator.
  const std::string text = Ascii(cell.value);
  double parsed = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), parsed);
  // The whole text has to be a number; trailing characters would otherwise go unnoticed. A failed
  // ASSERT leaves only this helper, and the test goes on.
  ASSERT_EQ(result.ptr, text.data() + text.size()) << text;
  // Comparing bits rather than values tells 0 from -0 and allows no rounding at all.
  EXPECT_EQ(std::bit_cast<std::uint64_t>(parsed), std::bit_cast<std::uint64_t>(expected)) << text;
}

TEST_P(ReadingsAgainstBytesTest, ReadsTheRearrangedBytes) {
  const BytesRow& row = GetParam();
  const AllReadings readings = ReadAll(row.selection, u'.');
  // Checks one row of the table in the order under test: filled, with the right text, and with the
  // rearranged digits for its tooltip. The row's number is added to the message because a single
  // test checks several rows.
  const auto expect = [&](Row reading, const std::u16string& value) {
    const ReadingCell& cell = readings.At(reading, row.order);
    EXPECT_FALSE(cell.Empty()) << static_cast<int>(reading);
    EXPECT_EQ(cell.value, value) << static_cast<int>(reading);
    EXPECT_EQ(Upper(cell.hex), HexOf(row.bytes)) << static_cast<int>(reading);
  };
  // The number of expected bytes, not the length of the selection, decides which rows are checked:
  // LongSelection holds eleven bytes but expects two, so it tests the WORD rows.
  switch (row.bytes.size()) {
    case 1:
      expect(Row::kByteUnsigned, Decimal(FromBytes<std::uint8_t>(row.bytes)));
      expect(Row::kByteSigned, Decimal(FromBytes<std::int8_t>(row.bytes)));
      break;
    case 2:
      expect(Row::kWordUnsigned, Decimal(FromBytes<std::uint16_t>(row.bytes)));
      expect(Row::kWordSigned, Decimal(FromBytes<std::int16_t>(row.bytes)));
      break;
    case 4:
      expect(Row::kDwordUnsigned, Decimal(FromBytes<std::uint32_t>(row.bytes)));
      expect(Row::kDwordSigned, Decimal(FromBytes<std::int32_t>(row.bytes)));
      break;
    case 8:
      expect(Row::kQwordUnsigned, Decimal(FromBytes<std::uint64_t>(row.bytes)));
      expect(Row::kQwordSigned, Decimal(FromBytes<std::int64_t>(row.bytes)));
      // The double is not compared with a literal: its text is parsed back, so these rows fix the
      // value but not the spelling. ReadingTextTest fixes the spelling.
      ExpectDoubleText(readings.At(Row::kDouble, row.order), FromBytes<double>(row.bytes));
      EXPECT_EQ(Upper(readings.At(Row::kDouble, row.order).hex), HexOf(row.bytes));
      break;
    default:
      // Catches a mistake in the table: without it, a row with three bytes would pass without
      // checking anything.
      FAIL() << "no row reads " << row.bytes.size() << " bytes";
  }
}

// Each entry is checked signed and unsigned, so sign bits matter. Dword_SignBitAfterReversal has a
// small first byte as typed, but reversed it is F4030201: 4093837825 unsigned and -201129471
// signed.
INSTANTIATE_TEST_SUITE_P(
    Values, ReadingsAgainstBytesTest,
    ::testing::Values(
        BytesRow{"Byte_FF", u"FF", 0, {0xFF}}, BytesRow{"Byte_80", u"80 01", 0, {0x80}},
        BytesRow{"Byte_7F", u"7f", 0, {0x7F}}, BytesRow{"Word_Order0", u"12 34", 0, {0x12, 0x34}},
        // Two bytes are swapped by every other order.
        BytesRow{"Word_Order1", u"12 34", 1, {0x34, 0x12}},
        BytesRow{"Word_Order2", u"12 34", 2, {0x34, 0x12}},
        BytesRow{"Word_Order3", u"12 34", 3, {0x34, 0x12}},
        BytesRow{"Word_SignBit", u"80 00", 0, {0x80, 0x00}},
        BytesRow{"Word_AllOnes", u"ff ff", 2, {0xFF, 0xFF}},
        BytesRow{"Dword_Order0", u"01 00 00 00", 0, {0x01, 0x00, 0x00, 0x00}},
        BytesRow{"Dword_Order1", u"01 00 00 00", 1, {0x00, 0x01, 0x00, 0x00}},
        BytesRow{"Dword_Order2", u"01 00 00 00", 2, {0x00, 0x00, 0x00, 0x01}},
        BytesRow{"Dword_Order3", u"01 00 00 00", 3, {0x00, 0x00, 0x01, 0x00}},
        BytesRow{"Dword_AllOnes", u"FF FF FF FF", 0, {0xFF, 0xFF, 0xFF, 0xFF}},
        BytesRow{"Dword_SignBitAfterReversal", u"01 02 03 F4", 2, {0xF4, 0x03, 0x02, 0x01}},
        BytesRow{"Qword_Order0",
                 u"11 22 33 44 55 66 77 88",
                 0,
                 {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88}},
        BytesRow{"Qword_Order1",
                 u"11 22 33 44 55 66 77 88",
                 1,
                 {0x22, 0x11, 0x44, 0x33, 0x66, 0x55, 0x88, 0x77}},
        BytesRow{"Qword_Order2",
                 u"11 22 33 44 55 66 77 88",
                 2,
                 {0x88, 0x77, 0x66, 0x55, 0x44, 0x33, 0x22, 0x11}},
        BytesRow{"Qword_Order3",
                 u"11 22 33 44 55 66 77 88",
                 3,
                 {0x77, 0x88, 0x55, 0x66, 0x33, 0x44, 0x11, 0x22}},
        BytesRow{"Qword_Largest",
                 u"FF FF FF FF FF FF FF FF",
                 0,
                 {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        BytesRow{"Qword_SmallestSigned",
                 u"80 00 00 00 00 00 00 00",
                 0,
                 {0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
        BytesRow{"Double_One_LittleEndian",
                 u"00 00 00 00 00 00 F0 3F",
                 2,
                 {0x3F, 0xF0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
        BytesRow{"Double_Pi",
                 u"40 09 21 FB 54 44 2D 18",
                 0,
                 {0x40, 0x09, 0x21, 0xFB, 0x54, 0x44, 0x2D, 0x18}},
        BytesRow{"Double_Subnormal",
                 u"00 00 00 00 00 00 00 01",
                 0,
                 {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01}},
        BytesRow{"Double_MinusInfinity",
                 u"FF F0 00 00 00 00 00 00",
                 0,
                 {0xFF, 0xF0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
        BytesRow{"Double_Infinity",
                 u"7F F0 00 00 00 00 00 00",
                 0,
                 {0x7F, 0xF0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
        // Line breaks inside the selection are left out, spaces too.
        BytesRow{"LineBreaksLeftOut",
                 u"12 34\r\n56 78\r\n9A BC DE F0",
                 0,
                 {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0}},
        // Only the first bytes count, however many follow.
        BytesRow{"LongSelection", u"AB CD EF 01 23 45 67 89 AB CD EF", 0, {0xAB, 0xCD}}),
    RowName{});

// --- Exact texts: the shortest double, the window's float display ----------

struct TextRow {
  std::string name;
  std::u16string_view selection;
  Row row;
  int order;
  // The decimal separator handed to ReadAll; the Comma rows show that it replaces the point, also
  // in front of an exponent.
  char16_t separator;
  std::u16string_view expected;
};

void PrintTo(const TextRow& row, std::ostream* os) {
  *os << row.name;
}

class ReadingTextTest : public ::testing::TestWithParam<TextRow> {};

// Compares the text literally, so a different number of digits or another form of exponent fails
// even where the value is the same.
TEST_P(ReadingTextTest, ShowsTheText) {
  const TextRow& row = GetParam();
  const AllReadings readings = ReadAll(row.selection, row.separator);
  const ReadingCell& cell = readings.At(row.row, row.order);
  EXPECT_FALSE(cell.Empty());
  EXPECT_EQ(cell.value, row.expected);
}

// The two types are written differently. A float shows up to 15 significant digits and a capital E
// without a plus, so 3DCCCCCD gives 0.100000001490116. A double shows the shortest digits that
// read back to it and a small e with a sign, so its nearest tenth is just 0.1. A float's negative
// zero loses its sign.
INSTANTIATE_TEST_SUITE_P(
    Texts, ReadingTextTest,
    ::testing::Values(
        TextRow{"Float_One", u"3F 80 00 00", Row::kFloat, 0, u'.', u"1"},
        TextRow{"Float_One_BADC", u"80 3F 00 00", Row::kFloat, 1, u'.', u"1"},
        TextRow{"Float_One_DCBA", u"00 00 80 3F", Row::kFloat, 2, u'.', u"1"},
        TextRow{"Float_One_CDAB", u"00 00 3F 80", Row::kFloat, 3, u'.', u"1"},
        TextRow{"Float_MinusTwoAndAHalf", u"C0 20 00 00", Row::kFloat, 0, u'.', u"-2.5"},
        TextRow{"Float_NearestTenth", u"3D CC CC CD", Row::kFloat, 0, u'.', u"0.100000001490116"},
        TextRow{"Float_Largest", u"7F 7F FF FF", Row::kFloat, 0, u'.', u"3.40282346638529E38"},
        TextRow{"Float_SmallestSubnormal", u"00 00 00 01", Row::kFloat, 0, u'.',
                u"1.40129846432482E-45"},
        TextRow{"Float_NegativeZero", u"80 00 00 00", Row::kFloat, 0, u'.', u"0"},
        TextRow{"Float_Infinity", u"7F 80 00 00", Row::kFloat, 0, u'.', u"INF"},
        TextRow{"Float_MinusInfinity", u"FF 80 00 00", Row::kFloat, 0, u'.', u"-INF"},
        TextRow{"Float_NaN", u"7F C0 00 00", Row::kFloat, 0, u'.', u"NAN"},
        TextRow{"Float_Comma", u"3F C0 00 00", Row::kFloat, 0, u',', u"1,5"},
        TextRow{"Double_One", u"3F F0 00 00 00 00 00 00", Row::kDouble, 0, u'.', u"1"},
        TextRow{"Double_Tenth", u"3F B9 99 99 99 99 99 9A", Row::kDouble, 0, u'.', u"0.1"},
        TextRow{"Double_Pi", u"40 09 21 FB 54 44 2D 18", Row::kDouble, 0, u'.',
                u"3.141592653589793"},
        TextRow{"Double_Largest", u"7F EF FF FF FF FF FF FF", Row::kDouble, 0, u'.',
                u"1.7976931348623157e+308"},
        TextRow{"Double_SmallestSubnormal", u"00 00 00 00 00 00 00 01", Row::kDouble, 0, u'.',
                u"5e-324"},
        TextRow{"Double_NaN", u"7F F8 00 00 00 00 00 00", Row::kDouble, 0, u'.', u"NAN"},
        TextRow{"Double_Comma", u"3F F8 00 00 00 00 00 00", Row::kDouble, 0, u',', u"1,5"},
        TextRow{"Double_CommaInTheMantissa", u"7F EF FF FF FF FF FF FF", Row::kDouble, 0, u',',
                u"1,7976931348623157e+308"}),
    RowName{});

// --- Rearranged digits, and cells that stay empty ---------------------------

struct CellRow {
  std::string name;
  std::u16string_view selection;
  Row row;
  int order;
  // kNone means that the cell has a value; any other reason means that its text must be empty.
  EmptyReason empty;
  std::u16string_view hex;  // the tooltip's digits
};

void PrintTo(const CellRow& row, std::ostream* os) {
  *os << row.name;
}

class ReadingCellTest : public ::testing::TestWithParam<CellRow> {};

// The digits are checked for empty cells too, because the tooltip keeps them where no value can be
// shown. They are compared exactly, without Upper, so letters in these selections must be typed as
// the cell should show them.
TEST_P(ReadingCellTest, HexAndEmptiness) {
  const CellRow& row = GetParam();
  const AllReadings readings = ReadAll(row.selection, u'.');
  const ReadingCell& cell = readings.At(row.row, row.order);
  EXPECT_EQ(cell.empty, row.empty);
  EXPECT_EQ(cell.hex, row.hex);
  if (cell.Empty()) {
    EXPECT_EQ(cell.value, u"");
  }
}

// A character that is not hex outweighs a lack of digits: AG under DWORD gives kNotHex, though six
// digits are missing as well. Digits that are too few stay in the typed order, so AA BB CC under
// order 2 still shows AABBCC, while a full cell with a bad digit is rearranged. A cell outside the
// first column of a one-value row shows no digits.
INSTANTIATE_TEST_SUITE_P(
    Cells, ReadingCellTest,
    ::testing::Values(
        // The groups are rearranged by position, whatever they hold.
        CellRow{"Eight_ABCD", u"AABBCCDD", Row::kDwordUnsigned, 0, EmptyReason::kNone, u"AABBCCDD"},
        CellRow{"Eight_BADC", u"AABBCCDD", Row::kDwordUnsigned, 1, EmptyReason::kNone, u"BBAADDCC"},
        CellRow{"Eight_DCBA", u"AABBCCDD", Row::kFloat, 2, EmptyReason::kNone, u"DDCCBBAA"},
        CellRow{"Eight_CDAB", u"AABBCCDD", Row::kDwordSigned, 3, EmptyReason::kNone, u"CCDDAABB"},
        CellRow{"Sixteen_ABCD", u"AABBCCDDEEFFGGHH", Row::kQwordUnsigned, 0, EmptyReason::kNotHex,
                u"AABBCCDDEEFFGGHH"},
        CellRow{"Sixteen_BADC", u"AABBCCDDEEFFGGHH", Row::kQwordSigned, 1, EmptyReason::kNotHex,
                u"BBAADDCCFFEEHHGG"},
        CellRow{"Sixteen_DCBA", u"AABBCCDDEEFFGGHH", Row::kDouble, 2, EmptyReason::kNotHex,
                u"HHGGFFEEDDCCBBAA"},
        CellRow{"Sixteen_CDAB", u"AABBCCDDEEFFGGHH", Row::kQwordUnsigned, 3, EmptyReason::kNotHex,
                u"GGHHEEFFCCDDAABB"},
        // G is the ninth digit: every row that stops before it reads.
        CellRow{"Sixteen_DwordBeforeTheG", u"AABBCCDDEEFFGGHH", Row::kDwordUnsigned, 2,
                EmptyReason::kNone, u"DDCCBBAA"},
        CellRow{"TooShort_Dword", u"AA BB CC", Row::kDwordUnsigned, 0, EmptyReason::kTooFewDigits,
                u"AABBCC"},
        CellRow{"TooShort_Float", u"AA BB CC", Row::kFloat, 2, EmptyReason::kTooFewDigits,
                u"AABBCC"},
        CellRow{"TooShort_OddDigit", u"A", Row::kByteUnsigned, 0, EmptyReason::kTooFewDigits, u"A"},
        CellRow{"TooShort_Empty", u"", Row::kWordSigned, 1, EmptyReason::kTooFewDigits, u""},
        CellRow{"TooShort_SpacesAndBreaksOnly", u"  \r\n ", Row::kByteSigned, 0,
                EmptyReason::kTooFewDigits, u""},
        CellRow{"NotHex_FirstByte", u"AG BB", Row::kByteUnsigned, 0, EmptyReason::kNotHex, u"AG"},
        CellRow{"NotHex_AfterTheByte", u"AA BG", Row::kByteUnsigned, 0, EmptyReason::kNone, u"AA"},
        CellRow{"NotHex_InTheWord", u"AA BG", Row::kWordUnsigned, 0, EmptyReason::kNotHex, u"AABG"},
        CellRow{"NotHex_ShortAndNotHex", u"AG", Row::kDwordUnsigned, 0, EmptyReason::kNotHex,
                u"AG"},
        CellRow{"NotHex_Prefix", u"0x12", Row::kByteUnsigned, 0, EmptyReason::kNotHex, u"0x"},
        // Only spaces and line breaks are left out: a tab is a character.
        CellRow{"NotHex_Tab", u"AA\tBB", Row::kWordUnsigned, 0, EmptyReason::kNotHex, u"AA\tB"},
        CellRow{"LineBreakLeftOut", u"AA\r\nBB", Row::kWordUnsigned, 2, EmptyReason::kNone,
                u"BBAA"},
        CellRow{"LoneLineFeedLeftOut", u"AA\nBB", Row::kWordUnsigned, 0, EmptyReason::kNone,
                u"AABB"},
        // One-byte rows and STRING have their one cell in the first column.
        CellRow{"OneValue_Byte", u"AA BB", Row::kByteUnsigned, 1, EmptyReason::kOneValue, u""},
        CellRow{"OneValue_String", u"41 42", Row::kString, 3, EmptyReason::kOneValue, u""}),
    RowName{});

// --- STRING -------------------------------------------------------------

struct StringRow {
  std::string name;
  // An owning string, not a view as in the other tables: many rows are built with Repeat, and a
  // view of such a temporary would dangle once the table is made.
  std::u16string selection;
  std::u16string expected;  // empty: the cell is empty
};

void PrintTo(const StringRow& row, std::ostream* os) {
  *os << row.name;
}

class StringReadingTest : public ::testing::TestWithParam<StringRow> {};

TEST_P(StringReadingTest, ShowsTheCharacters) {
  const StringRow& row = GetParam();
  const AllReadings readings = ReadAll(row.selection, u'.');
  const ReadingCell& cell = readings.At(Row::kString, 0);
  EXPECT_EQ(cell.value, row.expected);
  // An empty expected text stands for an empty cell, so text and emptiness have to agree in both
  // directions.
  EXPECT_EQ(cell.Empty(), row.expected.empty());
}

std::u16string Repeat(std::u16string_view text, std::size_t times) {
  std::u16string result;
  for (std::size_t i = 0; i < times; ++i) {
    result += text;
  }
  return result;
}

// The parentheses matter: they ask for a count and a character, while braces would make a string
// of two characters.
const std::u16string kSixtyFourA(kReadingStringLength, u'A');

// Control codes appear as their visible symbols, found at 0x2400 plus the code: 1F shows as
// U+241F. 7F is the exception, with U+2421. A single digit left over counts as a code of its own,
// so 414 gives A and the symbol for 04. A text cut at the bound ends in "…", and a leftover digit
// beyond the bound is enough to cause that.
INSTANTIATE_TEST_SUITE_P(
    Strings, StringReadingTest,
    ::testing::Values(
        StringRow{"Pairs", u"48 65 6C 6C 6F", u"Hello"},
        StringRow{"LineBreakLeftOut", u"41 42\r\n43", u"ABC"},
        // The window reads 4, CR as one piece; here the line break is not data.
        StringRow{"DigitsAcrossALineBreak", u"4\r\n1", u"A"},
        StringRow{"LoneDigitAtTheEnd", u"414", u"A\u2404"},
        StringRow{"NonHexPassedOver", u"G41", u"A"},
        StringRow{"ControlsVisible", u"00 1F 41 7F 0D 0A", u"\u2400\u241FA\u2421\u240D\u240A"},
        StringRow{"HighBytesOneEach", u"E4 B8 AD", u"\u00E4\u00B8\u00AD"},
        StringRow{"NoHexDigit", u"GG", u""}, StringRow{"Nothing", u" ", u""},
        StringRow{"ExactlyTheBound", Repeat(u"41 ", kReadingStringLength), kSixtyFourA},
        StringRow{"OneMore", Repeat(u"41 ", kReadingStringLength + 1), kSixtyFourA + u"…"},
        StringRow{"LoneDigitBeyondTheBound", Repeat(u"41", kReadingStringLength) + u"4",
                  kSixtyFourA + u"…"},
        StringRow{"LongSelection", Repeat(u"41 ", 100000), kSixtyFourA + u"…"},
        // Pieces shifted by a non-hex character still pair up to the bound.
        StringRow{"ShiftedPieces", u"G" + Repeat(u"41", 100), kSixtyFourA + u"…"},
        // Where reading stops inside a pair, that pair is not shown as a lone
        // digit: 127 non-hex characters leave room for 41 and a 4 of 42.
        StringRow{"CutInsideAPair", std::u16string(127, u'G') + u"4142", u"A…"}),
    RowName{});

// --- The window's own cell, and what choosing a cell means --------------

struct WindowCellRow {
  std::string name;
  int type;
  int order;
  bool isSigned;
  // No value where the table has no cell for these options, as for BIT, an unknown type or an
  // unknown order.
  std::optional<ReadingCellIndex> expected;
};

void PrintTo(const WindowCellRow& row, std::ostream* os) {
  *os << row.name;
}

class OptionsReadingCellTest : public ::testing::TestWithParam<WindowCellRow> {};

TEST_P(OptionsReadingCellTest, FindsTheCell) {
  const WindowCellRow& row = GetParam();
  EXPECT_EQ(OptionsReadingCell(row.type, row.order, row.isSigned), row.expected);
}

// Orders are dropped where a row has one cell: BYTE and STRING land in column 0 even under order 2
// or 3. DWORD gives the signed row with or without the sign box, and FLOAT ignores the box.
INSTANTIATE_TEST_SUITE_P(
    Options, OptionsReadingCellTest,
    ::testing::Values(
        WindowCellRow{"Bit_NoCell", kBit, 0, false, std::nullopt},
        WindowCellRow{"Byte_AnyOrder", kByte, 2, false, ReadingCellIndex{Row::kByteUnsigned, 0}},
        WindowCellRow{"Byte_Signed", kByte, 3, true, ReadingCellIndex{Row::kByteSigned, 0}},
        WindowCellRow{"Word", kWord, 1, false, ReadingCellIndex{Row::kWordUnsigned, 1}},
        WindowCellRow{"Word_Signed", kWord, 3, true, ReadingCellIndex{Row::kWordSigned, 3}},
        WindowCellRow{"Dword_SignedWithoutTheBox", kDword, 2, false,
                      ReadingCellIndex{Row::kDwordSigned, 2}},
        WindowCellRow{"Dword_Signed", kDword, 0, true, ReadingCellIndex{Row::kDwordSigned, 0}},
        WindowCellRow{"Float_BoxIgnored", kFloat, 3, true, ReadingCellIndex{Row::kFloat, 3}},
        WindowCellRow{"String_AnyOrder", kString, 2, false, ReadingCellIndex{Row::kString, 0}},
        WindowCellRow{"UnknownType", 6, 0, false, std::nullopt},
        WindowCellRow{"UnknownOrder", kWord, 4, false, std::nullopt}),
    RowName{});

struct ChoiceRow {
  std::string name;
  ReadingCellIndex cell;
  // There are two levels of absence. No choice at all means that the cell cannot be chosen; a
  // choice with an empty member means that this option of the window stays as it is.
  std::optional<ReadingChoice> expected;
};

void PrintTo(const ChoiceRow& row, std::ostream* os) {
  *os << row.name;
}

class ChoiceForCellTest : public ::testing::TestWithParam<ChoiceRow> {};

TEST_P(ChoiceForCellTest, GivesTheOptions) {
  const ChoiceRow& row = GetParam();
  EXPECT_EQ(ChoiceForCell(row.cell), row.expected);
}

// Choosing a cell and looking up the cell of the resulting options are not exact inverses. The
// unsigned DWORD cell gives DWORD with the box off, and OptionsReadingCell maps those options to
// the signed cell.
INSTANTIATE_TEST_SUITE_P(
    Cells, ChoiceForCellTest,
    ::testing::Values(
        ChoiceRow{
            "Byte_KeepsTheOrder", {Row::kByteSigned, 0}, ReadingChoice{kByte, std::nullopt, true}},
        ChoiceRow{"Byte_NoFurtherColumn", {Row::kByteUnsigned, 1}, std::nullopt},
        ChoiceRow{"Word", {Row::kWordUnsigned, 2}, ReadingChoice{kWord, 2, false}},
        ChoiceRow{"Dword_Unsigned", {Row::kDwordUnsigned, 2}, ReadingChoice{kDword, 2, false}},
        ChoiceRow{"Dword_Signed", {Row::kDwordSigned, 3}, ReadingChoice{kDword, 3, true}},
        ChoiceRow{"Float_KeepsTheBox", {Row::kFloat, 1}, ReadingChoice{kFloat, 1, std::nullopt}},
        ChoiceRow{"Qword_WindowCannotRead", {Row::kQwordUnsigned, 0}, std::nullopt},
        ChoiceRow{"Double_WindowCannotRead", {Row::kDouble, 2}, std::nullopt},
        ChoiceRow{"String_NotChosen", {Row::kString, 0}, std::nullopt},
        ChoiceRow{"UnknownOrder", {Row::kWordSigned, 4}, std::nullopt}),
    RowName{});

// --- The window itself agrees with its cell -----------------------------

// For one value of each width, every choosable cell: the window, set to the
// cell's options, analyses the value and shows the cell's text in txt10, and
// the cell it names as its own is that cell (DWORD's unsigned cells name the
// signed one, which is what the window shows).
// A selection as long as it gets reads as its short input does.
TEST(ReadingInput, KeepsEveryReading) {
  // 500 pairs at three characters each make 1500 characters, far more than a shortened input may
  // keep.
  std::u16string longText;
  for (int pair = 0; pair < 500; ++pair) {
    longText += u"4A ";
  }
  // One digit pair more than the STRING cell shows, that is 130 digits for a bound of 64. The two
  // selections built on it add a further digit, directly or behind spaces and a line break, so
  // that the cut falls right at the edge.
  const std::u16string bound(2 * kReadingStringLength + 2, u'4');
  const std::vector<std::u16string> selections = {
      u"",          u"12 34",           u"AA\r\nBB CC DD EE FF 00 11 22", u"G1 23", longText, bound,
      bound + u"1", bound + u"   \r\n1"};
  for (const std::u16string& selection : selections) {
    // Labels a failure with the first 40 characters at most; the long selections would flood the
    // output.
    SCOPED_TRACE(std::string(selection.begin(),
                             selection.begin() + std::min<std::size_t>(selection.size(), 40)));
    const std::u16string input = ReadingInput(selection);
    // Without a limit on the length, a ReadingInput that returned the selection unchanged would
    // pass the comparison below.
    EXPECT_LE(input.size(), 2 * kReadingStringLength + 3);
    // Compares the complete tables, every row and order with its digits and empty reasons, so
    // shortening may not alter even a cell that has no value.
    EXPECT_EQ(ReadAll(input, u','), ReadAll(selection, u','));
  }
}

TEST_F(WindowTest, WindowShowsTheChosenCellsValue) {
  // One value of one byte, one of two and two of four. The first three start with a set sign bit,
  // so signed and unsigned texts differ; the last is -12.5 as a float in order 0.
  const std::array<std::u16string_view, 4> values = {u"F1", u"F1 E2", u"F1 E2 D3 C4",
                                                     u"C1 48 00 00"};
  for (const std::u16string_view value : values) {
    // Uses the window's own separator, because the float texts are compared with what the window
    // writes.
    const AllReadings readings = ReadAll(value, state.decimalSeparator);
    for (int index = 0; index < kReadingRowCount; ++index) {
      for (int order = 0; order < kReadingOrderCount; ++order) {
        const ReadingCellIndex cell{static_cast<Row>(index), order};
        const std::optional<ReadingChoice> choice = ChoiceForCell(cell);
        // Skips cells that cannot be chosen and rows of another width. The window analyses the
        // whole selection, so only a value of exactly the row's bytes can agree. A value of n
        // bytes with single spaces has 3n - 1 characters: four bytes make 11.
        if (!choice || ReadingBytes(cell.row) * 3 - 1 != static_cast<int>(value.size())) {
          continue;
        }
        SCOPED_TRACE(::testing::Message()
                     << Ascii(std::u16string(value)) << " row " << index << " order " << order);
        state.txtData.Load(std::u16string(value), 0, static_cast<int>(value.size()));
        state.radioType = choice->radioType;
        // A BYTE choice leaves the order open. Setting 3 rather than 0 shows that the cell is
        // still found in the first column.
        state.radioRev = choice->radioRev.value_or(3);
        // A FLOAT choice leaves the sign box open. It is ticked here to show that it does not
        // change the reading.
        state.chkIsSign = choice->chkIsSign.value_or(true);
        // Emptied before each click, so that the text of the previous cell cannot pass for the
        // result of this one.
        state.txt10.Load(u"");
        form.radioTypeClick();
        const std::optional<ReadingCellIndex> own = WindowReadingCell(readings, state);
        // Has to stop the test here, since the lines below dereference the value.
        ASSERT_TRUE(own.has_value());
        EXPECT_EQ(state.txt10.Text(), readings.At(own->row, own->order).value);
        if (cell.row != Row::kDwordUnsigned) {
          EXPECT_EQ(*own, cell);
        } else {
          // The extra parentheses keep the preprocessor from splitting the braces at their comma
          // into two macro arguments.
          EXPECT_EQ(*own, (ReadingCellIndex{Row::kDwordSigned, order}));
        }
      }
    }
  }
}

// --- The cell marked as the window's own reading --------------------------

// The window analyses the whole selection; the cell of its options is marked
// only where it shows what txt10 then shows.
struct MarkRow {
  std::string name;
  std::u16string selection;
  int type;
  int order;
  bool isSigned;
  // Rows write {} here when nothing is typed, which leaves txt10 as the analysis left it.
  std::optional<std::u16string> typed;  // typed into txt10 after the analysis
  // No value where no cell may be marked, because the cell's text and txt10 differ or the options
  // have no cell.
  std::optional<ReadingCellIndex> marked;
};

void PrintTo(const MarkRow& row, std::ostream* os) {
  *os << row.name;
}

using MarkedCellTest = WindowTableTest<MarkRow>;

// Replays what a user does: select, set the options, analyse, and perhaps type over the result.
// The mark is then worked out from the readings of the same selection and the state the window was
// left in.
TEST_P(MarkedCellTest, MarksTheCellThatShowsTxt10) {
  const MarkRow& row = GetParam();
  state.txtData.Load(row.selection, 0, static_cast<int>(row.selection.size()));
  state.radioType = row.type;
  state.radioRev = row.order;
  state.chkIsSign = row.isSigned;
  // What an earlier analysis left.
  state.txt10.Load(u"4660");
  // Must follow the loading of the earlier text: a conversion that fails leaves txt10 alone, and
  // the test needs something old there to show that it is not taken for the cell's reading.
  form.radioTypeClick();
  // Comes after the analysis, which would otherwise overwrite it. In TypedIntoTxt10 the cell shows
  // 4660 and txt10 then holds 999, so the mark goes.
  if (row.typed) {
    state.txt10.Load(*row.typed);
  }
  EXPECT_EQ(WindowReadingCell(ReadAll(row.selection, state.decimalSeparator), state), row.marked);
}

// A cell reads only the first bytes of its width, while the window reads the whole selection, so a
// longer selection usually loses the mark. STRING is different: its cell may be cut short with "…"
// or show symbols for control characters and is marked all the same. A selection of spaces alone
// leaves the STRING cell empty, and an empty cell is not marked.
INSTANTIATE_TEST_SUITE_P(
    Selections, MarkedCellTest,
    ::testing::Values(
        MarkRow{"OneWord", u"12 34", kWord, 0, false, {}, ReadingCellIndex{Row::kWordUnsigned, 0}},
        // The window reads all three bytes (1193046), the cell two (4660).
        MarkRow{"ThreeBytesUnderWord", u"12 34 56", kWord, 0, false, {}, std::nullopt},
        MarkRow{"TwoBytesUnderSignedByte", u"01 FF", kByte, 0, true, {}, std::nullopt},
        MarkRow{"Float", u"3F 80 00 00", kFloat, 0, false, {}, ReadingCellIndex{Row::kFloat, 0}},
        // Ten digits fail to convert: txt10 keeps the earlier 4660.
        MarkRow{"ConversionFailed", u"12 34 56 78 9A", kDword, 0, false, {}, std::nullopt},
        MarkRow{"TypedIntoTxt10", u"12 34", kWord, 0, false, u"999", std::nullopt},
        MarkRow{"Bit", u"12 34", kBit, 0, false, {}, std::nullopt},
        MarkRow{"StringWithControlCharacters",
                u"41 00 0D",
                kString,
                0,
                false,
                {},
                ReadingCellIndex{Row::kString, 0}},
        // The cell shows the first 64 characters and "…" for the rest.
        MarkRow{"StringLongerThanTheCell",
                Repeat(u"41 ", 100),
                kString,
                0,
                false,
                {},
                ReadingCellIndex{Row::kString, 0}},
        MarkRow{"StringOfSpaces", u"   ", kString, 0, false, {}, std::nullopt}),
    RowName{});

}  // namespace
}  // namespace analysis::testing
