/*
 * Parses each notation, compares text and selection, and formats the result back to the same
 * string. Inputs that don't survive the round trip, or that throw, have tests of their own.
 */
#include "tests/textview/engine/caret_notation.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace textview::engine::testing {
namespace {

struct NotationRow {
  std::u16string_view notation;
  std::u16string_view text;
  Selection selection;
};

class CaretNotationTest : public ::testing::TestWithParam<NotationRow> {};

TEST_P(CaretNotationTest, ParsesAndWritesBack) {
  const CaretText parsed = ParseCaret(GetParam().notation);
  EXPECT_EQ(parsed.text, GetParam().text);
  EXPECT_EQ(parsed.selection, GetParam().selection);
  EXPECT_EQ(FormatCaret(parsed.text, parsed.selection), GetParam().notation);
}

// In the fifth row the caret at 2 splits CR from LF, so they are written as two symbols; in the
// last row a tab keeps them apart.
INSTANTIATE_TEST_SUITE_P(Markers, CaretNotationTest,
                         ::testing::Values(NotationRow{u"AB|CD", u"ABCD", {2, 2}},
                                           NotationRow{u"A^BC|D", u"ABCD", {1, 3}},
                                           NotationRow{u"A|BC^D", u"ABCD", {3, 1}},
                                           NotationRow{u"A⏎|B", u"A\r\nB", {3, 3}},
                                           NotationRow{u"A␍|␊B", u"A\r\nB", {2, 2}},
                                           NotationRow{u"|␍⇥␊", u"\r\t\n", {0, 0}}));

// Not a table row, because FormatCaret would write "|AB" back.
TEST(CaretNotation, NoMarkerIsTheCaretAtTheStart) {
  EXPECT_EQ(ParseCaret(u"AB").selection, (Selection{0, 0}));
}

TEST(CaretNotation, RejectsRepeatedOrLoneMarkers) {
  EXPECT_THROW(ParseCaret(u"A|B|"), std::invalid_argument);
  // The second anchor throws here, before the caret is reached.
  EXPECT_THROW(ParseCaret(u"A^B^|"), std::invalid_argument);
  EXPECT_THROW(ParseCaret(u"A^B"), std::invalid_argument);
}

}  // namespace
}  // namespace textview::engine::testing
