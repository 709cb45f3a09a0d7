/*
 * Follows bytes into the data text and back out. Bytes from a file, standard input, a dump or the
 * clipboard become pairs with a label and a count; the form then loads them over the whole text,
 * or inserts them at a place taken earlier. The window tests take a snapshot, set the fields that
 * should change and compare, so the remaining fields have to keep their values. On the way out,
 * text is read into bytes and written in a copy form, and the long conversions can be stopped by a
 * callback.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/bytes_in.h"
#include "analysis/bytes_out.h"
#include "convert/conversion_error.h"
#include "tests/analysis/window_fixture.h"

namespace analysis::testing {
namespace {

// One byte needs a leading zero and the other has letters, so a lost zero or a changed letter case
// shows in the results.
const convert::Bytes kTwoBytes = {0x01, 0xAB};

TEST_F(WindowTest, OpenedBytesReplaceTheDataTextAndPanelZeroNamesTheirFile) {
  GivenData(u"AA [BB] CC");
  state.txtSelect.Load(u"sel");
  // Set before the snapshot, so the expected state still holds this error and the selection text:
  // opening bytes leaves both alone.
  state.statusPanel2 = u"earlier error";
  Snapshot expected = Now();
  expected.txtData = u"|01 AB";
  // Opening asks only for the text to be set. A paste asks for the selection too, since its caret
  // belongs after the new pairs.
  expected.txtDataRequests = "text";
  expected.statusPanel0 = u"frame.bin：2 字节";
  expected.statusPanel0Hint = u"frame.bin：2 字节\n/home/user/frame.bin";

  form.OpenBytes(BytesFromFile(kTwoBytes, u"frame.bin", u"/home/user/frame.bin"));

  ExpectState(expected);
}

TEST_F(WindowTest, OpeningTheSameBytesAgainChangesOnlyPanelZero) {
  // The text already equals the pairs of kTwoBytes, so nothing is reloaded and the selection of AB
  // survives.
  GivenData(u"01 [AB]");
  Snapshot expected = Now();
  expected.statusPanel0 = u"标准输入：2 字节";
  expected.statusPanel0Hint = u"标准输入：2 字节";

  form.OpenBytes(BytesFromStandardInput(kTwoBytes));

  ExpectState(expected);
}

struct PasteRow {
  std::string name;
  std::u16string_view before;
  std::u16string_view after;
};

void PrintTo(const PasteRow& row, std::ostream* os) {
  *os << row.name;
}

using PasteBytesTest = WindowTableTest<PasteRow>;

// The pairs replace the selection, set off by a space from any character
// beside them that is not already a space or a line break.
TEST_P(PasteBytesTest, InsertsThePairsAtTheSelection) {
  const PasteRow& row = GetParam();
  GivenData(row.before);
  Snapshot expected = Now();
  expected.txtData = row.after;
  expected.txtDataRequests = "text selection";
  expected.statusPanel0 = u"xxd：2 字节";
  expected.statusPanel0Hint = u"xxd：2 字节";

  form.PasteBytes(BytesFromDump({convert::DumpForm::kXxd, kTwoBytes}),
                  PlaceForPaste(state.txtData));

  ExpectState(expected);
}

// InsideAPair has a digit on both sides, so both spaces are added and the caret lands after the
// second one. OverASelection already has spaces around it, so none is added and the caret stops
// right after AB.
INSTANTIATE_TEST_SUITE_P(Places, PasteBytesTest,
                         ::testing::Values(PasteRow{"IntoEmpty", u"|", u"01 AB|"},
                                           PasteRow{"AtTheEnd", u"AA BB|", u"AA BB 01 AB|"},
                                           PasteRow{"AtTheStart", u"|AA", u"01 AB |AA"},
                                           PasteRow{"BetweenPairs", u"AA |BB", u"AA 01 AB |BB"},
                                           PasteRow{"InsideAPair", u"A|A", u"A 01 AB |A"},
                                           PasteRow{"OverASelection", u"AA [BB] CC",
                                                    u"AA 01 AB| CC"},
                                           PasteRow{"OverEverything", u"[AA BB]", u"01 AB|"},
                                           PasteRow{"AfterALineBreak", u"AA⏎|BB", u"AA⏎01 AB |BB"}),
                         RowName{});

// An empty paste does not delete the selection it would otherwise replace: BB stays, still
// selected.
TEST_F(WindowTest, PastingNoBytesChangesOnlyPanelZero) {
  GivenData(u"AA [BB]");
  Snapshot expected = Now();
  expected.statusPanel0 = u"十六进制：0 字节";
  expected.statusPanel0Hint = u"十六进制：0 字节";

  form.PasteBytes(BytesFromDump({convert::DumpForm::kPlainHex, {}}), PlaceForPaste(state.txtData));

  ExpectState(expected);
}

// The place is the one taken when the paste started: a selection made since
// (a hit chosen in 查找数值) does not move it.
TEST_F(WindowTest, PastedBytesGoWhereThePasteStarted) {
  GivenData(u"AA BB [CC]");
  // Taken while CC is selected, so the paste replaces CC even though AA is the selection by the
  // time the bytes arrive.
  const PastePlace at = PlaceForPaste(state.txtData);
  state.txtData.LoadSelection(0, 2);
  form.PasteBytes(BytesFromDump({convert::DumpForm::kXxd, kTwoBytes}), at);
  EXPECT_EQ(state.txtData.Text(), u"AA BB 01 AB");
}

TEST_F(WindowTest, AnEditWhilePastingRefusesThePaste) {
  GivenData(u"AA |BB");
  const PastePlace before = PlaceForPaste(state.txtData);
  // Three characters go in at the front, so the caret position taken earlier no longer lies
  // between AA and BB.
  state.txtData.Replace(0, 0, u"CC ");
  // Taken after the edit, so the comparison shows that the refused paste itself changed nothing.
  Snapshot expected = Now();
  EXPECT_THROW(form.PasteBytes(BytesFromDump({convert::DumpForm::kXxd, kTwoBytes}), before),
               convert::ConversionError);
  ExpectState(expected);
}

TEST(BytesIn, ClipboardDataIsNamedAsBinaryAndCountsAreGrouped) {
  const BytesIn in = BytesFromClipboardData(convert::Bytes(1234, 0x5A));
  EXPECT_EQ(in.label, u"二进制数据：1,234 字节");
  EXPECT_EQ(in.count, 1234U);
  // Two digits for each byte and one space between neighbours, none at the end: 1234 * 3 - 1 =
  // 3701.
  EXPECT_EQ(in.pairs.size(), 1234U * 3 - 1);
}

// A paste of many bytes is written as pairs a piece at a time, the pieces one
// text; between them the stop is asked, and ends the work when it says so.
TEST(BytesIn, PairsComeInPiecesThatStopWhenAsked) {
  const convert::Bytes bytes(std::size_t{1} << 20, 0x5A);
  // The joined pieces must equal the conversion made in one go, so no space is lost or doubled
  // where two pieces meet.
  EXPECT_EQ(BytesFromClipboardData(bytes).pairs, convert::SpacedHexText(bytes));
  int asked = 0;
  // The first question is answered no, so the work has begun when the second ends it. The count of
  // exactly 2 shows that nothing asks again afterwards.
  const convert::StopAsked stop = [&] { return ++asked == 2; };
  EXPECT_THROW(BytesFromDump({convert::DumpForm::kXxd, bytes}, stop), convert::ConversionStopped);
  EXPECT_EQ(asked, 2);
  asked = 0;
  EXPECT_THROW(BytesFromClipboardData(bytes, stop), convert::ConversionStopped);
  EXPECT_EQ(asked, 2);
}

struct DataBytesRow {
  const char* name;
  std::u16string text;
  // Where the text begins within the data text. Messages count from there, 1-based: in NotHex, G
  // is at index 3, so 10 + 3 + 1 = 14.
  std::size_t position;
  convert::Bytes bytes;
  std::u16string error;
};

TEST(DataTextBytes, ReadsPairsAsTheReadingsDo) {
  const std::vector<DataBytesRow> rows = {
      {"Pairs", u"01 AB", 0, {0x01, 0xAB}, u""},
      {"LowerCase", u"ab", 0, {0xAB}, u""},
      {"LineBreaks", u"01\r\nAB\r\n", 0, {0x01, 0xAB}, u""},
      {"DigitsApart", u"0 1 A B", 0, {0x01, 0xAB}, u""},
      {"Nothing", u" \r\n", 0, {}, u""},
      {"NotHex", u"01 G2", 10, {}, u"数据文本的第 14 个字符“G”不是十六进制数字"},
      {"Tab", u"01\tAB", 0, {}, u"数据文本的第 3 个字符“␉”不是十六进制数字"},
      {"Emoji", u"01 \U0001F600", 0, {}, u"数据文本的第 4 个字符“\U0001F600”不是十六进制数字"},
      {"HalfAByte", u"01 A", 0, {}, u"数据文本的第 4 个字符“A”是落单的半个字节"},
  };
  for (const DataBytesRow& row : rows) {
    SCOPED_TRACE(row.name);
    // Both outcomes check the error column: a reading that succeeds needs it empty, and one that
    // throws needs the same message. A row therefore cannot pass by taking the wrong branch.
    try {
      EXPECT_EQ(DataTextBytes(row.text, row.position), row.bytes);
      EXPECT_EQ(row.error, u"");
    } catch (const convert::ConversionError& error) {
      EXPECT_EQ(error.Message(), row.error);
    }
  }
}

TEST(BytesAs, EachFormOfCopyAs) {
  EXPECT_EQ(BytesAs(CopyForm::kCompactHex, kTwoBytes), u"01AB");
  EXPECT_EQ(BytesAs(CopyForm::kCArray, kTwoBytes), u"{0x01, 0xAB}");
  EXPECT_EQ(BytesAs(CopyForm::kPythonBytes, kTwoBytes), u"b'\\x01\\xab'");
  // Two bytes fill three Base64 characters, and one = pads the group to four.
  EXPECT_EQ(BytesAs(CopyForm::kBase64, kTwoBytes), u"Aas=");
}

// A copy or a save of a large selection stops soon after its 取消 or a close:
// the reading of the text and the writing of each form ask between pieces,
// not only before they start.
TEST(BytesOut, ConversionsStopWhenAskedMidway) {
  int asked = 0;
  const convert::StopAsked stopSecondTime = [&] { return ++asked > 1; };
  const std::u16string text(std::size_t{3} << 20, u'A');
  EXPECT_THROW(DataTextBytes(text, 0, stopSecondTime), convert::ConversionStopped);
  const convert::Bytes bytes(std::size_t{1} << 20, 0x5A);
  for (const CopyForm form :
       {CopyForm::kCompactHex, CopyForm::kCArray, CopyForm::kPythonBytes, CopyForm::kBase64}) {
    // The counter is shared, so without the reset the next form would be stopped at its first
    // question, before any midway stop was tried.
    asked = 0;
    EXPECT_THROW(BytesAs(form, bytes, stopSecondTime), convert::ConversionStopped);
  }
  // The same text reads to its end when no stop comes, two digits to a byte, so the throw above
  // came from the stop and not from the text.
  EXPECT_EQ(DataTextBytes(text, 0, [] { return false; }).size(), text.size() / 2);
}

TEST(DataParts, CopyReadsTheSelectionSaveAlsoTheWholeText) {
  TextControl data(u"01 AB CD");
  // With nothing selected, a save takes all 8 characters while a copy gets an empty part.
  EXPECT_EQ(PartToSave(data).length, 8U);
  EXPECT_EQ(SelectedPart(data).length, 0U);
  data.Load(u"01 AB CD", 3, 2);
  EXPECT_EQ(PartToSave(data).position, 3U);
  EXPECT_EQ(PartToSave(data).length, 2U);
  EXPECT_EQ(SelectedPart(data).position, 3U);
  EXPECT_EQ(SelectedPart(data).length, 2U);
}

}  // namespace
}  // namespace analysis::testing
