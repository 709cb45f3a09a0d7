/*
 * Checks the arithmetic between two ways of counting positions in a text, where a line break takes
 * one place as shown and two (CR and LF) as read. The data functions feed rows to the tests of the
 * same name, and a last test joins both directions over a whole text. The maps are built from line
 * lengths alone, so no text or widget is involved.
 */
#include <vector>

#include <QTest>

#include "app/line_break_map.h"

using app::LineBreakMap;
using Between = LineBreakMap::Between;

// The "lines" column and its QFETCH carry the vector by its meta type.
Q_DECLARE_METATYPE(std::vector<int>)

class LineBreakMapTest : public QObject {
  Q_OBJECT

 private slots:
  void toLogic_data();
  void toLogic();
  void toShown_data();
  void toShown();
  void roundTripsEveryShownPosition();
};

// Lines "AA", "", "BBB": shown as A A ⏎ ⏎ B B B (7), read as A A CR LF CR LF B B B (9).
static std::vector<int> ThreeLines() {
  return {2, 0, 3};
}

void LineBreakMapTest::toLogic_data() {
  QTest::addColumn<std::vector<int>>("lines");
  QTest::addColumn<int>("shown");
  QTest::addColumn<int>("logic");

  QTest::newRow("one line keeps positions") << std::vector<int>{5} << 3 << 3;
  QTest::newRow("empty text") << std::vector<int>{} << 0 << 0;
  QTest::newRow("end of first line is before CR") << ThreeLines() << 2 << 2;
  // One break lies before shown 3, so it reads as 3 + 1 = 4; shown 4 has two before it and reads
  // as 6.
  QTest::newRow("empty line after one break") << ThreeLines() << 3 << 4;
  QTest::newRow("third line after two breaks") << ThreeLines() << 4 << 6;
  QTest::newRow("end of text") << ThreeLines() << 7 << 9;
  QTest::newRow("beyond the end clamps") << ThreeLines() << 50 << 9;
  QTest::newRow("negative clamps") << ThreeLines() << -4 << 0;
}

void LineBreakMapTest::toLogic() {
  QFETCH(std::vector<int>, lines);
  QFETCH(int, shown);
  QFETCH(int, logic);
  QCOMPARE(LineBreakMap(lines).ToLogic(shown), logic);
}

void LineBreakMapTest::toShown_data() {
  QTest::addColumn<int>("logic");
  QTest::addColumn<int>("atLineEnd");
  QTest::addColumn<int>("atNextLineStart");

  QTest::newRow("inside the first line") << 1 << 1 << 1;
  QTest::newRow("before the first CR") << 2 << 2 << 2;
  // Logic 3 lies inside a break and has no shown position of its own: it goes back to 2 or on to
  // 3, as the caller asks.
  QTest::newRow("between the first CR and LF") << 3 << 2 << 3;
  QTest::newRow("after the first LF, on the empty line") << 4 << 3 << 3;
  QTest::newRow("between the second CR and LF") << 5 << 3 << 4;
  QTest::newRow("start of the third line") << 6 << 4 << 4;
  QTest::newRow("end of text") << 9 << 7 << 7;
  QTest::newRow("beyond the end clamps") << 12 << 7 << 7;
}

void LineBreakMapTest::toShown() {
  QFETCH(int, logic);
  QFETCH(int, atLineEnd);
  QFETCH(int, atNextLineStart);
  const LineBreakMap map(ThreeLines());
  QCOMPARE(map.ToShown(logic, Between::kLineEnd), atLineEnd);
  QCOMPARE(map.ToShown(logic, Between::kNextLineStart), atNextLineStart);
}

void LineBreakMapTest::roundTripsEveryShownPosition() {
  const LineBreakMap map({3, 0, 0, 1, 4});
  // Eight characters and four breaks: 8 + 4 = 12 shown, 8 + 2 * 4 = 16 read.
  QCOMPARE(map.ShownLength(), 12);
  QCOMPARE(map.LogicLength(), 16);
  for (int shown = 0; shown <= map.ShownLength(); ++shown) {
    QCOMPARE(map.ToShown(map.ToLogic(shown), Between::kLineEnd), shown);
  }
}

QTEST_APPLESS_MAIN(LineBreakMapTest)
#include "line_break_map_test.moc"
