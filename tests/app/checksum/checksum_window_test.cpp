/*
 * Drives the checksum window through the main window with real key presses and mouse clicks, then
 * compares what it shows: verdict line, table cells, clipboard and data text. A test puts hex text
 * into the main window, opens the checksum window, waits for the computation to finish and only
 * then reads results. Later selections and edits in the main window start new computations, so
 * that wait is repeated after them. The helpers at the top hold the lookup, waiting and input
 * steps; the slots cover opening and closing, verification, filtering, copying, appending,
 * cancelling and the two tabs that work on lines as frames.
 */
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include "app/checksum/checksum_window.h"
#include "app/companion_placement.h"
#include "app/readings/readings_window.h"
#include "tests/app/window_driver.h"
#include "tests/support/hex_dump.h"

using app::ChecksumWindow;
using app::testing::WindowDriver;

namespace {

// Column order of the table on kTableTab only. The copied text has its fields in this order too.
// The other tabs have different columns, which their tests address by plain number.
enum Column { kName, kWidth, kHighFirst, kLowFirst, kDecimal, kRange, kMark };

// Six data bytes followed by their CRC-16/MODBUS, low byte first: 8 bytes in 23 characters. Tests
// rely on both counts for byte ranges and selection ends.
const QString kModbusRequest = QStringLiteral("01 03 00 0A 00 02 E4 09");

// Returns null until the window has first been opened. Once it exists it is found even while
// hidden, which lets a test check that reopening gives the same object.
ChecksumWindow* Found(const WindowDriver& driver) {
  return driver.Window().findChild<ChecksumWindow*>();
}

// Ctrl+K where the user types: in the data text.
ChecksumWindow* OpenWithShortcut(const WindowDriver& driver) {
  driver.Window().activateWindow();
  // Key focus and shortcuts depend on the main window being active, and activation is
  // asynchronous, so the key is sent only after it has happened.
  if (!QTest::qWaitForWindowActive(&driver.Window())) {
    return nullptr;
  }
  driver.Data()->setFocus();
  QTest::keyClick(driver.Data(), Qt::Key_K, Qt::ControlModifier);
  ChecksumWindow* window = Found(driver);
  // A null result covers three cases: the main window did not become active, the shortcut made no
  // window, or the window was not exposed in time. Callers must check it before use.
  if (window != nullptr && !QTest::qWaitForWindowExposed(window)) {
    return nullptr;
  }
  return window;
}

QString Verdict(const ChecksumWindow& window) {
  return window.Verdict()->text();
}

// Waits until the computation that the last change started has shown its result.
bool Settled(const ChecksumWindow& window) {
  // qWaitFor keeps processing events, so a result can be delivered while the test waits. It gives
  // false after 20 seconds. Call it directly after a change: Running() is already true by then, so
  // the wait cannot end on the previous result.
  return QTest::qWaitFor([&] { return !window.Running(); }, 20000);
}

QString Cell(const ChecksumWindow& window, ChecksumWindow::Tab tab, int row, int column) {
  // Goes through the view's own model, so row 0 is the first row the table offers after filtering,
  // not a fixed algorithm.
  const QAbstractItemModel& model = *window.Table(tab)->model();
  return model.data(model.index(row, column)).toString();
}

int Rows(const ChecksumWindow& window, ChecksumWindow::Tab tab) {
  return window.Table(tab)->model()->rowCount();
}

void ClickRow(const ChecksumWindow& window, ChecksumWindow::Tab tab, int row) {
  QTableView& table = *window.Table(tab);
  // visualRect gives viewport coordinates, which lie outside the visible area for a row that is
  // scrolled away. Scrolling first puts the click on the row.
  table.scrollTo(table.model()->index(row, kName));
  QTest::mouseClick(table.viewport(), Qt::LeftButton, {},
                    table.visualRect(table.model()->index(row, kName)).center());
}

// Replaces the whole content by key presses. With an empty text it only clears the box, which is
// how the filter test gets its rows back.
void TypeInto(QLineEdit* box, const QString& text) {
  box->setFocus();
  box->selectAll();
  QTest::keyClick(box, Qt::Key_Delete);
  QTest::keyClicks(box, text);
}

// Chooses the combo box's item with the keyboard, as a user may.
void Choose(QComboBox* box, const QString& text) {
  box->setFocus();
  // The text must equal one of the box's items, because the loops end only when the current index
  // reaches the found one. At most one of the two loops runs.
  const int target = box->findText(text);
  while (box->currentIndex() < target) {
    QTest::keyClick(box, Qt::Key_Down);
  }
  while (box->currentIndex() > target) {
    QTest::keyClick(box, Qt::Key_Up);
  }
}

void ChooseTab(const ChecksumWindow& window, ChecksumWindow::Tab tab) {
  QTabWidget& tabs = *window.Tabs();
  QTabBar& bar = *tabs.tabBar();
  // The Tab value doubles as the index in the tab bar, so the enum and the order of the tabs must
  // agree.
  QTest::mouseClick(&bar, Qt::LeftButton, {}, bar.tabRect(tab).center());
}

QMenu* OpenMenu() {
  // Gives null when no popup is open, and also when the open popup is not a menu.
  return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

}  // namespace

// Qt Test runs the private slots as test functions. Each test builds its own WindowDriver, so
// text, selection and windows do not carry over from one to the next.
class ChecksumWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void opens_data();
  void opens();
  void escapeClosesAndTheShortcutShowsItAgain();
  void verifiesTheWholeTextWhenNothingIsSelected();
  void followsTheSelection();
  void badInputSaysWhereAndShowsNoRows();
  void theFilterNarrowsTheRows();
  void rowsCopyAsTabSeparatedText();
  void appendInsertsTheCheckAsOneUndoableStep();
  void escapeCancelsARunningComputation();
  void aNewSelectionReplacesARunningComputation();
  void anEditWhileReadingStartsAgainOnTheNewText();
  void identifiesTheLinesAsFrames();
  void findsTheParametersOfTheFrames();
};

// Qt Test pairs this with opens() by its name and runs that test once per row, with byMenu telling
// which way to open the window.
void ChecksumWindowTest::opens_data() {
  QTest::addColumn<bool>("byMenu");
  QTest::newRow("Ctrl+K") << false;
  QTest::newRow("the data text's menu") << true;
}

void ChecksumWindowTest::opens() {
  QFETCH(bool, byMenu);
  const WindowDriver driver;
  // Taken before any companion window opens, to show at the end that opening them neither moved
  // nor resized the main window.
  const QRect mainGeometry = driver.Window().geometry();
  // 全部读数 is open already: 校验 must not cover it.
  driver.Data()->setFocus();
  QTest::keyClick(driver.Data(), Qt::Key_I, Qt::ControlModifier);
  auto* readings = driver.Window().findChild<app::ReadingsWindow*>();
  QVERIFY(readings != nullptr && QTest::qWaitForWindowActive(readings));
  // Nothing has created the window so far, so the one found later comes from the action under
  // test.
  QCOMPARE(Found(driver), nullptr);
  ChecksumWindow* window = nullptr;
  if (byMenu) {
    driver.RightClickAt(0);
    QMenu* menu = OpenMenu();
    QVERIFY(menu != nullptr);
    QAction* open = nullptr;
    const QList<QAction*> actions = menu->actions();
    for (QAction* action : actions) {
      if (action->text() == QStringLiteral("校验…")) {
        open = action;
      }
    }
    QVERIFY(open != nullptr);
    QCOMPARE(open->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_K));
    // Among the other companions' entries, after 查找数值….
    const auto valueSearch = std::find_if(actions.begin(), actions.end(), [](QAction* action) {
      return action->text() == QStringLiteral("查找数值…");
    });
    QVERIFY(valueSearch != actions.end());
    QVERIFY(actions.indexOf(open) > actions.indexOf(*valueSearch));
    menu->close();
    // Triggers the action itself instead of clicking its entry, so the test does not depend on
    // where the menu draws it.
    open->trigger();
    window = Found(driver);
    QVERIFY(window != nullptr && QTest::qWaitForWindowExposed(window));
  } else {
    window = OpenWithShortcut(driver);
    QVERIFY(window != nullptr);
  }
  // It is a child object of the main window yet a top-level window of its own, and non-modal, so
  // the user can go on selecting and editing while it is open.
  QVERIFY(window->isWindow());
  QCOMPARE(window->windowTitle(), QStringLiteral("校验"));
  QCOMPARE(window->windowModality(), Qt::NonModal);
  QCOMPARE(driver.Window().geometry(), mainGeometry);
  // Placed by the rule of every companion, with 全部读数 open beside the main
  // window (it was placed before it had a frame of its own).
  QCOMPARE(
      window->frameGeometry().topLeft(),
      app::CompanionPosition(driver.Window().frameGeometry(), window->size(),
                             window->screen()->availableGeometry(), {readings->frameGeometry()}));
}

void ChecksumWindowTest::escapeClosesAndTheShortcutShowsItAgain() {
  const WindowDriver driver;
  ChecksumWindow* window = OpenWithShortcut(driver);
  QVERIFY(window != nullptr && Settled(*window));
  // With no computation running, Escape hides the window. While one runs, the same key cancels it
  // instead, hence the Settled() check above.
  QTest::keyClick(window->Table(ChecksumWindow::kTableTab), Qt::Key_Escape);
  QVERIFY(!window->isVisible());
  driver.Window().activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&driver.Window()));
  // Comparing pointers shows that the window was hidden and shown again, not destroyed and
  // rebuilt.
  QCOMPARE(OpenWithShortcut(driver), window);
  QVERIFY(window->isVisible());
}

void ChecksumWindowTest::verifiesTheWholeTextWhenNothingIsSelected() {
  const WindowDriver driver;
  driver.SetData(kModbusRequest);
  ChecksumWindow* window = OpenWithShortcut(driver);
  QVERIFY(window != nullptr && Settled(*window));
  QVERIFY2(Verdict(*window).startsWith(
               QStringLiteral("CRC-16/MODBUS，低字节在前：✔（末尾 2 字节 E4 09）")),
           qPrintable(Verdict(*window)));
  // The match first, in bold, with its bytes both ways and in decimal.
  const ChecksumWindow::Tab table = ChecksumWindow::kTableTab;
  QCOMPARE(Cell(*window, table, 0, kName), QStringLiteral("CRC-16/MODBUS"));
  QCOMPARE(Cell(*window, table, 0, kLowFirst), QStringLiteral("E4 09"));
  QCOMPARE(Cell(*window, table, 0, kHighFirst), QStringLiteral("09 E4"));
  // The decimal value reads the CRC high byte first: 0x09E4 is 9 * 256 + 228 = 2532.
  QCOMPARE(Cell(*window, table, 0, kDecimal), QStringLiteral("2532"));
  // The range names the bytes the checksum was computed over: 8 bytes less the 2 of the CRC leaves
  // 0 to 5.
  QCOMPARE(Cell(*window, table, 0, kRange), QStringLiteral("字节 0–5"));
  QCOMPARE(Cell(*window, table, 0, kMark), QStringLiteral("低字节在前：✔"));
  const QAbstractItemModel& model = *window->Table(table)->model();
  QVERIFY(model.data(model.index(0, kName), Qt::FontRole).value<QFont>().bold());
}

void ChecksumWindowTest::followsTheSelection() {
  const WindowDriver driver;
  driver.SetData(QStringLiteral("7E ") + kModbusRequest);
  ChecksumWindow* window = OpenWithShortcut(driver);
  QVERIFY(window != nullptr && Settled(*window));
  // The leading 7E makes the whole text fail as a frame, but the match is still found by leaving
  // out the first byte.
  QVERIFY2(
      Verdict(*window).startsWith(QStringLiteral("CRC-16/MODBUS，跳过前 1 字节，低字节在前：✔")),
      qPrintable(Verdict(*window)));
  // The request alone: from byte 1 through its CRC.
  driver.SelectWithKeyboard(3, 26);
  QVERIFY(Settled(*window));
  QVERIFY2(Verdict(*window).startsWith(QStringLiteral("CRC-16/MODBUS，低字节在前：✔")),
           qPrintable(Verdict(*window)));
  // Ranges count from the start of the selection, so this is 0 to 5 again although the data begins
  // at byte 1 of the text.
  QCOMPARE(Cell(*window, ChecksumWindow::kTableTab, 0, kRange), QStringLiteral("字节 0–5"));
  // Without its last byte the CRC is gone.
  driver.SelectWithKeyboard(3, 23);
  QVERIFY(Settled(*window));
  QVERIFY2(!Verdict(*window).startsWith(QStringLiteral("CRC-16/MODBUS")),
           qPrintable(Verdict(*window)));
  // A click snaps the selection to one WORD, as the window does: 00 0A.
  driver.Window().activateWindow();
  // Character 10 is the second digit of the 00 at positions 9 and 10. The snapped selection holds
  // two bytes, hence the range 0 to 1 below.
  driver.ClickAt(10);
  QVERIFY(Settled(*window));
  QCOMPARE(Cell(*window, ChecksumWindow::kTableTab, Rows(*window, ChecksumWindow::kTableTab) - 1,
                kRange),
           QStringLiteral("字节 0–1"));
}

void ChecksumWindowTest::badInputSaysWhereAndShowsNoRows() {
  const WindowDriver driver;
  driver.SetData(QStringLiteral("01 0G 03"));
  ChecksumWindow* window = OpenWithShortcut(driver);
  QVERIFY(window != nullptr && Settled(*window));
  // Positions in the message count characters from 1, spaces included: in "01 0G 03" the G is the
  // fifth.
  QCOMPARE(Verdict(*window), QStringLiteral("数据文本的第 5 个字符“G”不是十六进制数字"));
  QCOMPARE(Rows(*window, ChecksumWindow::kTableTab), 0);
  // 添加校验 with no rows says what to do, and the text stays.
  QTest::mouseClick(window->AppendButton(), Qt::LeftButton);
  QCOMPARE(Verdict(*window), QStringLiteral("先在表中选一种算法，再添加校验"));
  QCOMPARE(driver.DataText(), QStringLiteral("01 0G 03"));
  // An empty text.
  driver.Data()->SelectAll();
  driver.Data()->DeleteSelection();
  // Deleting the text starts a new evaluation, whose message replaces the hint that the button
  // left in the verdict line.
  QVERIFY(Settled(*window));
  QCOMPARE(Verdict(*window), QStringLiteral("数据文本是空的：没有要计算的字节"));
}

void ChecksumWindowTest::theFilterNarrowsTheRows() {
  const WindowDriver driver;
  driver.SetData(kModbusRequest);
  ChecksumWindow* window = OpenWithShortcut(driver);
  QVERIFY(window != nullptr && Settled(*window));
  const ChecksumWindow::Tab table = ChecksumWindow::kTableTab;
  const int all = Rows(*window, table);
  TypeInto(window->FilterBox(), QStringLiteral("modbus"));
  // The row count is read straight after typing, without Settled(): the filter works on rows
  // already computed and starts no computation.
  QVERIFY(Rows(*window, table) >= 3);  // the match, CRC-16/MODBUS, the LRC
  QVERIFY(Rows(*window, table) < all);
  for (int row = 0; row < Rows(*window, table); ++row) {
    QVERIFY(
        Cell(*window, table, row, kName).contains(QStringLiteral("MODBUS"), Qt::CaseInsensitive));
  }
  TypeInto(window->FilterBox(), QStringLiteral("16"));
  bool internet = false;
  for (int row = 0; row < Rows(*window, table); ++row) {
    // A number in the filter selects by width: all rows left must be 16 bits wide. The Internet
    // checksum has to be among them, so the filter is not limited to the CRC rows.
    QCOMPARE(Cell(*window, table, row, kWidth), QStringLiteral("16"));
    internet = internet || Cell(*window, table, row, kName).startsWith(QStringLiteral("Internet"));
  }
  QVERIFY(internet);
  TypeInto(window->FilterBox(), QString());
  QCOMPARE(Rows(*window, table), all);
}

void ChecksumWindowTest::rowsCopyAsTabSeparatedText() {
  const WindowDriver driver;
  driver.SetData(kModbusRequest);
  ChecksumWindow* window = OpenWithShortcut(driver);
  QVERIFY(window != nullptr && Settled(*window));
  ClickRow(*window, ChecksumWindow::kTableTab, 0);
  QTest::keyClick(window->Table(ChecksumWindow::kTableTab), Qt::Key_C, Qt::ControlModifier);
  QCOMPARE(QGuiApplication::clipboard()->text(),
           QStringLiteral("CRC-16/MODBUS\t16\t09 E4\tE4 09\t2532\t字节 0–5\t低字节在前：✔\n"));
  // Every row, from the table's menu.
  QTableView* table = window->Table(ChecksumWindow::kTableTab);
  QTest::mouseClick(table->viewport(), Qt::RightButton, {},
                    table->visualRect(table->model()->index(0, 0)).center());
  QMenu* menu = OpenMenu();
  QVERIFY(menu != nullptr);
  // Found by object name, so the test does not depend on the entry's wording.
  QAction* all = menu->findChild<QAction*>(QStringLiteral("actCopyAll"));
  QVERIFY(all != nullptr);
  all->trigger();
  menu->close();
  // One newline per row means that every row was copied and that no header line was added.
  QCOMPARE(QGuiApplication::clipboard()->text().count(u'\n'),
           Rows(*window, ChecksumWindow::kTableTab));
}

void ChecksumWindowTest::appendInsertsTheCheckAsOneUndoableStep() {
  const WindowDriver driver;
  const QString request = QStringLiteral("01 03 00 0A 00 02");
  driver.SetData(request + QStringLiteral("\n55"));
  // Selects just the first line, 17 characters, so the 55 on the next line shows that the check
  // goes in at the end of the selection and not at the end of the text.
  driver.SelectWithKeyboard(0, static_cast<int>(request.size()));
  ChecksumWindow* window = OpenWithShortcut(driver);
  QVERIFY(window != nullptr && Settled(*window));
  TypeInto(window->FilterBox(), QStringLiteral("CRC-16/MODBUS"));
  QCOMPARE(Rows(*window, ChecksumWindow::kTableTab), 1);
  ClickRow(*window, ChecksumWindow::kTableTab, 0);
  // The byte order decides what is inserted: low byte first gives E4 09. It has to be chosen
  // before the button is clicked.
  Choose(window->OrderBox(), QStringLiteral("低字节在前"));
  QTest::mouseClick(window->AppendButton(), Qt::LeftButton);
  // The check is inserted with a space before it. The line break set as \n reads back as \r\n.
  QCOMPARE(driver.DataText(), request + QStringLiteral(" E4 09\r\n55"));
  // The selection covers the whole frame, which now verifies.
  QCOMPARE(driver.Window().State().txtData.SelStart(), 0);
  // The added " E4 09" is 6 characters long, so the selection grows from 17 to 23 and still starts
  // at 0.
  QCOMPARE(driver.Window().State().txtData.SelLength(), static_cast<int>(request.size()) + 6);
  QVERIFY(Settled(*window));
  QVERIFY2(Verdict(*window).startsWith(QStringLiteral("CRC-16/MODBUS，低字节在前：✔")),
           qPrintable(Verdict(*window)));
  // One step back.
  driver.Window().activateWindow();
  driver.Data()->setFocus();
  // A single Ctrl+Z must remove the space and both bytes together.
  QTest::keyClick(driver.Data(), Qt::Key_Z, Qt::ControlModifier);
  QCOMPARE(driver.DataText(), request + QStringLiteral("\r\n55"));
}

void ChecksumWindowTest::escapeCancelsARunningComputation() {
  const WindowDriver driver;
  // Millions of characters: read in slices between events, then computed on
  // a worker for most of a second, so it is still running when the test looks.
  driver.SetData(QString::fromStdU16String(support::MakeHexDump(6 << 20).formatted));
  ChecksumWindow* window = OpenWithShortcut(driver);
  QVERIFY(window != nullptr);
  QVERIFY(window->Running());
  QVERIFY(!window->ProgressBar()->isVisible());
  // Past 200 ms a progress bar shows, and the line says what runs.
  QTest::qSleep(250);
  QCoreApplication::processEvents();
  // Also stops waiting if the computation ends early. The next check then fails at once and tells
  // that case apart from a progress bar that never showed.
  QTRY_VERIFY(window->ProgressBar()->isVisible() || !window->Running());
  QVERIFY(window->Running());
  QCOMPARE(Verdict(*window), QStringLiteral("正在计算…（Esc 取消）"));
  QTest::keyClick(window->FilterBox(), Qt::Key_Escape);
  QVERIFY(!window->Running());
  // While a computation runs, Escape is used up by cancelling it and the window stays open.
  QVERIFY(window->isVisible());
  QVERIFY(!window->ProgressBar()->isVisible());
  QCOMPARE(Verdict(*window), QStringLiteral("已取消计算：选区改变时会重新计算"));
  // Nothing comes back over it.
  QTest::qWait(300);
  QCOMPARE(Verdict(*window), QStringLiteral("已取消计算：选区改变时会重新计算"));
}

void ChecksumWindowTest::aNewSelectionReplacesARunningComputation() {
  const WindowDriver driver;
  const QString dump = QString::fromStdU16String(support::MakeHexDump(2 << 20).formatted);
  driver.SetData(kModbusRequest + QStringLiteral(" ") + dump);
  ChecksumWindow* window = OpenWithShortcut(driver);
  QVERIFY(window != nullptr);
  QVERIFY(window->Running());
  // Selects the 23 characters of the request in front of the dump while the whole text is still
  // being processed. The checks below hold only if the result shown belongs to this selection.
  driver.SelectWithKeyboard(0, static_cast<int>(kModbusRequest.size()));
  QVERIFY(Settled(*window));
  QVERIFY2(Verdict(*window).startsWith(QStringLiteral("CRC-16/MODBUS，低字节在前：✔")),
           qPrintable(Verdict(*window)));
  QCOMPARE(Cell(*window, ChecksumWindow::kTableTab, 0, kRange), QStringLiteral("字节 0–5"));
}

// The part being read shrinks under the reader: it must start again on the
// new text, not read past its end.
void ChecksumWindowTest::anEditWhileReadingStartsAgainOnTheNewText() {
  const WindowDriver driver;
  driver.SetData(QString::fromStdU16String(support::MakeHexDump(2 << 20).formatted));
  ChecksumWindow* window = OpenWithShortcut(driver);
  QVERIFY(window != nullptr);
  QVERIFY(window->Running());
  // Runs while the long text is still in use, and leaves 23 characters in its place.
  driver.SetData(kModbusRequest);
  QVERIFY(Settled(*window));
  QVERIFY2(Verdict(*window).startsWith(QStringLiteral("CRC-16/MODBUS，低字节在前：✔")),
           qPrintable(Verdict(*window)));
}

// Three frames of 8, 11 and 8 bytes, each ending in its own CRC, low byte first. The differing
// lengths and contents let one set of parameters be told from others.
const QString kModbusLines = QStringLiteral(
    "01 03 00 0A 00 02 E4 09\n"
    "11 03 06 12 34 AB CD 00 00 EF D8\n"
    "F7 06 00 01 00 03 8C 9D");

void ChecksumWindowTest::identifiesTheLinesAsFrames() {
  const WindowDriver driver;
  driver.SetData(kModbusLines);
  ChecksumWindow* window = OpenWithShortcut(driver);
  QVERIFY(window != nullptr && Settled(*window));
  ChooseTab(*window, ChecksumWindow::kFitsTab);
  QVERIFY(Settled(*window));
  QCOMPARE(Verdict(*window), QStringLiteral("3 帧都符合：CRC-16/MODBUS，低字节在前"));
  // Column 3 of this tab shows how many frames fit out of all frames.
  QCOMPARE(Cell(*window, ChecksumWindow::kFitsTab, 0, 3), QStringLiteral("3 / 3"));
  // Two of the lines selected: those are the frames.
  driver.SelectWithKeyboard(0, 30);
  QVERIFY(QTest::qWaitFor([&] { return Verdict(*window).startsWith(QStringLiteral("2 帧")); }));
  // The table's verdict comes back with its tab.
  ChooseTab(*window, ChecksumWindow::kTableTab);
  QVERIFY(Settled(*window));
  // Either form of the table tab's verdict will do, a match or a statement about the last bytes.
  // What counts is that the frame verdict is gone.
  QVERIFY2(Verdict(*window).contains(QStringLiteral("✔")) ||
               Verdict(*window).startsWith(QStringLiteral("末尾")),
           qPrintable(Verdict(*window)));
}

void ChecksumWindowTest::findsTheParametersOfTheFrames() {
  const WindowDriver driver;
  driver.SetData(kModbusLines);
  ChecksumWindow* window = OpenWithShortcut(driver);
  QVERIFY(window != nullptr && Settled(*window));
  ChooseTab(*window, ChecksumWindow::kParametersTab);
  Choose(window->WidthBox(), QStringLiteral("16 位"));
  // The search starts with the button, after the width has been chosen; the other tabs compute
  // without one.
  QTest::mouseClick(window->SearchButton(), Qt::LeftButton);
  QVERIFY(Settled(*window));
  QVERIFY2(Verdict(*window).startsWith(QStringLiteral("CRC-16：")), qPrintable(Verdict(*window)));
  const ChecksumWindow::Tab tab = ChecksumWindow::kParametersTab;
  QVERIFY(Rows(*window, tab) >= 1);
  // 0x8005 and 0xFFFF are the polynomial and initial value of CRC-16/MODBUS. Column 7 gives the
  // name of the known algorithm with these parameters.
  QCOMPARE(Cell(*window, tab, 0, 1), QStringLiteral("0x8005"));
  QCOMPARE(Cell(*window, tab, 0, 2), QStringLiteral("0xFFFF"));
  QCOMPARE(Cell(*window, tab, 0, 6), QStringLiteral("低字节在前"));
  QCOMPARE(Cell(*window, tab, 0, 7), QStringLiteral("CRC-16/MODBUS"));
  // A frame that no CRC-32 fits in: said for that width.
  Choose(window->WidthBox(), QStringLiteral("32 位"));
  driver.SetData(QStringLiteral("01 02 03\n04 05 06 07 08 09"));
  QTest::mouseClick(window->SearchButton(), Qt::LeftButton);
  QVERIFY(Settled(*window));
  // A 32-bit check takes 4 bytes and needs at least one data byte before it. The first line has 3
  // bytes, so the search reports that line and lists no rows.
  QCOMPARE(Verdict(*window),
           QStringLiteral("CRC-32：第 1 行只有 3 字节，放不下 4 字节的校验和它前面的数据"));
  QCOMPARE(Rows(*window, tab), 0);
}

// Supplies main() with the application object that widgets need. The .moc include after it is
// required because a class with Q_OBJECT is defined in a source file.
QTEST_MAIN(ChecksumWindowTest)
#include "checksum_window_test.moc"
