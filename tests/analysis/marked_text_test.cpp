/*
 * Checks the notation in both directions. ParseMarked is compared with texts and offsets written
 * by hand, and its throws are tested on malformed input; FormatMarked is then checked by parsing a
 * notation and writing it back, so those round trips depend on the parser being right.
 */
#include "tests/analysis/marked_text.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace analysis::testing {
namespace {

struct ParseRow {
  std::string name;
  std::u16string_view notation;
  MarkedText expected;
};

// Found by GoogleTest through argument-dependent lookup, so a failing row is printed by its name.
void PrintTo(const ParseRow& row, std::ostream* os) {
  *os << row.name;
}

class ParseMarkedTest : public ::testing::TestWithParam<ParseRow> {};

TEST_P(ParseMarkedTest, ReadsTextAndSelection) {
  EXPECT_EQ(ParseMarked(GetParam().notation), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Notation, ParseMarkedTest,
    ::testing::Values(ParseRow{"NoMarkerIsCaretAtStart", u"AA BB", {u"AA BB", 0, 0}},
                      ParseRow{"Caret", u"AA |BB", {u"AA BB", 3, 0}},
                      ParseRow{"CaretAtEnd", u"AA|", {u"AA", 2, 0}},
                      ParseRow{"Selection", u"AA [BB] CC", {u"AA BB CC", 3, 2}},
                      ParseRow{"EmptyBracketsAreACaret", u"AA []BB", {u"AA BB", 3, 0}},
                      ParseRow{"CrLfCountsTwo", u"AA⏎[BB]", {u"AA\r\nBB", 4, 2}},
                      ParseRow{"SelectionSplitsCrLf", u"AA␍[␊B]B", {u"AA\r\nBB", 3, 2}},
                      ParseRow{"Tab", u"AA⇥|BB", {u"AA\tBB", 3, 0}},
                      ParseRow{"Empty", u"", {u"", 0, 0}}),
    [](const auto& info) { return info.param.name; });

TEST(ParseMarked, RejectsMalformedNotation) {
  // In turn: a second caret, a caret after a closed selection, an unclosed bracket, an unopened
  // one and a nested one.
  for (const std::u16string_view bad : {u"A|A|", u"[A]|", u"[A", u"A]", u"[A[B]]"}) {
    EXPECT_THROW(ParseMarked(bad), std::invalid_argument);
  }
}

TEST(FormatMarked, WritesWhatParseReads) {
  // Each notation here has an explicit marker and no empty brackets, since "AA" would come back as
  // "|AA" and "[]" as "|".
  for (const std::u16string_view notation :
       {u"AA [BB] CC", u"AA |BB", u"|", u"[AA⏎BB]", u"AA␍[␊B]B", u"A[A␍]␊BB", u"AA⇥|BB"}) {
    const MarkedText marked = ParseMarked(notation);
    EXPECT_EQ(FormatMarked(marked.text, marked.selStart, marked.selLength), notation);
  }
}

TEST(FormatMarked, WritesACaretAtStartExplicitly) {
  EXPECT_EQ(FormatMarked(u"AA", 0, 0), u"|AA");
}

}  // namespace
}  // namespace analysis::testing
