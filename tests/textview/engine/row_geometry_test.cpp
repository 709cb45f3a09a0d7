/*
 * Checks the mapping between text positions and pixel offsets in both directions on wrapped and
 * unwrapped rows. A fixture breaks each text into rows at the given width with a fake font, and
 * one table feeds positions to get an x while the other feeds an x to get a position.
 */
#include "textview/engine/row_geometry.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/textview/engine/support/fake_advances.h"

namespace textview::engine::testing {
namespace {

// x in pixels before a position, and the position nearest to an x, on the
// fake font (digits 7 px, spaces 5, tab stops every 32 px).
struct GeometryRow {
  // Used as the test name, so it must be unique within its table.
  std::string name;
  std::u16string text;
  int widthPixels;
  int row;
  // Input for XOfTest and expected result for PositionAtTest; xPixels has the opposite roles.
  int position;
  int xPixels;
};

void PrintTo(const GeometryRow& row, std::ostream* os) {
  *os << row.name;
}

class GeometryFixture {
 public:
  GeometryFixture(const GeometryRow& row) : text_(row.text), advances_(FakeAdvanceTable()) {
    // Rows must be built before a geometry is asked for, as it works on them.
    rows_.Rebuild(text_, advances_, Pixels(row.widthPixels));
  }
  AdvanceGeometry Geometry() { return AdvanceGeometry(text_, rows_, advances_); }

 private:
  std::u16string text_;
  AdvanceTable advances_;
  RowIndex rows_;
};

class XOfTest : public ::testing::TestWithParam<GeometryRow> {};

TEST_P(XOfTest, AddsTheAdvancesFromTheRowStart) {
  GeometryFixture fixture(GetParam());
  EXPECT_EQ(fixture.Geometry().XOf(GetParam().row, GetParam().position),
            Pixels(GetParam().xPixels));
}

// "12" ends at 14, the tab jumps to the stop at 32, and "3" and a space lead to 44. Spaces at a
// wrap hang past the width, 14 + 4 * 5 = 34 on a 20 pixel row, while a line break adds nothing.
INSTANTIATE_TEST_SUITE_P(
    Rows, XOfTest,
    ::testing::Values(GeometryRow{"RowStart", u"12\t3 456", 1000, 0, 0, 0},
                      GeometryRow{"Digits", u"12\t3 456", 1000, 0, 2, 14},
                      GeometryRow{"AfterTab", u"12\t3 456", 1000, 0, 3, 32},
                      GeometryRow{"AfterSpace", u"12\t3 456", 1000, 0, 5, 44},
                      GeometryRow{"TextEnd", u"12\t3 456", 1000, 0, 8, 65},
                      GeometryRow{"SecondRowFromItsStart", u"12 34 56", 20, 1, 5, 14},
                      GeometryRow{"HangingSpaces", u"12    34", 20, 0, 6, 34},
                      GeometryRow{"LineBreakStopsAtContent", u"12\r\n34", 1000, 0, 4, 14},
                      GeometryRow{"PairIsOne", u"1\U0001F6002", 1000, 0, 3, 23}),
    [](const auto& info) { return info.param.name; });

class PositionAtTest : public ::testing::TestWithParam<GeometryRow> {};

TEST_P(PositionAtTest, TakesTheNearestPosition) {
  GeometryFixture fixture(GetParam());
  EXPECT_EQ(fixture.Geometry().PositionAt(GetParam().row, Pixels(GetParam().xPixels)),
            GetParam().position);
}

// The midpoint decides, and a tie goes right: the tab spans 14 to 32, so 22 stays before it and 23
// lands after it.
INSTANTIATE_TEST_SUITE_P(
    Rows, PositionAtTest,
    ::testing::Values(GeometryRow{"LeftHalfOfACharacter", u"12\t3 456", 1000, 0, 0, 3},
                      GeometryRow{"RightHalfOfACharacter", u"12\t3 456", 1000, 0, 1, 4},
                      GeometryRow{"LeftHalfOfATab", u"12\t3 456", 1000, 0, 2, 22},
                      GeometryRow{"RightHalfOfATab", u"12\t3 456", 1000, 0, 3, 23},
                      GeometryRow{"PastTheEnd", u"12\t3 456", 1000, 0, 8, 500},
                      GeometryRow{"PastAWrappedRowIsItsEnd", u"12 34 56", 20, 0, 3, 500},
                      GeometryRow{"PastALineIsBeforeItsBreak", u"12\r\n34", 1000, 0, 2, 500},
                      GeometryRow{"LaterRow", u"12 34 56", 20, 2, 7, 4},
                      GeometryRow{"EmptyLastRow", u"12\r\n", 1000, 1, 4, 50},
                      GeometryRow{"PairIsOne", u"1\U0001F6002", 1000, 0, 3, 16}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace textview::engine::testing
