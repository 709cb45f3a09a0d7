/*
 * Checks repeated presses of btSearchClick over the data text. A press searches from the caret, or
 * from one unit behind the start of a selection, and selects the next match. When nothing is found
 * the caret returns to 0, so the following press starts a new round. Each press depends on the
 * selection left by the one before.
 */
#include <gtest/gtest.h>

#include <vector>

#include "convert/conversion_error.h"
#include "tests/analysis/window_fixture.h"

namespace analysis::testing {
namespace {

constexpr std::string_view kFound = "selection scroll";  // the occurrence's end is shown
constexpr std::string_view kMissed = "selection";        // caret to 0, no scrolling

struct SearchRow {
  std::string name;
  std::u16string_view pattern;
  std::u16string_view before;
  // Brackets mark the selection, a bar marks a bare caret, and ⏎ stands for the two units \r\n.
  std::vector<std::u16string_view> presses;  // the data text after each press
};

void PrintTo(const SearchRow& row, std::ostream* os) {
  *os << row.name;
}

using SearchTest = WindowTableTest<SearchRow>;

TEST_P(SearchTest, StepsThroughOccurrences) {
  const SearchRow& row = GetParam();
  GivenData(row.before);
  state.txt16Tools.Load(std::u16string(row.pattern));
  // A text that no analysis of the data would produce, so a press that refreshed the value would
  // fail the comparison.
  state.txt10.Load(u"value");
  for (std::size_t press = 0; press < row.presses.size(); ++press) {
    SCOPED_TRACE(::testing::Message() << "press " << press + 1);
    // Taken anew for each press, since the next search starts from the state the last one left.
    Snapshot expected = Now();
    expected.txtData = row.presses[press];
    const MarkedText after = ParseMarked(row.presses[press]);
    expected.txtDataRequests = after.selLength > 0 ? kFound : kMissed;

    form.btSearchClick();

    ExpectState(expected);
  }
}

// Wrapping costs one press: the miss shows the caret at 0 and only the next press selects again.
// In AAA the pattern AA is found at 0 and then at 1, because the search advances by one unit, not
// by the pattern's length.
INSTANTIATE_TEST_SUITE_P(
    Presses, SearchTest,
    ::testing::Values(
        SearchRow{"StepsAndWraps",
                  u"AA",
                  u"|AA BB AA BB",
                  {u"[AA] BB AA BB", u"AA BB [AA] BB", u"|AA BB AA BB", u"[AA] BB AA BB"}},
        SearchRow{"FromCaret", u"AA", u"|CC AA BB", {u"CC [AA] BB"}},
        SearchRow{"OccurrenceAtTheCaret", u"BB", u"AA |BB", {u"AA [BB]"}},
        SearchRow{"Overlapping", u"AA", u"|AAA", {u"[AA]A", u"A[AA]", u"|AAA"}},
        SearchRow{"StartsBehindSelection", u"B", u"A[BB]B", {u"AB[B]B", u"ABB[B]", u"|ABBB"}},
        SearchRow{"SpacesMustMatch", u"AABB", u"|AA BB", {u"|AA BB"}},
        SearchRow{"WithSpaces", u"AA BB", u"|AA BB", {u"[AA BB]"}},
        SearchRow{"CaseMatters", u"ab", u"|AB", {u"|AB"}},
        SearchRow{"AcrossLineBreak", u"A\r\nB", u"|AA⏎BB", {u"A[A⏎B]B"}},
        SearchRow{"EmptyPattern", u"", u"AA [BB]", {u"|AA BB"}},
        SearchRow{"EmptyData", u"AA", u"|", {u"|"}},
        SearchRow{"CaretAtEnd", u"AA", u"AA|", {u"|AA", u"[AA]"}},
        SearchRow{"PatternLongerThanData", u"AABBCC", u"|AABB", {u"|AABB"}},
        // Units that share a low byte with a pattern unit must not match it.
        SearchRow{"WideUnitsDiffer", u"AB", u"|\u0141B\u0241B AB", {u"\u0141B\u0241B [AB]"}}),
    RowName{});

// Every occurrence, overlapping ones included, is visited once per round.
TEST_F(WindowTest, SearchVisitsEveryOccurrenceOfALongText) {
  std::u16string data;
  // A fixed seed and wrapping unsigned arithmetic give the same text on every run, so a failure
  // can be repeated.
  unsigned seed = 12345;
  const std::u16string_view alphabet = u"AB \u0141\r\n";
  for (int i = 0; i < 20000; ++i) {
    seed = seed * 1103515245u + 12345u;
    data.push_back(alphabet[(seed >> 16) % alphabet.size()]);
  }
  for (const std::u16string_view pattern : {u"A", u"AB", u"ABA", u"A\u0141A", u"AB A", u"BBBB"}) {
    SCOPED_TRACE(convert::ToUtf8(pattern));
    std::vector<int> expected;
    // Resuming at at + 1 keeps overlapping matches in the reference list, as ABA needs in ABABA.
    for (std::size_t at = data.find(pattern); at != std::u16string::npos;
         at = data.find(pattern, at + 1)) {
      expected.push_back(static_cast<int>(at));
    }
    state.txtData.Load(data);
    state.txt16Tools.Load(std::u16string(pattern));
    std::vector<int> visited;
    // Ends at the first press that selects nothing, which also has to put the caret back at 0.
    for (form.btSearchClick(); state.txtData.SelLength() > 0; form.btSearchClick()) {
      visited.push_back(state.txtData.SelStart());
    }
    EXPECT_EQ(state.txtData.SelStart(), 0);
    EXPECT_EQ(visited, expected);
  }
}

}  // namespace
}  // namespace analysis::testing
