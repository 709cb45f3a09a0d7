/*
 * Drives the main window through a WindowDriver and checks its companion, a table with a row for
 * each reading of the analysed bytes and a column for each byte order. Most tests set data and
 * options, click a byte so that the window analyses it, open the companion with Ctrl+I, then
 * compare its cells with the main window's result in txt10. Influence runs both ways: an analysis
 * refills the table and marks a cell, and choosing a cell sets the main window's options. The
 * remaining tests cover placement, reopening, menus, copying, keyboard travel and accessible
 * names.
 */
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>
#include <QRadioButton>
#include <QScreen>
#include <QSet>
#include <QTableWidget>
#include <QTest>

#include "analysis/all_readings.h"
#include "app/readings/readings_window.h"
#include "tests/app/window_driver.h"

using analysis::ReadingRow;
using app::ReadingsWindow;
using app::testing::WindowDriver;

namespace {

// The values are the button indices given to the driver for the type choice, so their order must
// match the window's radio buttons.
enum Type { kBit, kByte, kWord, kDword, kFloat, kString };

// A place in the table; order is the column. The data rows use 0 for ABCD, 1 for BADC, 2 for DCBA
// and 3 for CDAB.
struct Cell {
  int row;
  int order;

  friend bool operator==(const Cell&, const Cell&) = default;
};

Cell At(ReadingRow row, int order) {
  return {static_cast<int>(row), order};
}

// Stands for "no cell is marked" in the data rows; -1 cannot be a row or column of the table.
const Cell kNoCell{-1, -1};

// QCOMPARE finds this overload through the argument's type and prints both cells when they differ.
// The returned buffer is freed by QTest.
char* toString(const Cell& cell) {
  return QTest::toString(QStringLiteral("(%1, %2)").arg(cell.row).arg(cell.order));
}

// Null until the companion has been opened for the first time, because it is looked up among the
// main window's children.
ReadingsWindow* Readings(const WindowDriver& driver) {
  return driver.Window().findChild<ReadingsWindow*>();
}

// Ctrl+I where the user types: in the data text.
ReadingsWindow* OpenWithShortcut(const WindowDriver& driver) {
  // The shortcut is tried with the focus in the data text, which has key handling of its own.
  driver.Data()->setFocus();
  QTest::keyClick(driver.Data(), Qt::Key_I, Qt::ControlModifier);
  ReadingsWindow* readings = Readings(driver);
  // A companion that exists but does not appear in time also gives null, so callers need one check
  // for both failures.
  if (readings != nullptr && !QTest::qWaitForWindowExposed(readings)) {
    return nullptr;
  }
  return readings;
}

// Finds the table by its object name and gives null if there is none; the tests dereference the
// result directly.
QTableWidget* Table(const ReadingsWindow& readings) {
  return readings.findChild<QTableWidget*>(QStringLiteral("gridReadings"));
}

// Cells drawn bold on a tinted background and described as the window's own.
QList<Cell> MarkedCells(const QTableWidget& table) {
  QList<Cell> marked;
  for (int row = 0; row < table.rowCount(); ++row) {
    for (int order = 0; order < table.columnCount(); ++order) {
      // Each cell must hold an item, even one without a value, since the item is used unchecked.
      const QTableWidgetItem* item = table.item(row, order);
      const bool bold = item->font().bold();
      const bool tinted = item->background().style() != Qt::NoBrush;
      const bool described = item->data(Qt::AccessibleDescriptionRole)
                                 .toString()
                                 .endsWith(QStringLiteral("窗口当前读数"));
      // One of the three marks is enough to list a cell, so a leftover tint or description on
      // another cell makes the comparison fail. The warning tells which cell had only some of
      // them.
      if (bold || tinted || described) {
        if (!(bold && tinted && described)) {
          qWarning("cell (%d, %d) is marked only in part", row, order);
        }
        marked << Cell{row, order};
      }
    }
  }
  return marked;
}

// visualItemRect is in viewport coordinates, so the click goes to the viewport and not to the
// table itself.
void ClickCell(QTableWidget& table, Cell cell) {
  const QRect rect = table.visualItemRect(table.item(cell.row, cell.order));
  QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, rect.center());
}

void RightClickCell(QTableWidget& table, Cell cell) {
  const QRect rect = table.visualItemRect(table.item(cell.row, cell.order));
  QTest::mouseClick(table.viewport(), Qt::RightButton, {}, rect.center());
}

// The text must match exactly, including the single ellipsis character in the menu entry; null if
// no action has it.
QAction* ActionNamed(const QMenu& menu, const QString& text) {
  for (QAction* action : menu.actions()) {
    if (action->text() == text) {
      return action;
    }
  }
  return nullptr;
}

// Null when no popup is open or when the open popup is not a menu.
QMenu* OpenMenu() {
  return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

using Options = app::testing::ShownOptions;

// The one header cell's name. Qt hands out new header cells without keeping
// them: its cache takes them, so that they are released at exit.
QString HeaderName(const QList<QAccessibleInterface*>& cells) {
  for (QAccessibleInterface* cell : cells) {
    QAccessible::registerAccessibleInterface(cell);
  }
  // Any number of cells other than one gives an empty name, which fails the caller's comparison
  // instead of reading from an empty list.
  return cells.size() == 1 ? cells.front()->text(QAccessible::Name) : QString();
}

// Each byte takes three positions, two digits and a space, so byte 3 (12) starts at 9 and byte 5
// (F6) at 15. The constants below depend on this spacing.
const QString kData = QStringLiteral("AA BB CC 12 34 F6 78");
constexpr int kAt12 = 9;
constexpr int kAtF6 = 15;

}  // namespace

class ReadingsWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void ownCellShowsTxt10_data();
  void ownCellShowsTxt10();
  void noCellWhereTxt10ReadsMoreThanTheCell();
  void choosingACellSetsTheOptions_data();
  void choosingACellSetsTheOptions();
  void opensWithCtrlI();
  void placedBesideTheWindow_data();
  void placedBesideTheWindow();
  void dataMenuOpensItAgainAsItWas();
  void opensOnWhatWasAnalysedAfterFormatting();
  void menuKeyOffersItToo();
  void ctrlCAndTheMenuCopyTheCell();
  void keyboardReachesEveryCell();
  void screenReadersReadRowAndColumnNames();
};

void ReadingsWindowTest::ownCellShowsTxt10_data() {
  QTest::addColumn<int>("type");
  QTest::addColumn<int>("order");
  QTest::addColumn<bool>("isSigned");
  QTest::addColumn<int>("at");
  QTest::addColumn<Cell>("marked");
  QTest::addColumn<QString>("txt10");

  // int{...} turns the enumerator into an int, because QTest checks each value's type against its
  // column. 12 34 read as ABCD is 0x1234, 4660.
  QTest::newRow("12 34 under WORD")
      << int{kWord} << 0 << false << kAt12 << At(ReadingRow::kWordUnsigned, 0) << "4660";
  // DCBA turns 12 34 into 34 12, and 0x3412 is 13330. The top bit is clear, so the signed row
  // holds a positive number.
  QTest::newRow("WORD, signed, DCBA")
      << int{kWord} << 2 << true << kAt12 << At(ReadingRow::kWordSigned, 2) << "13330";
  // The window reads DWORD as signed whatever the box says: F678 1234.
  QTest::newRow("DWORD, box clear, CDAB")
      << int{kDword} << 3 << false << kAt12 << At(ReadingRow::kDwordSigned, 3) << "-159903180";
  // BADC swaps the bytes within each pair: 12 34 F6 78 becomes 34 12 78 F6, read as a
  // single-precision float.
  QTest::newRow("FLOAT, BADC") << int{kFloat} << 1 << false << kAt12 << At(ReadingRow::kFloat, 1)
                               << "1.36413149220971E-7";
  // One byte reads the same in every order: its one cell.
  QTest::newRow("BYTE, signed, CDAB")
      << int{kByte} << 3 << true << kAtF6 << At(ReadingRow::kByteSigned, 0) << "-10";
  // 0x12 is 10010 in binary, without leading zeros. The table has no row for bits, so nothing may
  // be marked.
  QTest::newRow("BIT has no cell") << int{kBit} << 0 << false << kAt12 << kNoCell << "10010";
}

void ReadingsWindowTest::ownCellShowsTxt10() {
  QFETCH(int, type);
  QFETCH(int, order);
  QFETCH(bool, isSigned);
  QFETCH(int, at);
  QFETCH(Cell, marked);
  QFETCH(QString, txt10);

  const WindowDriver driver;
  driver.SetData(kData);
  ReadingsWindow* readings = OpenWithShortcut(driver);
  QVERIFY(readings != nullptr);
  QTableWidget& table = *Table(*readings);
  // The companion is already open, so these changes must reach it live. The options come before
  // the click, because the type decides how many bytes the click analyses.
  driver.SetOptions({type, order, isSigned});
  driver.ClickAt(at);

  QCOMPARE(driver.Text("txt10"), txt10);
  if (marked == kNoCell) {
    QCOMPARE(MarkedCells(table), QList<Cell>{});
    return;
  }
  QCOMPARE(MarkedCells(table), QList<Cell>{marked});
  // The mark alone is not enough: the marked cell must hold the very text that the main window
  // shows.
  QCOMPARE(table.item(marked.row, marked.order)->text(), txt10);
}

// The window reads every selected digit; the WORD cell reads two bytes.
void ReadingsWindowTest::noCellWhereTxt10ReadsMoreThanTheCell() {
  const WindowDriver driver;
  driver.SetData(kData);
  ReadingsWindow* readings = OpenWithShortcut(driver);
  QVERIFY(readings != nullptr);
  QTableWidget& table = *Table(*readings);
  // Positions 9 to 17 cover the eight characters "12 34 F6", three bytes.
  driver.SelectWithKeyboard(kAt12, kAt12 + 8);
  // A type change analyses the selection made with the keyboard: 12 34 F6.
  driver.Choose("radioType", kDword);
  // Going through DWORD makes this a real change of type even if WORD was chosen before.
  driver.Choose("radioType", kWord);
  // All three bytes are read, 0x1234F6, while the WORD cell reads only 0x1234. Marking that cell
  // would claim a value the window does not show.
  QCOMPARE(driver.Text("txt10"), QStringLiteral("1193206"));
  QCOMPARE(table.item(static_cast<int>(ReadingRow::kWordUnsigned), 0)->text(),
           QStringLiteral("4660"));
  // No other cell may take the mark in its place.
  QCOMPARE(MarkedCells(table), QList<Cell>{});
}

void ReadingsWindowTest::choosingACellSetsTheOptions_data() {
  QTest::addColumn<QString>("data");
  QTest::addColumn<Options>("before");
  QTest::addColumn<Cell>("chosen");
  QTest::addColumn<int>("key");  // 0: a click
  QTest::addColumn<Options>("after");
  QTest::addColumn<QString>("txt10");  // what the window then shows

  // DCBA turns 01 02 03 04 into 0x04030201, 67305985. The unsigned row also has to clear the
  // signed box.
  QTest::newRow("DWORD's DCBA cell by a click")
      << "01 02 03 04" << Options{kDword, 0, true} << At(ReadingRow::kDwordUnsigned, 2) << 0
      << Options{kDword, 2, false} << "67305985";
  // BADC turns 80 3F 00 00 into 3F 80 00 00, the float 1. A float has no signed or unsigned row,
  // so the signed box stays as it was.
  QTest::newRow("FLOAT's BADC cell by Enter")
      << "80 3F 00 00" << Options{kDword, 0, true} << At(ReadingRow::kFloat, 1)
      << int{Qt::Key_Return} << Options{kFloat, 1, true} << "1";
  // DCBA makes FF FE into 0xFEFF, which is 65279 unsigned and 65279 - 65536 = -257 signed.
  QTest::newRow("signed WORD's DCBA cell")
      << "FF FE" << Options{kWord, 0, false} << At(ReadingRow::kWordSigned, 2) << 0
      << Options{kWord, 2, true} << "-257";
  // A byte reads the same in every order: the window keeps its order.
  QTest::newRow("signed BYTE by the keypad's Enter keeps the order")
      << "FF 01" << Options{kByte, 2, false} << At(ReadingRow::kByteSigned, 0) << int{Qt::Key_Enter}
      << Options{kByte, 2, true} << "-1";
  // The window has no 64-bit reading: nothing changes.
  QTest::newRow("QWORD cell chooses nothing")
      << "01 02 03 04 05 06 07 08" << Options{kDword, 1, false} << At(ReadingRow::kQwordUnsigned, 2)
      << 0 << Options{kDword, 1, false} << "33620995";
}

void ReadingsWindowTest::choosingACellSetsTheOptions() {
  QFETCH(QString, data);
  QFETCH(Options, before);
  QFETCH(Cell, chosen);
  QFETCH(int, key);
  QFETCH(Options, after);
  QFETCH(QString, txt10);

  const WindowDriver driver;
  driver.SetData(data);
  driver.SetOptions(before);
  // Analyses the first value under the old options, so the companion has bytes to show before a
  // cell is chosen.
  driver.ClickAt(0);
  ReadingsWindow* readings = OpenWithShortcut(driver);
  QVERIFY(readings != nullptr);
  QTableWidget& table = *Table(*readings);
  // Taken before the choice, since the choice starts a new analysis that may refill the table.
  const QString cellText = table.item(chosen.row, chosen.order)->text();

  if (key != 0) {
    table.setFocus();
    // Enter acts on the current cell, so the cell is made current first; a click needs no such
    // step.
    table.setCurrentCell(chosen.row, chosen.order);
    // Enter of the keypad comes with its modifier.
    QTest::keyClick(&table, static_cast<Qt::Key>(key),
                    key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
  } else {
    ClickCell(table, chosen);
  }
  QCOMPARE(driver.Options(), after);
  QCOMPARE(driver.Text("txt10"), txt10);
  // The QWORD row is left out here: its cell reads eight bytes and txt10 still shows the four of
  // the DWORD.
  if (after != before) {
    // The window analysed one value of the chosen type: it shows the cell's
    // value, and the cell it marks holds the same text.
    QCOMPARE(txt10, cellText);
    const QList<Cell> marked = MarkedCells(table);
    QCOMPARE(marked.size(), 1);
    QCOMPARE(table.item(marked[0].row, marked[0].order)->text(), txt10);
  }
}

void ReadingsWindowTest::opensWithCtrlI() {
  const WindowDriver driver;
  const QRect mainGeometry = driver.Window().geometry();
  // The companion is made on first use, not together with the main window.
  QCOMPARE(Readings(driver), nullptr);
  ReadingsWindow* readings = OpenWithShortcut(driver);
  QVERIFY(readings != nullptr);
  QVERIFY(readings->isVisible());
  // It is a child object of the main window but must still be a top-level window of its own.
  QVERIFY(readings->isWindow());
  QCOMPARE(readings->windowTitle(), QStringLiteral("全部读数"));
  QCOMPARE(readings->windowModality(), Qt::NonModal);
  // The main window keeps its place and size.
  QCOMPARE(driver.Window().geometry(), mainGeometry);

  // Escape closes it; a second Ctrl+I shows the same window again.
  QTest::keyClick(Table(*readings), Qt::Key_Escape);
  // Closing only hides it; the same pointer is used again below.
  QVERIFY(!readings->isVisible());
  // A window manager gives the focus back to the main window.
  driver.Window().activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&driver.Window()));
  QTest::keyClick(driver.Data(), Qt::Key_I, Qt::ControlModifier);
  QVERIFY(readings->isVisible());
  QCOMPARE(driver.Window().findChildren<ReadingsWindow*>().size(), 1);
}

void ReadingsWindowTest::placedBesideTheWindow_data() {
  QTest::addColumn<QRect>("window");
  QTest::addColumn<QPoint>("expected");

  // The expected places are worked out from the real screen, so the rows do not depend on its
  // size.
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  // The companion is made 300 by 200 here, and stands 8 pixels away.
  QTest::newRow("room on the right")
      << QRect(screen.topLeft(), QSize(200, 150)) << screen.topLeft() + QPoint(208, 0);
  // QRect's right edge is left + width - 1, so an offset of -199 puts a window 200 wide flush with
  // the screen's right edge. The companion then goes to the left: 8 pixels of gap and its own
  // width of 300.
  QTest::newRow("no room on the right")
      << QRect(screen.topRight() + QPoint(-199, 40), QSize(200, 150))
      << screen.topRight() + QPoint(-199 - 8 - 300, 40);
  // 100 pixels remain on each side, less than the 308 needed. Below the window, the top is at 150
  // + 8 = 158.
  QTest::newRow("no room on either side: below it")
      << QRect(screen.topLeft() + QPoint(100, 0), QSize(screen.width() - 200, 150))
      << screen.topLeft() + QPoint(100, 158);
  // The owner's 100 rows end at the screen's bottom, and a companion 200 high level with its top
  // would reach 100 pixels too far. It is moved up so that its last row is the screen's last:
  // bottom - 199.
  QTest::newRow("kept on the screen below")
      << QRect(screen.bottomLeft() + QPoint(0, -99), QSize(200, 100))
      << screen.bottomLeft() + QPoint(208, -199);
}

void ReadingsWindowTest::placedBesideTheWindow() {
  QFETCH(QRect, window);
  QFETCH(QPoint, expected);
  QWidget owner;
  owner.setGeometry(window);
  // Declared after owner, so it is destroyed first and removes itself from its parent, which would
  // otherwise delete an object on the stack.
  ReadingsWindow readings(&owner);
  readings.resize(300, 200);
  readings.PlaceBeside(owner);
  QCOMPARE(readings.frameGeometry().topLeft(), expected);
}

void ReadingsWindowTest::dataMenuOpensItAgainAsItWas() {
  const WindowDriver driver;
  driver.SetData(kData);
  driver.ClickAt(kAt12);
  ReadingsWindow* readings = OpenWithShortcut(driver);
  QVERIFY(readings != nullptr);
  QTableWidget& table = *Table(*readings);
  const Cell word = At(ReadingRow::kWordUnsigned, 0);
  QCOMPARE(table.item(word.row, word.order)->text(), QStringLiteral("4660"));
  // Column 3 differs from the marked cell's column 0, so finding it again after reopening shows
  // that the current cell was kept.
  table.setCurrentCell(word.row, 3);
  const QPoint place = readings->pos();
  readings->close();
  QVERIFY(!readings->isVisible());

  // While it is closed the window goes on; a search then moves the selection
  // without analysing it.
  driver.ClickAt(kAtF6);
  // F6 78 is 0xF678, 63096: the main window keeps analysing while the companion is closed.
  QCOMPARE(driver.Text("txt10"), QStringLiteral("63096"));
  // The search finds AA BB at the start, so the selected bytes and the last analysed bytes now
  // differ.
  driver.SetText("txt16Tools", "AABB");
  driver.Click("btSearch");

  driver.RightClickAt(2);
  QMenu* menu = OpenMenu();
  QVERIFY(menu != nullptr);
  QAction* open = ActionNamed(*menu, QStringLiteral("全部读数…"));
  QVERIFY(open != nullptr);
  QCOMPARE(open->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_I));
  // Closed before the trigger, so that no popup holds the input when the companion opens.
  menu->close();
  open->trigger();

  QCOMPARE(Readings(driver), readings);
  QVERIFY(QTest::qWaitForWindowExposed(readings));
  // Reopening must not place it beside the main window again, since the user may have moved it.
  QCOMPARE(readings->pos(), place);
  QCOMPARE(table.currentColumn(), 3);
  // It shows the last analysed selection, F6 78.
  QCOMPARE(table.item(word.row, word.order)->text(), QStringLiteral("63096"));
  QCOMPARE(MarkedCells(table), QList<Cell>{word});
}

// Formatting moves the analysed bytes; the window, opened afterwards, still
// reads those bytes, not what now stands where they stood.
void ReadingsWindowTest::opensOnWhatWasAnalysedAfterFormatting() {
  const WindowDriver driver;
  driver.SetData("AABB 1234");
  // Position 5 is the 1 of 1234, so the two bytes 12 34 are analysed.
  driver.ClickAt(5);
  QCOMPARE(driver.Text("txt10"), QStringLiteral("4660"));
  // Formatting puts a space into AABB and into 1234. The old range 5 to 9 now holds " 12 ", so
  // reading the old positions would lose the 34.
  driver.Click("btFormat");
  QCOMPARE(driver.DataText(), QStringLiteral("AA BB 12 34"));
  ReadingsWindow* readings = OpenWithShortcut(driver);
  QVERIFY(readings != nullptr);
  const Cell word = At(ReadingRow::kWordUnsigned, 0);
  QCOMPARE(Table(*readings)->item(word.row, word.order)->text(), QStringLiteral("4660"));
}

void ReadingsWindowTest::menuKeyOffersItToo() {
  const WindowDriver driver;
  textview::MemoView* data = driver.Data();
  data->setFocus();
  const QPoint caret = data->CaretRect(0).center();
  // A keyboard request carries the caret's position, not the mouse's, and needs it both in the
  // viewport and on the screen.
  QContextMenuEvent request(QContextMenuEvent::Keyboard, caret,
                            data->viewport()->mapToGlobal(caret));
  // sendEvent returns only after the handler is done, so the menu must be shown without waiting
  // for it to close.
  QApplication::sendEvent(data, &request);
  QMenu* menu = OpenMenu();
  QVERIFY(menu != nullptr);
  QAction* open = ActionNamed(*menu, QStringLiteral("全部读数…"));
  QVERIFY(open != nullptr);
  menu->close();
}

void ReadingsWindowTest::ctrlCAndTheMenuCopyTheCell() {
  const WindowDriver driver;
  driver.SetData(kData);
  // Chosen before the click so that four bytes are analysed, enough for the DWORD and FLOAT rows
  // but not for QWORD.
  driver.Choose("radioType", kDword);
  driver.ClickAt(kAt12);
  ReadingsWindow* readings = OpenWithShortcut(driver);
  QVERIFY(readings != nullptr);
  QTableWidget& table = *Table(*readings);
  QClipboard& clipboard = *QGuiApplication::clipboard();

  const Cell dcba = At(ReadingRow::kDwordUnsigned, 2);
  table.setFocus();
  table.setCurrentCell(dcba.row, dcba.order);
  // A known text, so that a key press that copies nothing cannot pass on an old clipboard.
  clipboard.setText(QStringLiteral("before"));
  QTest::keyClick(&table, Qt::Key_C, Qt::ControlModifier);
  QCOMPARE(clipboard.text(), QStringLiteral("2029401106"));  // 78F63412

  const Cell floatCell = At(ReadingRow::kFloat, 0);
  RightClickCell(table, floatCell);
  QMenu* menu = OpenMenu();
  QVERIFY(menu != nullptr);
  // A right-click only opens the menu: it chooses nothing.
  QCOMPARE(driver.Options().type, int{kDword});
  QAction* copy = ActionNamed(*menu, QStringLiteral("复制"));
  QVERIFY(copy != nullptr);
  QVERIFY(copy->isEnabled());
  menu->close();
  // The action must still know its cell after the menu has closed.
  copy->trigger();
  QCOMPARE(clipboard.text(), table.item(floatCell.row, floatCell.order)->text());

  // A cell without a value copies nothing: the selection holds four bytes.
  const Cell qword = At(ReadingRow::kQwordUnsigned, 0);
  QCOMPARE(table.item(qword.row, qword.order)->text(), QString());
  RightClickCell(table, qword);
  menu = OpenMenu();
  QVERIFY(menu != nullptr);
  // The entry stays in the menu but is disabled when the cell is empty.
  QVERIFY(!ActionNamed(*menu, QStringLiteral("复制"))->isEnabled());
  menu->close();
  table.setFocus();
  QTest::keyClick(&table, Qt::Key_C, Qt::ControlModifier);
  // The clipboard still holds the float's text: an empty cell must not overwrite it with an empty
  // string.
  QCOMPARE(clipboard.text(), table.item(floatCell.row, floatCell.order)->text());
}

void ReadingsWindowTest::keyboardReachesEveryCell() {
  const WindowDriver driver;
  ReadingsWindow* readings = OpenWithShortcut(driver);
  QVERIFY(readings != nullptr);
  QTableWidget& table = *Table(*readings);
  table.setFocus();
  table.setCurrentCell(0, 0);
  // A set, because a key press that cannot move further reports the same cell again.
  QSet<QPair<int, int>> reached;
  // Along each row with the arrow keys, then back to its start and down.
  for (int row = 0; row < table.rowCount(); ++row) {
    reached.insert({table.currentRow(), table.currentColumn()});
    // Steps that run past a row's last cell do no harm; Home then gives the next row the same
    // starting column.
    for (int step = 1; step < table.columnCount(); ++step) {
      QTest::keyClick(&table, Qt::Key_Right);
      reached.insert({table.currentRow(), table.currentColumn()});
    }
    QTest::keyClick(&table, Qt::Key_Home);
    QTest::keyClick(&table, Qt::Key_Down);
  }
  for (int row = 0; row < table.rowCount(); ++row) {
    // A row that reads the same in every order needs only its first column reached; the others
    // need all four orders.
    const int columns = analysis::ReadsOnce(static_cast<ReadingRow>(row)) ? 1 : 4;
    for (int order = 0; order < columns; ++order) {
      QVERIFY2(reached.contains({row, order}),
               qPrintable(QStringLiteral("(%1, %2) not reached").arg(row).arg(order)));
    }
  }
}

void ReadingsWindowTest::screenReadersReadRowAndColumnNames() {
  const WindowDriver driver;
  driver.SetData(kData);
  driver.ClickAt(kAt12);
  ReadingsWindow* readings = OpenWithShortcut(driver);
  QVERIFY(readings != nullptr);
  QTableWidget& table = *Table(*readings);
  // Asks for the names through the accessibility interface, as a screen reader does, not through
  // the table's items.
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&table);
  QVERIFY(accessible != nullptr && accessible->tableInterface() != nullptr);
  // A cell other than the marked one, so its description is expected without the ending that names
  // the window's own reading.
  const Cell cell = At(ReadingRow::kWordSigned, 2);
  QAccessibleInterface* cellAccessible = accessible->tableInterface()->cellAt(cell.row, cell.order);
  QVERIFY(cellAccessible != nullptr && cellAccessible->tableCellInterface() != nullptr);
  QAccessibleTableCellInterface& tableCell = *cellAccessible->tableCellInterface();
  QCOMPARE(cellAccessible->text(QAccessible::Name), QStringLiteral("13330"));
  const QString rowHeader = HeaderName(tableCell.rowHeaderCells());
  const QString columnHeader = HeaderName(tableCell.columnHeaderCells());
  // Row and column headers are separate, so a reader can announce which reading and which order
  // the bare number 13330 belongs to.
  QCOMPARE(rowHeader, QStringLiteral("WORD 有符号"));
  QCOMPARE(columnHeader, QStringLiteral("反成DDCCBBAA DCBA"));
  QCOMPARE(cellAccessible->text(QAccessible::Description),
           QStringLiteral("WORD 有符号，反成DDCCBBAA DCBA"));
  // The header shows the item's text over its conventional name.
  QCOMPARE(table.horizontalHeaderItem(2)->text(), QStringLiteral("反成DDCCBBAA\nDCBA"));
  // Only the tooltip's first line is compared: the bytes in the cell's order, 34 12, as
  // hexadecimal.
  QCOMPARE(table.item(cell.row, cell.order)->toolTip().section(u'\n', 0, 0),
           QStringLiteral("十六进制：3412"));
}

// Runs the slots with an application object, which the windows, the clipboard and the popups need.
QTEST_MAIN(ReadingsWindowTest)
#include "readings_window_test.moc"
