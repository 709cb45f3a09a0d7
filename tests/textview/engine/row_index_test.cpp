#include "textview/engine/row_index.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/textview/engine/support/fake_advances.h"
#include "tests/textview/engine/support/reference_rows.h"

namespace textview::engine::testing {
namespace {

// Lone surrogates, written apart so that no literal pairs them by accident.
const std::u16string kHigh(1, char16_t{0xD83D});
const std::u16string kLow(1, char16_t{0xDE00});

std::vector<std::u16string> EngineRows(std::u16string_view text, int width) {
  AdvanceTable advances = FakeAdvanceTable();
  RowIndex rows;
  rows.Rebuild(text, advances, width);
  return RowTexts(text, rows.Starts());
}

// Worked by hand on the fake font (digits 7 px, letters 9, spaces 5, CJK and
// pairs 16, pictures 12, tab stops every 32 px); each row is checked against
// both the engine and the reference, so that neither can drift from the rule.
struct WorkedRow {
  std::string name;
  std::u16string text;
  int widthPixels;
  std::vector<std::u16string> rows;
};

void PrintTo(const WorkedRow& row, std::ostream* os) {
  *os << row.name;
}

class WorkedWrapTest : public ::testing::TestWithParam<WorkedRow> {};

TEST_P(WorkedWrapTest, RowsAsWorkedByHand) {
  const WorkedRow& row = GetParam();
  const int width = Pixels(row.widthPixels);
  EXPECT_EQ(RowTexts(row.text, ReferenceRowStarts(row.text, width)), row.rows) << "reference";
  EXPECT_EQ(EngineRows(row.text, width), row.rows) << "engine";
}

INSTANTIATE_TEST_SUITE_P(
    Rule, WorkedWrapTest,
    ::testing::Values(
        WorkedRow{"WrapsAfterSpaces", u"12 34 56", 20, {u"12 ", u"34 ", u"56"}},
        WorkedRow{"ExactFitStays", u"12 34", 33, {u"12 34"}},
        WorkedRow{"LongRunBreaksAnywhere", u"1234567", 20, {u"12", u"34", u"56", u"7"}},
        WorkedRow{"LongRunAfterAWord", u"12 3456789", 30, {u"12 ", u"3456", u"789"}},
        WorkedRow{"SpacesHangPastTheWidth", u"12      34", 20, {u"12      ", u"34"}},
        WorkedRow{"LeadingSpacesAreARun", u"   1234", 30, {u"   ", u"1234"}},
        WorkedRow{"TabsGoToStops", u"1\t2\t3", 40, {u"1\t2\t", u"3"}},
        WorkedRow{"TabAtAStopTakesAWholeStop", u"aaa\u00A0\t1", 70, {u"aaa\u00A0\t", u"1"}},
        WorkedRow{"NbspDoesNotBreak", u"12\u00A034 5", 30, {u"12\u00A03", u"4 5"}},
        WorkedRow{
            "LineBreaksEndRows", u"12\r\n34\r56\n78", 1000, {u"12\r\n", u"34\r", u"56\n", u"78"}},
        WorkedRow{"CrBeforeCrLf", u"1\r\r\n2", 1000, {u"1\r", u"\r\n", u"2"}},
        WorkedRow{"LfCrAreTwoBreaks", u"1\n\r2", 1000, {u"1\n", u"\r", u"2"}},
        WorkedRow{"FinalLineBreakLeavesAnEmptyRow", u"12\r\n", 1000, {u"12\r\n", u""}},
        WorkedRow{"LineBreakNeverWraps", u"12\r\n", 1, {u"1", u"2\r\n", u""}},
        // The first row's end depends on the character that starts the third.
        WorkedRow{"RowAfterNext", u"1 aa中 b", 30, {u"1 ", u"aa", u"中 b"}},
        WorkedRow{"EmptyText", u"", 20, {u""}},
        WorkedRow{"WiderThanTheWidth", u"中中 1", 10, {u"中", u"中 ", u"1"}},
        WorkedRow{"ZeroWidth", u"12 3", 0, {u"1", u"2 ", u"3"}},
        WorkedRow{
            "PairsNeverSplit", u"1\U0001F600\U0001F600", 20, {u"1", u"\U0001F600", u"\U0001F600"}},
        WorkedRow{"LoneSurrogatesArePictures",
                  kHigh + u"1" + kLow + kLow,
                  30,
                  {kHigh + u"1", kLow + kLow}},
        WorkedRow{"ControlPictures",
                  std::u16string(u"\0\0\0", 3),
                  30,
                  {std::u16string(u"\0\0", 2), std::u16string(u"\0", 1)}},
        WorkedRow{"CombiningMarksTakeNoSpace", u"e\u0301e\u0301", 10, {u"e\u0301", u"e\u0301"}}),
    [](const auto& info) { return info.param.name; });

const std::vector<std::u16string> kTexts = {
    u"",
    u"0123456789abcdef",
    u"AA BB CC DD EE FF 00 11 22 33 44 55",
    u"1234567890123456789012345678901234567890",
    u"12      34      56       ",
    u"   1234567890 12",
    u"1\t22\t333\t4444\t55555\t",
    u"\t\t\t1\t \t2",
    u"\U0001F600\U0001F600\U0001F600 \U0001F600\U0001F600\U0001F600\U0001F600\U0001F600",
    u"1" + kHigh + u" 2" + kLow + kLow + u" 3" + kHigh + kHigh + kLow + u"4" + kHigh,
    u"AB\r\nCD\rEF\nGH\r\r\n\n\rIJ",
    u"12 34\r\n",
    u"\r\n",
    u"\n",
    u"\r",
    u"\r\n\r\n\r\n",
    u"中文中文中文 中文\u3000中文中文",
    u"e\u0301\u0301 a\u0300b\u0301c\u0300\u0300\u0300\u0300d",
    std::u16string(u"\0\x01\x7F \x1F\u00A0\u00A0\u00A0\u00A0", 9),
    u"12\u00A034\u00A056 78",
    u"AA BB\r\n\tCC \U0001F600DD 中文 EE\rFF  \r\n  GG",
    u"1 aa中 b"};

const std::vector<int> kWidths = {
    0,          1,          Pixels(7),  Pixels(8),  Pixels(16),     Pixels(20),  Pixels(21),
    Pixels(30), Pixels(32), Pixels(33), Pixels(40), Pixels(64) - 1, Pixels(100), Pixels(1000)};

class RebuildTest : public ::testing::TestWithParam<std::tuple<std::u16string, int>> {};

TEST_P(RebuildTest, EqualsTheFullRecompute) {
  const auto& [text, width] = GetParam();
  AdvanceTable advances = FakeAdvanceTable();
  RowIndex rows;
  rows.Rebuild(text, advances, width);
  const std::vector<int> expected = ReferenceRowStarts(text, width);
  EXPECT_EQ(rows.Starts(), expected) << ::testing::PrintToString(RowTexts(text, expected));
  EXPECT_EQ(rows.End(rows.Count() - 1), static_cast<int>(text.size()));
}

INSTANTIATE_TEST_SUITE_P(TextsByWidths, RebuildTest,
                         ::testing::Combine(::testing::ValuesIn(kTexts),
                                            ::testing::ValuesIn(kWidths)));

struct EditRow {
  std::string name;
  std::u16string before;
  int start;
  int removed;
  std::u16string inserted;
};

void PrintTo(const EditRow& row, std::ostream* os) {
  *os << row.name;
}

std::u16string Edited(const EditRow& edit) {
  std::u16string text = edit.before;
  text.replace(static_cast<std::size_t>(edit.start), static_cast<std::size_t>(edit.removed),
               edit.inserted);
  return text;
}

class UpdateTest : public ::testing::TestWithParam<std::tuple<EditRow, int>> {};

// Each edit also with no row wrapped past it at once: the rest is settled
// when asked for.
TEST_P(UpdateTest, EqualsTheFullRecompute) {
  const auto& [edit, width] = GetParam();
  const std::u16string after = Edited(edit);
  const std::vector<int> expected = ReferenceRowStarts(after, width);
  for (const int eagerRows : {RowIndex::kEagerRows, 0}) {
    SCOPED_TRACE(eagerRows);
    AdvanceTable advances = FakeAdvanceTable();
    RowIndex rows(eagerRows);
    rows.Rebuild(edit.before, advances, width);
    rows.Update(after, advances, edit.start, edit.removed, static_cast<int>(edit.inserted.size()));
    EXPECT_EQ(rows.Starts(), expected) << ::testing::PrintToString(RowTexts(after, expected));
    EXPECT_EQ(rows.End(rows.Count() - 1), static_cast<int>(after.size()));
  }
}

const std::u16string kDump = u"12 34 56 78 90 AB CD EF 12 34";

INSTANTIATE_TEST_SUITE_P(
    EditsByWidths, UpdateTest,
    ::testing::Combine(
        ::testing::Values(EditRow{"InsertAtRowStart", kDump, 3, 0, u"9"},
                          EditRow{"InsertInsideRow", kDump, 4, 0, u"99 "},
                          EditRow{"InsertAtTextStart", kDump, 0, 0, u"1"},
                          EditRow{"AppendAtTextEnd", kDump, 29, 0, u" 56"},
                          EditRow{"DeleteAtRowStart", kDump, 3, 3, u""},
                          EditRow{"DeleteJoinsWords", kDump, 2, 1, u""},
                          EditRow{"DeleteLastCharacter", kDump, 28, 1, u""},
                          EditRow{"InsertSpaceSplitsRun", u"1234567890123456", 5, 0, u" "},
                          EditRow{"ReplaceInsideRow", kDump, 4, 4, u"中中中中中中"},
                          EditRow{"DeleteShrinksWordToFitRowAbove", u"12 34567 89 0", 3, 1, u""},
                          EditRow{"DeleteAtTheStartOfTheRowAfterNext", u"1 aa中 b", 4, 1, u""},
                          EditRow{"InsertAtTheStartOfTheRowAfterNext", u"1 aa中 b", 4, 0, u" "},
                          EditRow{"ShortenHangingSpaces", u"12      34 56", 3, 4, u""},
                          EditRow{"TabsShiftAfterAnInsert", u"1\t2\t3\t4 5\t6 7\t8", 0, 0, u"99"},
                          EditRow{"InsertLineBreak", kDump, 4, 0, u"\r\n"},
                          EditRow{"DeleteLineBreak", u"12\r\n34 56 78", 2, 2, u""},
                          EditRow{"DeleteAcrossLineBreaks", u"12 34\r\n56 78\r\n90 12", 3, 9, u""},
                          EditRow{"PasteLines", kDump, 9, 2, u"\r\n1\r\n\r\n2 3 4 5 6\r\n"},
                          EditRow{"JoinCrLfByInsertingLf", u"12\r34 56", 3, 0, u"\n"},
                          EditRow{"JoinCrLfByInsertingCr", u"12\n34 56", 2, 0, u"\r"},
                          EditRow{"JoinCrLfByDeletingBetween", u"12\rX\n34 56", 3, 1, u""},
                          EditRow{"SplitCrLfByInserting", u"12\r\n34 56", 3, 0, u"5"},
                          EditRow{"SplitCrLfByDeletingCr", u"12\r\n34 56", 2, 1, u""},
                          EditRow{"SplitCrLfByDeletingLf", u"12\r\n34 56", 3, 1, u""},
                          EditRow{"AppendAfterFinalLineBreak", u"12\r\n", 4, 0, u"34"},
                          EditRow{"DeleteFinalLineBreak", u"12 34\r\n", 5, 2, u""},
                          EditRow{"CreatePairByInsertingLow", u"12" + kHigh + u"34 5", 3, 0, kLow},
                          EditRow{"CreatePairByInsertingHigh", u"12" + kLow + u"34 5", 2, 0, kHigh},
                          EditRow{"CreatePairByDeletingBetween",
                                  u"12" + kHigh + u"X" + kLow + u"34", 3, 1, u""},
                          EditRow{"BreakPairByInserting", u"12\U0001F60034 5", 3, 0, u"5"},
                          EditRow{"BreakPairByDeletingHigh", u"12\U0001F60034 5", 2, 1, u""},
                          EditRow{"BreakPairByDeletingLow", u"12\U0001F60034 5", 3, 1, u""},
                          EditRow{"DeleteEverything", u"12 34\r\n56 78", 0, 12, u""},
                          EditRow{"ReplaceEverything", u"12 34\r\n56 78", 0, 12, u"9 8 7"},
                          EditRow{"InsertIntoEmpty", u"", 0, 0, u"12 34 56 78\r\n90"}),
        ::testing::ValuesIn(kWidths)),
    [](const auto& info) {
      return std::get<0>(info.param).name + "_" + std::to_string(std::get<1>(info.param));
    });

// The end of a row depends on the advance of the unit that did not fit, and a
// high surrogate's advance on the unit after it: a pair, or a lone unit drawn
// as U+FFFD. On fonts where the two differ a lot, an edit right behind a high
// surrogate that starts the row after next moves the end of the row two rows
// up. Everything else is 10 px there.
int WideReplacementMeasure(char32_t drawn) {
  return Pixels(drawn == 0xFFFD ? 100 : 10);
}
int WidePairMeasure(char32_t drawn) {
  return Pixels(drawn >= 0x10000 ? 100 : 10);
}

struct SurrogateEdit {
  EditRow edit;
  int (*measure)(char32_t);
};

void PrintTo(const SurrogateEdit& row, std::ostream* os) {
  *os << row.edit.name;
}

class SurrogateUpdateTest : public ::testing::TestWithParam<std::tuple<SurrogateEdit, int>> {};

TEST_P(SurrogateUpdateTest, EqualsTheFullRecompute) {
  const auto& [row, width] = GetParam();
  AdvanceTable advances(row.measure, Pixels(kFakeTabStopPixels));
  RowIndex rows;
  rows.Rebuild(row.edit.before, advances, width);
  const std::u16string after = Edited(row.edit);
  rows.Update(after, advances, row.edit.start, row.edit.removed,
              static_cast<int>(row.edit.inserted.size()));
  const std::vector<int> expected = ReferenceRowStarts(after, width, row.measure);
  EXPECT_EQ(rows.Starts(), expected) << ::testing::PrintToString(RowTexts(after, expected));
}

// At 90 px both texts wrap as "aaa ", "bbb", then the high surrogate: a lone
// one in the first (100 px), a pair in the second (100 px).
const std::u16string kHighX =
    u"aaa bbb" + std::u16string(1, char16_t{0xD835}) + u"X" + std::u16string(1, char16_t{0xDC22});
const std::u16string kPair = u"aaa bbb\U0001D422";

INSTANTIATE_TEST_SUITE_P(
    EditsByWidths, SurrogateUpdateTest,
    ::testing::Combine(
        ::testing::Values(
            SurrogateEdit{{"NarrowPairByDeletingBetween", kHighX, 8, 1, u""},
                          WideReplacementMeasure},
            SurrogateEdit{{"NarrowLoneByInsertingSpace", kPair, 8, 0, u" "}, WidePairMeasure},
            SurrogateEdit{{"NarrowLoneByDeletingLow", kPair + u" c", 8, 1, u""}, WidePairMeasure}),
        ::testing::Values(Pixels(90), Pixels(100))),
    [](const auto& info) {
      return std::get<0>(info.param).edit.name + "_" + std::to_string(std::get<1>(info.param));
    });

// Typing a dump one character at a time, at its end and at its start, keeps
// the index equal to the recompute after every keystroke.
TEST(RowIndex, UpdateKeystrokeByKeystroke) {
  const std::u16string typed = u"AA BB\tC\r\nDD\U0001F600 EEEEEEEEEEEEEE F 中\r\n";
  for (const int width : {Pixels(1), Pixels(30), Pixels(64)}) {
    for (const bool atEnd : {true, false}) {
      AdvanceTable advances = FakeAdvanceTable();
      RowIndex rows;
      std::u16string text;
      rows.Rebuild(text, advances, width);
      for (const char16_t c : typed) {
        const int at = atEnd ? static_cast<int>(text.size()) : 0;
        text.insert(static_cast<std::size_t>(at), 1, c);
        rows.Update(text, advances, at, 0, 1);
        ASSERT_EQ(rows.Starts(), ReferenceRowStarts(text, width))
            << "width " << width << ", text " << ::testing::PrintToString(text);
      }
    }
  }
}

// Zeros are 7 px: at 30 px an unbroken run of them wraps every 4.
constexpr int kFourZeros = Pixels(30);

std::u16string Zeros(int count) {
  return std::u16string(static_cast<std::size_t>(count), u'0');
}

// An edit near the start of a long run moves every later row end, and wraps
// only the rows past it that it must; every answer is still exact.
TEST(RowIndex, EditInALongRunSettlesOnlyWhatIsAskedFor) {
  std::u16string text = Zeros(4000);
  AdvanceTable advances = FakeAdvanceTable();
  RowIndex rows(8);
  rows.Rebuild(text, advances, kFourZeros);
  text.insert(1, u"12");
  rows.Update(text, advances, 1, 0, 2);
  EXPECT_FALSE(rows.Settled());
  const std::vector<int> expected = ReferenceRowStarts(text, kFourZeros);
  EXPECT_EQ(rows.Start(500), expected[500]);
  EXPECT_FALSE(rows.Settled());
  EXPECT_EQ(rows.RowOf(2999), 749);
  EXPECT_EQ(rows.Start(749), expected[749]);
  EXPECT_EQ(rows.End(1000), static_cast<int>(text.size()));
  EXPECT_TRUE(rows.Settled());
  EXPECT_EQ(rows.Starts(), expected);
}

// After an edit the rows that were settled behind it are exact only up to
// where they were settled: "0" * 10, a space and "0" * 40, edited behind the
// space, settled a little past it, then edited in front of it. The new rows
// meet the old ones after the space, which does not make the rows of the
// full wrap before both edits exact beyond them.
TEST(RowIndex, SettledRowsStayExactOnlyAsFarAsTheyWereSettled) {
  std::u16string text = Zeros(10) + u" " + Zeros(40);
  AdvanceTable advances = FakeAdvanceTable();
  RowIndex rows(0);
  rows.Rebuild(text, advances, kFourZeros);
  text.insert(12, u"0");
  rows.Update(text, advances, 12, 0, 1);
  rows.SettleThrough(6);
  text.insert(1, u"0");
  rows.Update(text, advances, 1, 0, 1);
  EXPECT_EQ(rows.Starts(), ReferenceRowStarts(text, kFourZeros));
}

// Where the rows are settled, typing a character at a time in front of a
// long run never wraps the run.
TEST(RowIndex, ShownRowsOfALongRunFollowEveryKeystroke) {
  std::u16string text = Zeros(100'000);
  AdvanceTable advances = FakeAdvanceTable();
  RowIndex rows;
  rows.Rebuild(text, advances, kFourZeros);
  for (int key = 0; key < 50; ++key) {
    text.insert(static_cast<std::size_t>(key), 1, key % 5 == 4 ? u' ' : u'7');
    rows.Update(text, advances, key, 0, 1);
    rows.SettleThrough(40);
    ASSERT_FALSE(rows.Settled()) << "after key " << key;
  }
  EXPECT_EQ(rows.Starts(), ReferenceRowStarts(text, kFourZeros));
}

// A run of hanging tabs wider than an int holds in 1/64 px (1.1 M tab stops
// of 32 px) still ends its row before the next character; the sanitizer build
// stops on an overflow of the sum.
TEST(RowIndex, MillionsOfHangingTabsStayOneRow) {
  const int tabs = 1'100'000;
  const std::u16string text = u"1" + std::u16string(tabs, u'\t') + u"2";
  AdvanceTable advances = FakeAdvanceTable();
  RowIndex rows;
  rows.Rebuild(text, advances, Pixels(20));
  EXPECT_EQ(rows.Starts(), (std::vector<int>{0, tabs + 1}));
}

struct RowOfRow {
  int position;
  int row;
};

TEST(RowIndex, RowOfAndContentEnd) {
  // Rows at 20 px: "12 ", "34\r\n", "5\r", "" (after the final lone CR).
  const std::u16string text = u"12 34\r\n5\r";
  AdvanceTable advances = FakeAdvanceTable();
  RowIndex rows;
  rows.Rebuild(text, advances, Pixels(20));
  ASSERT_EQ(rows.Starts(), (std::vector<int>{0, 3, 7, 9}));
  for (const RowOfRow& expected : {RowOfRow{0, 0}, RowOfRow{2, 0}, RowOfRow{3, 1}, RowOfRow{6, 1},
                                   RowOfRow{7, 2}, RowOfRow{8, 2}, RowOfRow{9, 3}}) {
    EXPECT_EQ(rows.RowOf(expected.position), expected.row) << "position " << expected.position;
  }
  EXPECT_EQ(rows.ContentEnd(text, 0), 3);
  EXPECT_EQ(rows.ContentEnd(text, 1), 5);
  EXPECT_EQ(rows.ContentEnd(text, 2), 8);
  EXPECT_EQ(rows.ContentEnd(text, 3), 9);
  EXPECT_FALSE(rows.EndsWithLineBreak(text, 0));
  EXPECT_TRUE(rows.EndsWithLineBreak(text, 1));
  EXPECT_TRUE(rows.EndsWithLineBreak(text, 2));
  EXPECT_FALSE(rows.EndsWithLineBreak(text, 3));
}

}  // namespace
}  // namespace textview::engine::testing
