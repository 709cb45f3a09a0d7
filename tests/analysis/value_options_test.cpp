/*
 * Calls the form's helpers for byte order, sign and type widths directly, without a selection or
 * an event. Each test sets the option fields in state first, because the helpers read the type,
 * the order and the sign box from there and take only the value as an argument. The last test
 * checks the state of a window that nothing has touched yet.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "tests/analysis/window_fixture.h"

namespace analysis::testing {
namespace {

// One call of ReorderBytes: the two options it reads, the text passed in and the text it returns.
struct ReorderRow {
  std::string name;
  int type;
  int order;
  std::u16string_view text;
  std::u16string_view expected;
};

void PrintTo(const ReorderRow& row, std::ostream* os) {
  *os << row.name;
}

using ReorderBytesTest = WindowTableTest<ReorderRow>;

// The text goes in directly, so lengths and contents that are awkward to select can be tried too.
TEST_P(ReorderBytesTest, RearrangesTwoCharacterGroups) {
  const ReorderRow& row = GetParam();
  state.radioType = row.type;
  state.radioRev = row.order;
  EXPECT_EQ(form.ReorderBytes(std::u16string(row.text)), row.expected);
}

// Only texts of 4, 8 or 16 characters are rearranged; other lengths come back as they are. Order 1
// swaps neighbouring groups, order 2 reverses all groups, and order 3 reverses the blocks of two
// groups while keeping each block as it is. AA BB CC with its spaces is cut into "AA", " B", "B "
// and "CC" before it is reversed.
INSTANTIATE_TEST_SUITE_P(
    Orders, ReorderBytesTest,
    ::testing::Values(
        // Four characters swap their groups under every order, 3 included.
        ReorderRow{"Four_Order1", kWord, 1, u"12AB", u"AB12"},
        ReorderRow{"Four_Order2", kWord, 2, u"12AB", u"AB12"},
        ReorderRow{"Four_Order3", kWord, 3, u"12AB", u"AB12"},
        ReorderRow{"Eight_Order1", kDword, 1, u"AABBCCDD", u"BBAADDCC"},
        ReorderRow{"Eight_Order2", kDword, 2, u"AABBCCDD", u"DDCCBBAA"},
        ReorderRow{"Eight_Order3", kDword, 3, u"AABBCCDD", u"CCDDAABB"},
        ReorderRow{"Sixteen_Order1", kDword, 1, u"AABBCCDDEEFFGGHH", u"BBAADDCCFFEEHHGG"},
        ReorderRow{"Sixteen_Order2", kDword, 2, u"AABBCCDDEEFFGGHH", u"HHGGFFEEDDCCBBAA"},
        ReorderRow{"Sixteen_Order3", kDword, 3, u"AABBCCDDEEFFGGHH", u"GGHHEEFFCCDDAABB"},
        ReorderRow{"Order0_KeepsEverything", kDword, 0, u"AABBCCDD", u"AABBCCDD"},
        ReorderRow{"Bit_NeverRearranged", kBit, 2, u"AABBCCDD", u"AABBCCDD"},
        ReorderRow{"String_NeverRearranged", kString, 2, u"AABB", u"AABB"},
        ReorderRow{"Byte_Rearranged", kByte, 2, u"AABB", u"BBAA"},
        ReorderRow{"Float_Rearranged", kFloat, 2, u"3F800000", u"0000803F"},
        // Groups are cut by position, whatever they hold.
        ReorderRow{"EightWithSpaces", kDword, 2, u"AA BB CC", u"CCB  BAA"},
        ReorderRow{"Empty", kWord, 2, u"", u""}, ReorderRow{"Two", kWord, 2, u"AB", u"AB"},
        ReorderRow{"Odd", kWord, 2, u"ABC", u"ABC"},
        ReorderRow{"Six", kDword, 2, u"AABBCC", u"AABBCC"},
        ReorderRow{"Ten", kDword, 2, u"AABBCCDDEE", u"AABBCCDDEE"},
        ReorderRow{"Twelve", kDword, 3, u"AABBCCDDEEFF", u"AABBCCDDEEFF"},
        ReorderRow{"Eighteen", kDword, 2, u"112233445566778899", u"112233445566778899"}),
    RowName{});

struct SignRow {
  std::string name;
  int type;
  bool isSigned;
  std::int32_t value;
  std::int32_t expected;
};

void PrintTo(const SignRow& row, std::ostream* os) {
  *os << row.name;
}

using ApplySignTest = WindowTableTest<SignRow>;

// The value is passed as a number, which lets the table try negative input and values wider than
// the type.
TEST_P(ApplySignTest, ReadsByteAndWordAsTwosComplement) {
  const SignRow& row = GetParam();
  state.radioType = row.type;
  state.chkIsSign = row.isSigned;
  EXPECT_EQ(form.ApplySign(row.value), row.expected);
}

// A byte above 127 loses 256 and a word above 32767 loses 65536, once only: 511 gives 255 and
// 70000 gives 4464. Values at or below the limit, negative ones included, come back unchanged, as
// do other types and an unchecked box.
INSTANTIATE_TEST_SUITE_P(Rules, ApplySignTest,
                         ::testing::Values(SignRow{"Byte127Stays", kByte, true, 127, 127},
                                           SignRow{"Byte128", kByte, true, 128, -128},
                                           SignRow{"Byte255", kByte, true, 255, -1},
                                           // The whole value is compared, not its low byte.
                                           SignRow{"Byte511LosesOnce", kByte, true, 511, 255},
                                           SignRow{"ByteNegativeStays", kByte, true, -5, -5},
                                           SignRow{"Word32767Stays", kWord, true, 32767, 32767},
                                           SignRow{"Word32768", kWord, true, 32768, -32768},
                                           SignRow{"Word65535", kWord, true, 65535, -1},
                                           SignRow{"WordAboveTwoBytes", kWord, true, 70000, 4464},
                                           SignRow{"DwordUnchanged", kDword, true, 255, 255},
                                           SignRow{"BitUnchanged", kBit, true, 255, 255},
                                           SignRow{"UncheckedByte", kByte, false, 255, 255},
                                           SignRow{"UncheckedWord", kWord, false, 65535, 65535}),
                         RowName{});

// The tables are indexed by the type, so their order must follow the type constants from kBit to
// kString. A width is the digits plus one space between bytes: four digits are two bytes and take
// 5 characters, eight digits take 4 * 2 + 3 = 11.
TEST_F(WindowTest, TypeTablesGiveDigitsAndWidths) {
  const int digits[] = {2, 2, 4, 8, 8, 0};
  const int widths[] = {2, 2, 5, 11, 11, 0};
  for (int type = kBit; type <= kString; ++type) {
    state.radioType = type;
    EXPECT_EQ(form.HexDigitsForType(), digits[type]) << "type " << type;
    EXPECT_EQ(form.SelectionWidthForType(), widths[type]) << "type " << type;
  }
  // The nearest values outside the range on either side; both tables must answer 0 for them.
  for (const int outside : {-1, 6}) {
    state.radioType = outside;
    EXPECT_EQ(form.HexDigitsForType(), 0);
    EXPECT_EQ(form.SelectionWidthForType(), 0);
  }
}

// A default Snapshot stands for empty fields, so only the caret in the empty text and the
// preselected WORD need to be set.
TEST_F(WindowTest, StartsInTheInitialState) {
  Snapshot expected;
  expected.txtData = u"|";
  expected.radioType = kWord;
  ExpectState(expected);
  EXPECT_EQ(kDataTypeItems[kWord], u"WORD");
  EXPECT_EQ(kByteOrderItems[0], u"原始AABBCCDD");
}

}  // namespace
}  // namespace analysis::testing
