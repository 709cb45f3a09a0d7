// Where the companion windows open beside the main window: geometry only, on
// rectangles, so that every case holds whatever screen the test runs on.

#include <vector>

#include <QTest>

#include "app/companion_placement.h"

Q_DECLARE_METATYPE(std::vector<QRect>)

class CompanionPlacementTest : public QObject {
  Q_OBJECT

 private slots:
  void position_data();
  void position();
};

void CompanionPlacementTest::position_data() {
  QTest::addColumn<QRect>("mainFrame");
  QTest::addColumn<QSize>("size");
  QTest::addColumn<QRect>("screen");
  QTest::addColumn<std::vector<QRect>>("open");
  QTest::addColumn<QPoint>("expected");

  const QRect screen(0, 0, 1920, 1080);
  const QRect main(100, 50, 851, 660);
  const QSize size(500, 400);
  QTest::newRow("right of the window")
      << main << size << screen << std::vector<QRect>{} << QPoint(959, 50);
  QTest::newRow("left when the right has no room")
      << QRect(1300, 50, 600, 600) << size << screen << std::vector<QRect>{} << QPoint(792, 50);
  // Below the large window it hides 320 rows of it; against the right edge, 400.
  QTest::newRow("hiding the least of a window that leaves no room")
      << QRect(0, 0, 1900, 1000) << size << screen << std::vector<QRect>{} << QPoint(0, 680);
  QTest::newRow("below a companion already there")
      << main << size << screen << std::vector<QRect>{QRect(959, 50, 520, 300)} << QPoint(959, 358);
  QTest::newRow("below two, the second met after moving below the first")
      << main << QSize(500, 200) << screen
      << std::vector<QRect>{QRect(959, 300, 500, 200), QRect(959, 50, 500, 200)}
      << QPoint(959, 508);
  QTest::newRow("a companion elsewhere does not move it")
      << main << size << screen << std::vector<QRect>{QRect(0, 800, 300, 200)} << QPoint(959, 50);
  // Five companions of 500 by 300 on a 1920 by 1080 screen, the main window
  // in the middle: three stand right of it, then the left column fills.
  const QRect middle(535, 50, 851, 660);
  const QSize small(500, 300);
  QTest::newRow("left column when the right one is full")
      << middle << small << screen
      << std::vector<QRect>{QRect(1394, 50, 500, 300), QRect(1394, 358, 500, 300),
                            QRect(1394, 666, 500, 300)}
      << QPoint(27, 50);
  const std::vector<QRect> rightColumn{QRect(708, 0, 500, 300), QRect(708, 308, 500, 300),
                                       QRect(708, 616, 500, 300)};
  QTest::newRow("below the window when both of its sides are full")
      << QRect(0, 0, 700, 600) << small << screen << rightColumn << QPoint(0, 608);
  QTest::newRow("beside a companion when the window has no free side")
      << QRect(0, 0, 700, 900) << small << screen << rightColumn << QPoint(1216, 0);
  // Against the screen's right edge it hides 39 columns of the companion and
  // nothing of the window; below the window it would hide 30 of its rows.
  QTest::newRow("hiding the least on a screen too small for both, the window last")
      << main << size << screen << std::vector<QRect>{QRect(959, 50, 500, 900)} << QPoint(1420, 50);
}

void CompanionPlacementTest::position() {
  QFETCH(QRect, mainFrame);
  QFETCH(QSize, size);
  QFETCH(QRect, screen);
  QFETCH(std::vector<QRect>, open);
  QFETCH(QPoint, expected);
  QCOMPARE(app::CompanionPosition(mainFrame, size, screen, open), expected);
}

QTEST_APPLESS_MAIN(CompanionPlacementTest)
#include "companion_placement_test.moc"
