/*
 * Checks what a click in the data text selects, for several value types. A row holds the text with
 * its caret or selection marked, before and after the click. The single test body loads the row
 * into the fixture's state, calls the click handler and compares the result with an expected
 * snapshot, including the requests made to the view.
 */
#include <gtest/gtest.h>

#include "tests/analysis/window_fixture.h"

namespace analysis::testing {
namespace {

struct SnapRow {
  std::string name;
  int type;
  // Marked text: | is the caret, [ ] enclose a selection, and ⏎ stands for CR and LF together.
  // These are views, so build rows from literals or other storage that outlives the test run.
  std::u16string_view before;
  std::u16string_view after;
  std::string_view requests;  // what the view must do with the selection
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in SnapRow's namespace.
void PrintTo(const SnapRow& row, std::ostream* os) {
  *os << row.name;
}

// Expected even where the selection comes out unchanged, as in EmptyText.
constexpr std::string_view kStartAndLength = "selection scroll";
constexpr std::string_view kUntouched = "";

using ClickSnappingTest = WindowTableTest<SnapRow>;

TEST_P(ClickSnappingTest, SelectsOneWholeValue) {
  const SnapRow& row = GetParam();
  GivenData(row.before);
  state.radioType = row.type;
  // Taken after data and type are set but before the click, so the expectation differs from the
  // starting state in just the two fields assigned below.
  Snapshot expected = Now();
  expected.txtData = row.after;
  expected.txtDataRequests = row.requests;

  form.txtDataClick();

  ExpectState(expected);
}

// In AA B|B CC the caret is at 4, behind a first digit, and the selection starts at 3. In AA| BB
// CC it is at 2, before a space, and the start moves forward to 3.
INSTANTIATE_TEST_SUITE_P(
    Byte, ClickSnappingTest,
    ::testing::Values(
        SnapRow{"AtStart", kByte, u"|AA BB CC", u"[AA] BB CC", kStartAndLength},
        SnapRow{"AtEnd", kByte, u"AA BB CC|", u"AA BB CC|", kUntouched},
        SnapRow{"InsideFirst", kByte, u"A|A BB CC", u"[AA] BB CC", kStartAndLength},
        SnapRow{"InsideMiddle", kByte, u"AA B|B CC", u"AA [BB] CC", kStartAndLength},
        SnapRow{"InsideLast", kByte, u"AA BB C|C", u"AA BB [CC]", kStartAndLength},
        SnapRow{"AfterSpace", kByte, u"AA |BB CC", u"AA [BB] CC", kStartAndLength},
        SnapRow{"AfterSpaceLast", kByte, u"AA BB |CC", u"AA BB [CC]", kStartAndLength},
        // Behind a pair's second digit the next pair is meant.
        SnapRow{"BeforeSpace", kByte, u"AA| BB CC", u"AA [BB] CC", kStartAndLength},
        SnapRow{"BeforeSpaceMiddle", kByte, u"AA BB| CC", u"AA BB [CC]", kStartAndLength},
        SnapRow{"BetweenTwoSpaces", kByte, u"AA | BB", u"AA [ B]B", kStartAndLength},
        // Only the space separates; CR and LF are characters like any other.
        SnapRow{"StartOfSecondLine", kByte, u"AA⏎|BB", u"AA␍[␊B]B", kStartAndLength},
        SnapRow{"EndOfFirstLine", kByte, u"AA|⏎BB", u"A[A␍]␊BB", kStartAndLength},
        SnapRow{"BetweenCrAndLf", kByte, u"AA␍|␊BB", u"AA[⏎]BB", kStartAndLength},
        SnapRow{"EmptyText", kByte, u"|", u"|", kStartAndLength},
        // A drag counts as a click at its lower end.
        SnapRow{"Drag", kByte, u"A[A BB C]C", u"[AA] BB CC", kStartAndLength}),
    RowName{});

// A value of n bytes takes 3n - 1 characters, cut off at the end of the text: WORD takes 5 and
// FLOAT 11, but DwordWholeText has just 8 left and WordNearEnd 2.
INSTANTIATE_TEST_SUITE_P(
    Widths, ClickSnappingTest,
    ::testing::Values(
        SnapRow{"Bit", kBit, u"AA B|B CC", u"AA [BB] CC", kStartAndLength},
        SnapRow{"Word", kWord, u"AA B|B CC", u"AA [BB CC]", kStartAndLength},
        SnapRow{"WordNearEnd", kWord, u"AA BB C|C", u"AA BB [CC]", kStartAndLength},
        SnapRow{"DwordWholeText", kDword, u"A|A BB CC", u"[AA BB CC]", kStartAndLength},
        SnapRow{"Float", kFloat, u"|AA BB CC DD EE", u"[AA BB CC DD] EE", kStartAndLength},
        SnapRow{"StringCaret", kString, u"AA B|B CC", u"AA B|B CC", kUntouched},
        SnapRow{"StringDrag", kString, u"A[A BB C]C", u"A[A BB C]C", kUntouched}),
    RowName{});

}  // namespace
}  // namespace analysis::testing
