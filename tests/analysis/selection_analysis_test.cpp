/*
 * Runs the form's selection analysis on small marked texts, where brackets show the selection, a
 * bar the caret and ⏎ a CR LF, and checks the window state that results. The test bodies set the
 * inputs in state, take a snapshot with Now(), change only the fields that should differ, fire a
 * handler and compare. A field that changes without being named therefore fails the test. Table
 * rows cover orders, positions, signs and failed conversions; separate tests cover an empty
 * selection, a message that outlives later successes, positions in a long text and the three
 * option handlers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "tests/analysis/window_fixture.h"

namespace analysis::testing {
namespace {

// Preloaded into txt10 so that a result box left alone can be told from one that was written.
constexpr std::u16string_view kPrevious = u"previous";

// One selection with the options in force and the texts expected afterwards. The error defaults to
// empty and the separator to a point, so most rows leave both out.
struct AnalysisRow {
  std::string name;
  std::u16string_view data;
  int type;
  int order;
  bool isSigned;
  std::u16string_view pos;
  std::u16string_view select;
  std::u16string_view trueSelect;
  std::optional<std::u16string_view> value;  // none: txt10 keeps its text
  std::u16string_view error = u"";
  char16_t separator = u'.';
};

// GoogleTest finds this through argument-dependent lookup and prints the row's name instead of
// dumping the bytes of the struct.
void PrintTo(const AnalysisRow& row, std::ostream* os) {
  *os << row.name;
}

using AnalyseSelectionTest = WindowTableTest<AnalysisRow>;

TEST_P(AnalyseSelectionTest, FillsTheResultFields) {
  const AnalysisRow& row = GetParam();
  GivenData(row.data);
  state.radioType = row.type;
  state.radioRev = row.order;
  state.chkIsSign = row.isSigned;
  state.decimalSeparator = row.separator;
  state.txt10.Load(std::u16string(kPrevious));
  // Taken after the options and the old result are set but before the handler runs; taken earlier,
  // the inputs themselves would count as differences.
  Snapshot expected = Now();
  expected.txtPos = row.pos;
  expected.txtSelect = row.select;
  expected.txtTrueSelect = row.trueSelect;
  // A row with nullopt expects the old text to survive, while a row with an empty string expects
  // the box to be emptied, as in SpacesOnlyString.
  expected.txt10 = row.value.value_or(kPrevious);
  expected.statusPanel2 = row.error;

  form.txtDataMouseUp();

  ExpectState(expected);
}

// The four-byte rows show what each order does to 01 00 00 00: order 1 swaps within pairs to 00 01
// 00 00 (65536), order 2 reverses to 00 00 00 01 (1), order 3 swaps the halves to 00 00 01 00
// (256). Two bytes swap under all three, so 01 02 gives 0201, which is 513. Bit results drop
// leading zeros, and bit and string selections ignore the order.
INSTANTIATE_TEST_SUITE_P(
    Worked, AnalyseSelectionTest,
    ::testing::Values(AnalysisRow{"Word", u"[01 02] 03 04", kWord, 0, false, u"0", u"01 02",
                                  u"0102", u"258"},
                      AnalysisRow{"WordOrder1", u"[01 02] 03 04", kWord, 1, false, u"0", u"01 02",
                                  u"0201", u"513"},
                      AnalysisRow{"WordOrder2", u"[01 02] 03 04", kWord, 2, false, u"0", u"01 02",
                                  u"0201", u"513"},
                      AnalysisRow{"WordOrder3", u"[01 02] 03 04", kWord, 3, false, u"0", u"01 02",
                                  u"0201", u"513"},
                      AnalysisRow{"DwordOrder1", u"[01 00 00 00]", kDword, 1, false, u"0",
                                  u"01 00 00 00", u"00010000", u"65536"},
                      AnalysisRow{"DwordOrder2", u"[01 00 00 00]", kDword, 2, false, u"0",
                                  u"01 00 00 00", u"00000001", u"1"},
                      AnalysisRow{"DwordOrder3", u"[01 00 00 00]", kDword, 3, false, u"0",
                                  u"01 00 00 00", u"00000100", u"256"},
                      AnalysisRow{"FloatOne", u"[3F 80 00 00]", kFloat, 0, false, u"0",
                                  u"3F 80 00 00", u"3F800000", u"1"},
                      AnalysisRow{"FloatOneReversed", u"[00 00 80 3F]", kFloat, 2, false, u"0",
                                  u"00 00 80 3F", u"3F800000", u"1"},
                      AnalysisRow{"FloatRegionalSeparator", u"[3F C0 00 00]", kFloat, 0, false,
                                  u"0", u"3F C0 00 00", u"3FC00000", u"1,5", u"", u','},
                      AnalysisRow{"BitNotRearranged", u"[01 02]", kBit, 2, false, u"0", u"01 02",
                                  u"0102", u"100000010"},
                      AnalysisRow{"BitZero", u"[00]", kBit, 0, false, u"0", u"00", u"00", u"0"},
                      AnalysisRow{"BitNegative", u"[80 00 00 01]", kBit, 0, false, u"0",
                                  u"80 00 00 01", u"80000001", u"10000000000000000000000000000001"},
                      AnalysisRow{"StringNotRearranged", u"[41 42]", kString, 2, false, u"0",
                                  u"41 42", u"4142", u"AB"}),
    RowName{});

// The position is the number of characters in front of the selection, spaces left out, halved and
// rounded down. In AfterSpaces 01 02 leaves four characters, so 2; InsideAPair has five and still
// gives 2. CR and LF count as two characters and a tab as one, so two pairs and two tabs make six,
// which gives 3.
INSTANTIATE_TEST_SUITE_P(
    Positions, AnalyseSelectionTest,
    ::testing::Values(
        AnalysisRow{"AfterSpaces", u"01 02 [03] 04", kByte, 0, false, u"2", u"03", u"03", u"3"},
        AnalysisRow{"InsideAPair", u"01 02 0[3] 04", kByte, 0, false, u"2", u"3", u"3", u"3"},
        // Each line break in front adds one byte.
        AnalysisRow{"AfterLineBreak", u"01 02⏎[03] 04", kByte, 0, false, u"3", u"03", u"03", u"3"},
        AnalysisRow{"AfterTwoLineBreaks", u"01⏎02⏎[03]", kByte, 0, false, u"4", u"03", u"03", u"3"},
        AnalysisRow{"TabsCount", u"01⇥02⇥[03]", kByte, 0, false, u"3", u"03", u"03", u"3"},
        AnalysisRow{"HalfRoundsDown", u"0[1]", kByte, 0, false, u"0", u"1", u"1", u"1"}),
    RowName{});

// With the sign box on, a byte reading above 127 loses 256 once and a word reading above 32767
// loses 65536 once. So 01 FF read as a byte is 511 - 256 = 255 rather than -1, and 80 00 read as a
// word is 32768 - 65536 = -32768.
INSTANTIATE_TEST_SUITE_P(
    Signs, AnalyseSelectionTest,
    ::testing::Values(
        AnalysisRow{"ByteFF", u"[FF]", kByte, 0, false, u"0", u"FF", u"FF", u"255"},
        AnalysisRow{"ByteFFSigned", u"[FF]", kByte, 0, true, u"0", u"FF", u"FF", u"-1"},
        AnalysisRow{"Byte80Signed", u"[80]", kByte, 0, true, u"0", u"80", u"80", u"-128"},
        AnalysisRow{"Byte7FSigned", u"[7F]", kByte, 0, true, u"0", u"7F", u"7F", u"127"},
        AnalysisRow{"ByteOverTwoBytes", u"[01 FF]", kByte, 0, false, u"0", u"01 FF", u"01FF",
                    u"511"},
        AnalysisRow{"ByteOverTwoBytesSigned", u"[01 FF]", kByte, 0, true, u"0", u"01 FF", u"01FF",
                    u"255"},
        AnalysisRow{"WordFFFF", u"[FF FF]", kWord, 0, false, u"0", u"FF FF", u"FFFF", u"65535"},
        AnalysisRow{"WordFFFFSigned", u"[FF FF]", kWord, 0, true, u"0", u"FF FF", u"FFFF", u"-1"},
        AnalysisRow{"Word8000Signed", u"[80 00]", kWord, 0, true, u"0", u"80 00", u"8000",
                    u"-32768"},
        // Eight digits are a 32-bit reading: negative without the signed flag.
        AnalysisRow{"DwordAllOnes", u"[FF FF FF FF]", kDword, 0, false, u"0", u"FF FF FF FF",
                    u"FFFFFFFF", u"-1"},
        AnalysisRow{"DwordAllOnesSigned", u"[FF FF FF FF]", kDword, 0, true, u"0", u"FF FF FF FF",
                    u"FFFFFFFF", u"-1"},
        AnalysisRow{"DwordMax", u"[7F FF FF FF]", kDword, 0, false, u"0", u"7F FF FF FF",
                    u"7FFFFFFF", u"2147483647"}),
    RowName{});

// Position, selection and joined digits are still filled in when the conversion fails; only the
// value stays and the panel gets the message. The message quotes the digits after rearranging,
// with a $ in front. For the bad float it quotes just the Z, although the G stands earlier. Spaces
// alone leave no digits, which is an error for byte and bit but an empty result for a string.
INSTANTIATE_TEST_SUITE_P(
    Failures, AnalyseSelectionTest,
    ::testing::Values(
        AnalysisRow{"FiveBytes", u"[11 22 33 44 55]", kDword, 0, false, u"0", u"11 22 33 44 55",
                    u"1122334455", std::nullopt, u"''$1122334455'' is not a valid integer value"},
        // Sixteen digits are rearranged, then rejected as too long.
        AnalysisRow{"EightBytesReversed", u"[11 22 33 44 55 66 77 88]", kDword, 2, false, u"0",
                    u"11 22 33 44 55 66 77 88", u"8877665544332211", std::nullopt,
                    u"''$8877665544332211'' is not a valid integer value"},
        AnalysisRow{"AcrossLineBreak", u"[AA⏎BB]", kWord, 0, false, u"0", u"AA\r\nBB", u"AA\r\nBB",
                    std::nullopt, u"''$AA\r\nBB'' is not a valid integer value"},
        AnalysisRow{"HexPrefix", u"[0x12]", kByte, 0, false, u"0", u"0x12", u"0x12", std::nullopt,
                    u"''$0x12'' is not a valid integer value"},
        AnalysisRow{"SpacesOnly", u"AA[   ]BB", kByte, 0, false, u"1", u"   ", u"", std::nullopt,
                    u"''$'' is not a valid integer value"},
        AnalysisRow{"SpacesOnlyBit", u"AA[ ]BB", kBit, 0, false, u"1", u" ", u"", std::nullopt,
                    u"''$'' is not a valid integer value"},
        AnalysisRow{"SpacesOnlyString", u"AA[ ]BB", kString, 0, false, u"1", u" ", u"", u""},
        AnalysisRow{"FloatBadDigit", u"[3G 80 00 0Z]", kFloat, 0, false, u"0", u"3G 80 00 0Z",
                    u"3G80000Z", std::nullopt, u"''$Z'' is not a valid integer value"},
        AnalysisRow{"StringNeverFails", u"[4x1]", kString, 0, false, u"0", u"4x1", u"4x1",
                    u"\u0004\u0001"}),
    RowName{});

// A bare caret makes the handler return without touching anything. The old error is seeded too,
// because clearing the panel would also be a change.
TEST_F(WindowTest, NothingSelectedChangesNothing) {
  GivenData(u"AA |BB");
  state.txtSelect.Load(u"x");
  state.txt10.Load(u"y");
  state.statusPanel2 = u"earlier error";
  const Snapshot expected = Now();
  form.txtDataMouseUp();
  ExpectState(expected);
}

// The three analyses run in the order good, bad, good. The middle one must leave 18 (hex 12) in
// place, and the last must write 52 (hex 34) without clearing the panel.
TEST_F(WindowTest, AfterAFailureTheMessageStaysThroughSuccesses) {
  GivenData(u"[12] 34 GG");
  state.radioType = kByte;
  form.txtDataMouseUp();
  // Offset 6 is the start of GG, since each pair and its space take three characters.
  state.txtData.LoadSelection(6, 2);
  form.txtDataMouseUp();

  // Read between the failure and the last success, so the message is already part of the expected
  // state and needs no line of its own below.
  Snapshot expected = Now();
  EXPECT_EQ(expected.txt10, u"18");  // the failed analysis left the earlier value
  EXPECT_EQ(expected.statusPanel2, u"''$GG'' is not a valid integer value");
  expected.txtData = u"12 [34] GG";
  expected.txtSelect = u"34";
  expected.txtPos = u"1";
  expected.txtTrueSelect = u"34";
  expected.txt10 = u"52";
  state.txtData.LoadSelection(3, 2);
  form.txtDataMouseUp();
  ExpectState(expected);
}

// Far into a long text the position still counts every character but the
// spaces; U+0120 shares its low byte with the space and counts.
TEST_F(WindowTest, PositionInALongTextAgainstAPlainCount) {
  // The text comes from a fixed seed, so each run checks the same characters. The unsigned
  // arithmetic may wrap, which is well defined.
  std::u16string data;
  unsigned seed = 4321;
  const std::u16string_view alphabet = u"A \r\n\u0120";
  for (int i = 0; i < 5000; ++i) {
    seed = seed * 1103515245u + 12345u;
    // The upper bits pick the character, because the low bits of such a generator repeat after
    // short periods.
    data.push_back(alphabet[(seed >> 16) % alphabet.size()]);
  }
  state.txtData.Load(data);
  // The starts lie at both ends and around multiples of 256. The last one, 4999, is the final
  // character, so a selection of length 1 still fits.
  for (const int start : {1, 255, 256, 257, 511, 1000, 4097, 4999}) {
    SCOPED_TRACE(start);
    const auto spaces = std::count(data.begin(), data.begin() + start, u' ');
    const std::string expected = std::to_string((start - spaces) / 2);
    state.txtData.LoadSelection(start, 1);
    form.txtDataMouseUp();
    EXPECT_EQ(state.txtPos.Text(), std::u16string(expected.begin(), expected.end()));
  }
}

// An option change analyses the same selection again without moving it.
struct OptionRow {
  std::string name;
  // A pointer to member lets one test body drive the three click handlers.
  void (TFrmDigitalTools::*handler)();
  int type;
  int order;
  bool isSigned;
  std::u16string_view trueSelect;
  std::u16string_view value;
};

void PrintTo(const OptionRow& row, std::ostream* os) {
  *os << row.name;
}

using OptionChangeTest = WindowTableTest<OptionRow>;

// The first mouse-up fills the position and the selected text for FF FE. The snapshot then carries
// them, so the handler must redo the value without disturbing either.
TEST_P(OptionChangeTest, AnalysesTheSameSelectionAgain) {
  const OptionRow& row = GetParam();
  GivenData(u"00 [FF FE] 00");
  form.txtDataMouseUp();
  state.radioType = row.type;
  state.radioRev = row.order;
  state.chkIsSign = row.isSigned;
  Snapshot expected = Now();
  expected.txtTrueSelect = row.trueSelect;
  expected.txt10 = row.value;

  (form.*row.handler)();

  ExpectState(expected);
}

// Order 1 turns FF FE into FEFF, 65279. With the sign box on, FFFE is 65534 - 65536 = -2. As a
// string the two bytes become the characters U+00FF and U+00FE.
INSTANTIATE_TEST_SUITE_P(Handlers, OptionChangeTest,
                         ::testing::Values(OptionRow{"Type", &TFrmDigitalTools::radioTypeClick,
                                                     kString, 0, false, u"FFFE", u"\u00FF\u00FE"},
                                           OptionRow{"Order", &TFrmDigitalTools::radioRevClick,
                                                     kWord, 1, false, u"FEFF", u"65279"},
                                           OptionRow{"Sign", &TFrmDigitalTools::chkIsSignClick,
                                                     kWord, 0, true, u"FFFE", u"-2"}),
                         RowName{});

}  // namespace
}  // namespace analysis::testing
