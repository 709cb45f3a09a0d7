/*
 * Checks how UTF-16 text is stepped through by caret position and by word, cut around a caret, and
 * mapped to CR LF breaks and drawable pictures. Each group is a table of texts, inputs and
 * expected answers run through one parameterized test body; one plain test instead holds two
 * functions against each other. Positions count UTF-16 units, so a surrogate pair and a CR LF take
 * two each.
 */
#include "textview/engine/text_units.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace textview::engine {
namespace {

// Lone surrogates, written apart so that no literal pairs them by accident.
constexpr char16_t kHigh = 0xD83D;
constexpr char16_t kLow = 0xDE00;

// Takes its size from the list and not from a terminator, so a zero unit stays in the text.
std::u16string Units(std::initializer_list<char16_t> units) {
  return std::u16string(units);
}

// Both answers start from the same position. At an end of the text the step stays put: in "AB",
// next from 2 is 2 and previous from 0 is 0.
struct StepRow {
  std::string name;
  std::u16string text;
  int position;
  int next;
  int previous;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of its
// type; without it a failing row would be printed as raw bytes.
void PrintTo(const StepRow& row, std::ostream* os) {
  *os << row.name;
}

class CaretStepTest : public ::testing::TestWithParam<StepRow> {};

TEST_P(CaretStepTest, StepsOverPairsAndCrLfAsOne) {
  const StepRow& row = GetParam();
  EXPECT_EQ(NextPosition(row.text, row.position), row.next);
  EXPECT_EQ(PreviousPosition(row.text, row.position), row.previous);
}

// The row names become part of the test names, so they must be unique in the suite and free of
// spaces and punctuation. From inside a character the steps go to its edges: 2 in "A\U0001F600B"
// gives 3 and 1. In "\r\r\n" the step back from 3 lands on 1, since the LF belongs to the CR right
// before it.
INSTANTIATE_TEST_SUITE_P(
    Characters, CaretStepTest,
    ::testing::Values(
        StepRow{"Plain", u"AB", 1, 2, 0}, StepRow{"TextStart", u"AB", 0, 1, 0},
        StepRow{"TextEnd", u"AB", 2, 2, 1}, StepRow{"BeforeAndAfterPair", u"A\U0001F600B", 1, 3, 0},
        StepRow{"AfterPair", u"A\U0001F600B", 3, 4, 1},
        StepRow{"InsidePair", u"A\U0001F600B", 2, 3, 1}, StepRow{"BeforeCrLf", u"A\r\nB", 1, 3, 0},
        StepRow{"AfterCrLf", u"A\r\nB", 3, 4, 1}, StepRow{"BetweenCrAndLf", u"A\r\nB", 2, 3, 1},
        StepRow{"LoneCr", u"A\rB", 1, 2, 0}, StepRow{"LoneLf", u"A\nB", 2, 3, 1},
        StepRow{"LfThenCrAreTwo", u"\n\r", 1, 2, 0}, StepRow{"CrBeforeCrLf", u"\r\r\n", 1, 3, 0},
        StepRow{"AfterCrLfBehindCr", u"\r\r\n", 3, 3, 1},
        StepRow{"LoneHighBeforePair", Units({kHigh, kHigh, kLow}), 1, 3, 0},
        StepRow{"AfterPairBehindLoneHigh", Units({kHigh, kHigh, kLow}), 3, 3, 1},
        StepRow{"LoneLowBehindPair", Units({kHigh, kLow, kLow}), 3, 3, 2},
        StepRow{"ReversedPairIsTwo", Units({kLow, kHigh}), 1, 2, 0}),
    [](const auto& info) { return info.param.name; });

// next is where the following word starts, with the spaces between stepped over. previous is the
// start of the word under the position, or of the word before when the position is already a
// start.
struct WordStepRow {
  std::string name;
  std::u16string text;
  int position;
  int next;
  int previous;
};

void PrintTo(const WordStepRow& row, std::ostream* os) {
  *os << row.name;
}

class WordStepTest : public ::testing::TestWithParam<WordStepRow> {};

TEST_P(WordStepTest, GoesToWordStarts) {
  const WordStepRow& row = GetParam();
  EXPECT_EQ(NextWordStart(row.text, row.position), row.next);
  EXPECT_EQ(PreviousWordStart(row.text, row.position), row.previous);
}

// A line break stops a step and is a word itself. In "AA \r\n  BB" the step from 0 ends at 3,
// before the CR; from 3 it passes the break and two spaces to 7, and from 7 the way back ends at 3
// again.
INSTANTIATE_TEST_SUITE_P(
    Words, WordStepTest,
    ::testing::Values(WordStepRow{"WordStart", u"AA BB CC", 3, 6, 0},
                      WordStepRow{"InsideWord", u"AA BB CC", 4, 6, 3},
                      WordStepRow{"InsideSpaces", u"AA   BB", 3, 5, 0},
                      WordStepRow{"PunctuationIsAWord", u"AA,, BB", 2, 5, 0},
                      WordStepRow{"AfterPunctuation", u"AA,, BB", 4, 5, 2},
                      WordStepRow{"StopsAtALineBreak", u"AA \r\nBB", 0, 3, 0},
                      WordStepRow{"LineBreakIsAWordOfItsOwn", u"AA \r\n  BB", 3, 7, 0},
                      WordStepRow{"BackOverALineBreak", u"AA \r\n  BB", 7, 9, 3},
                      WordStepRow{"LoneLineBreaks", u"A\r\nB", 2, 3, 1},
                      WordStepRow{"TabAndNbspAreSpace", u"A\t\u00A0B", 0, 3, 0},
                      WordStepRow{"NulIsSpace", std::u16string(u"A\0B", 3), 0, 2, 0},
                      WordStepRow{"NonAsciiIsWord", u"中文AB_1 C", 0, 7, 0},
                      WordStepRow{"IdeographicSpaceIsSpace", u"中\u3000文", 0, 2, 0},
                      WordStepRow{"PairsStayWhole", u"\U0001F600\U0001F600 A", 2, 5, 0},
                      WordStepRow{"TextEnd", u"AB", 2, 2, 0}),
    [](const auto& info) { return info.param.name; });

struct WordAtRow {
  std::string name;
  std::u16string text;
  int position;
  // Start and end of the run, the end exclusive; equal values mean that nothing is selected.
  std::pair<int, int> word;
};

void PrintTo(const WordAtRow& row, std::ostream* os) {
  *os << row.name;
}

class WordAtTest : public ::testing::TestWithParam<WordAtRow> {};

TEST_P(WordAtTest, SelectsTheRunUnderThePosition) {
  EXPECT_EQ(WordAt(GetParam().text, GetParam().position), GetParam().word);
}

// Where two runs meet, the one starting at the position wins: "AA,,BB" at 2 gives the commas, 2 to
// 4. At the end of a line or of the text the run before is taken, so "AA\r\nBB" at 2 gives 0 to 2.
// An empty line gives an empty range at the position.
INSTANTIATE_TEST_SUITE_P(
    Runs, WordAtTest,
    ::testing::Values(WordAtRow{"InsideWord", u"AA BB", 1, {0, 2}},
                      WordAtRow{"WordStart", u"AA BB", 3, {3, 5}},
                      WordAtRow{"Spaces", u"AA   BB", 3, {2, 5}},
                      WordAtRow{"Punctuation", u"AA,,BB", 2, {2, 4}},
                      WordAtRow{"TextEndTakesTheWordBefore", u"AA BB", 5, {3, 5}},
                      WordAtRow{"LineEndTakesTheWordBefore", u"AA\r\nBB", 2, {0, 2}},
                      WordAtRow{"EmptyLine", u"AA\r\n\r\nBB", 4, {4, 4}},
                      WordAtRow{"BetweenCrAndLf", u"AA\r\nBB", 3, {3, 3}},
                      WordAtRow{"AfterFinalLineBreak", u"AA\r\n", 4, {4, 4}},
                      WordAtRow{"EmptyText", u"", 0, {0, 0}},
                      WordAtRow{"InsidePair", u"\U0001F600\U0001F600 A", 1, {0, 4}}),
    [](const auto& info) { return info.param.name; });

// Words for screen readers: the word before and after the run at an offset.
struct ReaderWordRow {
  std::string name;
  std::u16string text;
  int offset;
  // A missing word is an empty range at the end of the text that was searched towards: 0 and 0 for
  // before, the text's length twice for after.
  std::pair<int, int> before;
  std::pair<int, int> after;
};

void PrintTo(const ReaderWordRow& row, std::ostream* os) {
  *os << row.name;
}

class ReaderWordTest : public ::testing::TestWithParam<ReaderWordRow> {};

TEST_P(ReaderWordTest, StepsOverWhiteSpaceToTheNextWord) {
  const ReaderWordRow& row = GetParam();
  EXPECT_EQ(WordBefore(row.text, row.offset), row.before);
  EXPECT_EQ(WordAfter(row.text, row.offset), row.after);
}

// The word under the offset is in neither answer: "abc  def" at 1 has nothing before it, while at
// 3, on a space, "abc" is the word before. The end of the text still counts as part of the last
// word, so "ab cd" at 5 gives "ab". Line breaks are stepped over like spaces.
INSTANTIATE_TEST_SUITE_P(
    Words, ReaderWordTest,
    ::testing::Values(ReaderWordRow{"InAWord", u"abc  def", 1, {0, 0}, {5, 8}},
                      ReaderWordRow{"AtTheEndOfAWord", u"abc  def", 3, {0, 3}, {5, 8}},
                      ReaderWordRow{"InsideTheSpaces", u"abc  def", 4, {0, 3}, {5, 8}},
                      ReaderWordRow{"AtTheStartOfAWord", u"abc  def", 5, {0, 3}, {8, 8}},
                      ReaderWordRow{"PunctuationAfterAWord", u"abc,def", 0, {0, 0}, {3, 4}},
                      ReaderWordRow{"OnPunctuation", u"abc,def", 3, {0, 3}, {4, 7}},
                      ReaderWordRow{"PunctuationBeforeAWord", u"abc,def", 5, {3, 4}, {7, 7}},
                      ReaderWordRow{"OverALineBreak", u"ab\r\ncd", 0, {0, 0}, {4, 6}},
                      ReaderWordRow{"BackOverALineBreak", u"ab\r\ncd", 5, {0, 2}, {6, 6}},
                      ReaderWordRow{"BetweenCrAndLf", u"ab\r\ncd", 3, {0, 2}, {4, 6}},
                      ReaderWordRow{"TextEnd", u"ab cd", 5, {0, 2}, {5, 5}},
                      ReaderWordRow{"SpacesOnly", u"   ", 1, {0, 0}, {3, 3}},
                      ReaderWordRow{"EmptyText", u"", 0, {0, 0}, {0, 0}},
                      ReaderWordRow{
                          "PairsAreWordCharacters", u"a\U0001F600b,c", 0, {0, 0}, {4, 5}}),
    [](const auto& info) { return info.param.name; });

// One rule both ways: from any character of a word, the word after steps
// back to that word, and the word before steps forward to it.
TEST(ReaderWords, BeforeAndAfterStepBackToTheWord) {
  for (const std::u16string text :
       {u"abc  def", u"abc,def", u"a, b;; c\r\n\r\n(d)", u",,ab cd..", u" x \U0001F600! "}) {
    for (int offset = 0; offset < static_cast<int>(text.size()); ++offset) {
      const CharClass kind = ClassOf(text[static_cast<std::size_t>(offset)]);
      // White space is no word to come back to, so the round trip starts from words and
      // punctuation.
      if (kind == CharClass::kSpace || kind == CharClass::kLineBreak) {
        continue;
      }
      SCOPED_TRACE(testing::Message() << std::string(text.begin(), text.end()) << " at " << offset);
      const std::pair<int, int> word = WordAt(text, offset);
      const std::pair<int, int> after = WordAfter(text, offset);
      // An empty range means there is no word on that side. For "abc,def" at 0 the word after is 3
      // to 4, and the word before 3 must be 0 to 3 again.
      if (after.first < after.second) {
        EXPECT_EQ(WordBefore(text, after.first), word);
      }
      const std::pair<int, int> before = WordBefore(text, offset);
      if (before.first < before.second) {
        EXPECT_EQ(WordAfter(text, before.first), word);
      }
    }
  }
}

// What an input method sees around the caret.
struct SurroundingRow {
  std::string name;
  std::u16string text;
  int caret;
  int reach;
  std::pair<int, int> range;
};

void PrintTo(const SurroundingRow& row, std::ostream* os) {
  *os << row.name;
}

class SurroundingTest : public ::testing::TestWithParam<SurroundingRow> {};

TEST_P(SurroundingTest, CutsWhereACharacterStarts) {
  const SurroundingRow& row = GetParam();
  EXPECT_EQ(SurroundingRange(row.text, row.caret, row.reach), row.range);
}

// A cut inside a character moves towards the caret, so the range shrinks rather than grows.
// "a\U0001F600bcd" with caret 4 and reach 2 would start at 2, inside the pair, and so starts at 3.
INSTANTIATE_TEST_SUITE_P(
    Ranges, SurroundingTest,
    ::testing::Values(SurroundingRow{"WholeShortText", u"abcdef", 3, 10, {0, 6}},
                      SurroundingRow{"ReachOnBothSides", u"abcdef", 3, 2, {1, 5}},
                      SurroundingRow{"StartInsideAPair", u"a\U0001F600bcd", 4, 2, {3, 6}},
                      SurroundingRow{"EndInsideAPair", u"ab\U0001F600c", 1, 2, {0, 2}},
                      SurroundingRow{"StartInsideCrLf", u"ab\r\ncd", 5, 2, {4, 6}},
                      SurroundingRow{"EndInsideCrLf", u"ab\r\ncd", 1, 2, {0, 2}},
                      SurroundingRow{"CaretBetweenCrAndLf", u"ab\r\ncd", 3, 1, {2, 4}},
                      SurroundingRow{"NoReach", u"abcdef", 2, 0, {2, 2}}),
    [](const auto& info) { return info.param.name; });

struct MappingRow {
  std::string name;
  std::u16string text;
  std::u16string expected;
};

void PrintTo(const MappingRow& row, std::ostream* os) {
  *os << row.name;
}

class CrLfBreaksTest : public ::testing::TestWithParam<MappingRow> {};

TEST_P(CrLfBreaksTest, EveryLineBreakBecomesCrLf) {
  EXPECT_EQ(WithCrLfBreaks(GetParam().text), GetParam().expected);
}

// The result can be longer than the text: "\r\r\n" is a lone CR and a CR LF, so three units become
// four. NUL and lone surrogates pass through unchanged.
INSTANTIATE_TEST_SUITE_P(
    Breaks, CrLfBreaksTest,
    ::testing::Values(MappingRow{"Lf", u"A\nB", u"A\r\nB"}, MappingRow{"Cr", u"A\rB", u"A\r\nB"},
                      MappingRow{"CrLfStays", u"A\r\nB", u"A\r\nB"},
                      MappingRow{"LfCrIsTwo", u"\n\r", u"\r\n\r\n"},
                      MappingRow{"CrThenCrLf", u"\r\r\n", u"\r\n\r\n"},
                      MappingRow{"FinalCr", u"A\r", u"A\r\n"},
                      MappingRow{"OthersStay",
                                 std::u16string(u"\t\u00A0\U0001F600") + Units({0, kLow, kHigh}),
                                 std::u16string(u"\t\u00A0\U0001F600") + Units({0, kLow, kHigh})},
                      MappingRow{"Empty", u"", u""}),
    [](const auto& info) { return info.param.name; });

class DisplayTextTest : public ::testing::TestWithParam<MappingRow> {};

TEST_P(DisplayTextTest, DrawsUnitForUnit) {
  EXPECT_EQ(DisplayText(GetParam().text), GetParam().expected);
}

// Each expected text has as many units as its input, so a position in one is the same position in
// the other. CR LF therefore becomes two pictures here, although a caret steps over it as one.
INSTANTIATE_TEST_SUITE_P(
    Pictures, DisplayTextTest,
    ::testing::Values(
        MappingRow{"Controls", Units({0, 1, 0x1F, 0x7F}), u"\u2400\u2401\u241F\u2421"},
        MappingRow{"LineBreaks", u"\r\n", u"\u240D\u240A"},
        MappingRow{"TabStays", u"A\tB", u"A\tB"},
        MappingRow{"PairStays", u"\U0001F600", u"\U0001F600"},
        MappingRow{"LoneSurrogates", Units({kLow, u'A', kHigh}), u"\uFFFDA\uFFFD"},
        MappingRow{"ReversedPair", Units({kLow, kHigh}), u"\uFFFD\uFFFD"},
        MappingRow{"LoneHighBeforePair", Units({kHigh, kHigh, kLow}), u"\uFFFD\U0001F600"},
        // Qt would end a laid-out line at either separator.
        MappingRow{"Separators", u"A\u2028B\u2029", u"A\u2424B\u00B6"},
        MappingRow{"OthersStay", u"A\u00A0中\u0080", u"A\u00A0中\u0080"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace textview::engine
