/*
 * Drives the value search window by shortcut, keyboard, mouse and input method, then checks what
 * it and the main window show. Most tests start alike: the data text is set through a
 * WindowDriver, OpenWithShortcut() brings the window up, and Search() types a value and waits for
 * the results. Hits are looked up by the text of their table cells and chosen by a click or Enter;
 * the selection, options and boxes of the main window tell whether the choice arrived. A search
 * can run on between events, so its results may be read only after the event loop has had its
 * turn.
 */
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include "app/value_search/value_search_window.h"
#include "tests/app/window_driver.h"
#include "tests/support/hex_dump.h"

using app::ValueSearchWindow;
using app::testing::Marked;
using app::testing::WindowDriver;

namespace {

// The values go into Options as the number of the chosen type, so their order matters. The
// functions named Type below hide the enum's name; code after them uses only the enumerators.
enum Type { kBit, kByte, kWord, kDword, kFloat, kString };
// The table's columns from left to right, the same order as the headers 位置, 类型, 字节序, 字节, 读数.
enum Column { kPosition, kType, kOrders, kBytes, kReading };

using Options = app::testing::ShownOptions;

// Null until the window has been asked for once. Afterwards it is found even while hidden, because
// it stays a child of the main window.
ValueSearchWindow* Found(const WindowDriver& driver) {
  return driver.Window().findChild<ValueSearchWindow*>();
}

// Ctrl+Shift+F where the user types: in the data text.
ValueSearchWindow* OpenWithShortcut(const WindowDriver& driver) {
  driver.Data()->setFocus();
  QTest::keyClick(driver.Data(), Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
  ValueSearchWindow* window = Found(driver);
  // Both a window that was not made and one that never appears come back as null, so one QVERIFY
  // in the caller covers the two. QVERIFY itself cannot be used here, since it returns without a
  // value.
  if (window != nullptr && !QTest::qWaitForWindowExposed(window)) {
    return nullptr;
  }
  return window;
}

// Null when no popup is open or the open one is not a menu.
QMenu* OpenMenu() {
  return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

// The text must match exactly, the closing "…" included; null when no action has it.
QAction* ActionNamed(const QMenu& menu, const QString& text) {
  for (QAction* action : menu.actions()) {
    if (action->text() == text) {
      return action;
    }
  }
  return nullptr;
}

// Types as a user does: ASCII on the keyboard, Chinese through the input
// method, which commits the text.
void Type(QLineEdit* box, const QString& text) {
  // Goes by UTF-16 units, which suits the Chinese used here: each such character is one unit. For
  // "从 23.4 到 23.6", 从 and 到 are committed one by one and the rest are key presses.
  for (const QChar c : text) {
    if (c.unicode() < 0x80) {
      QTest::keyClick(box, c.toLatin1());
    } else {
      QInputMethodEvent commit;
      commit.setCommitString(QString(c));
      QApplication::sendEvent(box, &commit);
    }
  }
}

// The summary of a finished search starts with 共. The texts for a running, cancelled or
// out-of-date search and for a bad value start differently, so this tells them apart.
bool ShowsResults(const ValueSearchWindow& window) {
  return window.Status()->text().startsWith(QStringLiteral("共 "));
}

// Types the value and presses Enter, with the families switched as given,
// then waits for the results.
bool Search(ValueSearchWindow& window, const QString& value, bool scaled = false,
            bool bcd = false) {
  auto* scaledBox = window.findChild<QCheckBox*>(QStringLiteral("chkScaled"));
  auto* bcdBox = window.findChild<QCheckBox*>(QStringLiteral("chkBcd"));
  // A click toggles the box, so it is made only when the state differs. Leaving the arguments out
  // therefore switches both families off, whatever they were before.
  if (scaledBox->isChecked() != scaled) {
    QTest::mouseClick(scaledBox, Qt::LeftButton);
  }
  if (bcdBox->isChecked() != bcd) {
    QTest::mouseClick(bcdBox, Qt::LeftButton);
  }
  QLineEdit* box = window.ValueBox();
  box->setFocus();
  // Select and delete, not just type over: an empty value must leave an empty box too.
  box->selectAll();
  QTest::keyClick(box, Qt::Key_Delete);
  Type(box, value);
  QTest::keyClick(box, Qt::Key_Return);
  // qWaitFor() handles events while it waits, which lets the search run on. False means that no
  // results came within 20 seconds; a value that is refused takes that whole time, so tests of bad
  // values press Enter themselves.
  return QTest::qWaitFor([&] { return ShowsResults(window); }, 20000);
}

// Asks the model, not the view, so the row need not be in sight. Rows are counted as the table
// lists them now, after any filtering by the summary.
QString Cell(const ValueSearchWindow& window, int row, int column) {
  const QAbstractItemModel& model = *window.Table()->model();
  return model.data(model.index(row, column)).toString();
}

// The table's row of that type and orders; -1 for none.
int RowOf(const ValueSearchWindow& window, const QString& type, const QString& orders) {
  // Several hits can share type and orders; the topmost is returned.
  for (int row = 0; row < window.Table()->model()->rowCount(); ++row) {
    if (Cell(window, row, kType) == type && Cell(window, row, kOrders) == orders) {
      return row;
    }
  }
  return -1;
}

// visualRect() is in viewport coordinates and a row out of sight lies outside the viewport, so the
// row is scrolled in before its place is asked for. The click goes to the viewport because that is
// the widget which receives a scroll area's mouse events.
void ClickRow(const ValueSearchWindow& window, int row) {
  QTableView& table = *window.Table();
  table.scrollTo(table.model()->index(row, kReading));
  const QRect rect = table.visualRect(table.model()->index(row, kReading));
  QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, rect.center());
}

// Enter acts on the current row, so the row is made current before the key is pressed.
void EnterOnRow(const ValueSearchWindow& window, int row) {
  QTableView& table = *window.Table();
  table.setFocus();
  table.setCurrentIndex(table.model()->index(row, 0));
  QTest::keyClick(&table, Qt::Key_Return);
}

}  // namespace

// QTest runs each slot as a test and calls the slot with the same name plus _data first for its
// rows. The tests share no window: each makes its own WindowDriver, and a test with rows makes a
// new one for each row.
class ValueSearchWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void opens_data();
  void opens();
  void escapeClosesAndShortcutShowsItAgain();
  void aHitSelectsItsCharactersAndSetsTheOptions_data();
  void aHitSelectsItsCharactersAndSetsTheOptions();
  void aChosenHitScrollsIntoView();
  void aHitChosenWhilePastingLeavesThePasteInPlace();
  void readingStopsAtACharacterThatIsNotHex();
  void anOddLastDigitIsLeftOut();
  void aBadValueSaysWhyAndChangesNothing();
  void anEditMakesTheResultsOutOfDate();
  void escapeCancelsARunningSearch();
  void aBadValueEndsTheRunningSearch();
  void theSummaryFiltersTheTable();
  void rowsCopyAsTabSeparatedText();
  void theKeyboardReachesEveryRow();
  void screenReadersReadTheColumnNames();
};

void ValueSearchWindowTest::opens_data() {
  QTest::addColumn<bool>("byMenu");
  QTest::newRow("Ctrl+Shift+F") << false;
  QTest::newRow("the data text's menu") << true;
}

void ValueSearchWindowTest::opens() {
  QFETCH(bool, byMenu);
  const WindowDriver driver;
  // Taken before the window opens, to show at the end that opening it neither moved nor resized
  // the main window.
  const QRect mainGeometry = driver.Window().geometry();
  // The window is made on the first request, not together with the main window.
  QCOMPARE(Found(driver), nullptr);
  ValueSearchWindow* window = nullptr;
  if (byMenu) {
    driver.RightClickAt(0);
    QMenu* menu = OpenMenu();
    QVERIFY(menu != nullptr);
    QAction* open = ActionNamed(*menu, QStringLiteral("查找数值…"));
    QVERIFY(open != nullptr);
    // The menu shows the same shortcut that the other row presses.
    QCOMPARE(open->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F));
    // Next to 全部读数….
    const QList<QAction*> actions = menu->actions();
    // indexOf() cannot give -1 here, as the action was taken from this very menu.
    QCOMPARE(actions.at(actions.indexOf(open) - 1)->text(), QStringLiteral("全部读数…"));
    menu->close();
    open->trigger();
    window = Found(driver);
    // OpenWithShortcut() waits for exposure itself; on the menu's way the wait has to be made
    // here.
    QVERIFY(window != nullptr && QTest::qWaitForWindowExposed(window));
  } else {
    window = OpenWithShortcut(driver);
    QVERIFY(window != nullptr);
  }
  // Although a child of the main window, it is a window of its own, and not modal: the tests below
  // go back and forth between the two.
  QVERIFY(window->isWindow());
  QCOMPARE(window->windowTitle(), QStringLiteral("查找数值"));
  QCOMPARE(window->windowModality(), Qt::NonModal);
  QCOMPARE(driver.Window().geometry(), mainGeometry);
  // Qt reports a focus widget only for the active window, so the focus can be checked only after
  // activation.
  QVERIFY(QTest::qWaitForWindowActive(window));
  QCOMPARE(QApplication::focusWidget(), window->ValueBox());
}

void ValueSearchWindowTest::escapeClosesAndShortcutShowsItAgain() {
  const WindowDriver driver;
  driver.SetData("01 02");
  ValueSearchWindow* window = OpenWithShortcut(driver);
  QVERIFY(window != nullptr);
  // 01 02 read with its bytes swapped is 0x0201, and 2 × 256 + 1 = 513.
  QVERIFY(Search(*window, "513"));
  // Sent to the table, not the value box: Escape has to close the window from there as well.
  QTest::keyClick(window->Table(), Qt::Key_Escape);
  QVERIFY(!window->isVisible());
  // The main window must be active again, since a shortcut fires only in the window it belongs to.
  driver.Window().activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&driver.Window()));
  QTest::keyClick(driver.Data(), Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
  QVERIFY(window->isVisible());
  // The old window is shown again; a second one would have none of the results.
  QCOMPARE(driver.Window().findChildren<ValueSearchWindow*>().size(), 1);
  // It keeps its results while hidden.
  QCOMPARE(Cell(*window, 0, kReading), QStringLiteral("513"));
}

// Where a row lists several orders, the hit reads the same in all of them. The first is set unless
// the main window's present order is among them: BADC、DCBA、CDAB turns order 0 into 1 but leaves 2
// alone. The numbers run ABCD 0, BADC 1, DCBA 2, CDAB 3.
void ValueSearchWindowTest::aHitSelectsItsCharactersAndSetsTheOptions_data() {
  QTest::addColumn<QString>("data");
  QTest::addColumn<QString>("value");
  QTest::addColumn<bool>("scaled");
  QTest::addColumn<QString>("type");
  QTest::addColumn<QString>("orders");
  QTest::addColumn<bool>("byEnter");
  // Set before the search and chosen to differ from what the hit needs, so that a hit which
  // changes nothing is noticed; the rows for DOUBLE and the scaled WORD expect them unchanged.
  QTest::addColumn<Options>("before");
  QTest::addColumn<QString>("marked");  // the data text with the selection in brackets
  QTest::addColumn<Options>("after");
  QTest::addColumn<QString>("position");
  QTest::addColumn<QString>("txt10");

  // CDAB exchanges the two halves: 00 00 41 BC is read as 41BC0000. Its exponent 131 means 2^4,
  // its mantissa is 1.46875, and 16 × 1.46875 = 23.5.
  QTest::newRow("FLOAT in CDAB by a click")
      << "00 11 00 00 41 BC 22"
      << "23.5" << false << "FLOAT"
      << "CDAB 反成CCDDAABB" << false << Options{kWord, 0, false} << "00 11 [00 00 41 BC] 22"
      << Options{kFloat, 3, false} << "2"
      << "23.5";
  // The line break before it counts towards the position, as 位置 counts.
  QTest::newRow("signed WORD swapped by Enter")
      << "AA\nFE FF 01"
      << "-2" << false << "WORD 有符号"
      << "BADC、DCBA、CDAB" << true << Options{kByte, 0, false} << "AA⏎[FE FF] 01"
      << Options{kWord, 1, true} << "2"
      << "-2";
  // The window's own order is one of the hit's: it stays.
  QTest::newRow("WORD swapped keeps DCBA")
      << "34 12"
      << "4660" << false << "WORD"
      << "BADC、DCBA、CDAB" << false << Options{kDword, 2, true} << "[34 12]"
      << Options{kWord, 2, true} << "0"
      << "4660";
  // Reversed, 01 00 00 00 is 00000001. The other three orders of these bytes give 16777216, 65536
  // and 256, so DCBA stands alone in the row.
  QTest::newRow("DWORD in DCBA") << "FF 01 00 00 00"
                                 << "1" << false << "DWORD"
                                 << "DCBA 反成DDCCBBAA" << false << Options{kWord, 0, false}
                                 << "FF [01 00 00 00]" << Options{kDword, 2, false} << "1"
                                 << "1";
  // The window cannot read a DOUBLE: its characters are analysed as they are
  // selected, under the options as they stand.
  QTest::newRow("DOUBLE is analysed as selected")
      << "41 42 43 44 45 46 47 48"
      << "2393736.5" << false << "DOUBLE"
      << "ABCD 原始AABBCCDD" << false << Options{kString, 0, false} << "[41 42 43 44 45 46 47 48]"
      << Options{kString, 0, false} << "0"
      << "ABCDEFGH";
  // A range's ends take in what rounds to them: 23.4 stored as a FLOAT reads
  // 23.3999996, below 23.4 itself.
  QTest::newRow("FLOAT at the end of a range")
      << "41 BB 33 33"
      << "从 23.4 到 23.6" << false << "FLOAT"
      << "ABCD 原始AABBCCDD" << false << Options{kWord, 0, false} << "[41 BB 33 33]"
      << Options{kFloat, 0, false} << "0"
      << "23.3999996185303";
  // 00 EB is 235, and 235 × 0.1 = 23.5. The options stay as they were, and txt10 shows 235, the
  // number before scaling.
  QTest::newRow("scaled WORD") << "11 00 EB"
                               << "23.5" << true << "WORD ×0.1"
                               << "ABCD 原始AABBCCDD" << false << Options{kByte, 0, false}
                               << "11 [00 EB]" << Options{kByte, 0, false} << "1"
                               << "235";
}

void ValueSearchWindowTest::aHitSelectsItsCharactersAndSetsTheOptions() {
  QFETCH(QString, data);
  QFETCH(QString, value);
  QFETCH(bool, scaled);
  QFETCH(QString, type);
  QFETCH(QString, orders);
  QFETCH(bool, byEnter);
  QFETCH(Options, before);
  QFETCH(QString, marked);
  QFETCH(Options, after);
  QFETCH(QString, position);
  QFETCH(QString, txt10);

  const WindowDriver driver;
  driver.SetData(data);
  // Options and a first analysis come before the search, so the checks at the end cannot pass on
  // values left from the start.
  driver.SetOptions(before);
  driver.ClickAt(0);  // an analysis to replace
  ValueSearchWindow* window = OpenWithShortcut(driver);
  QVERIFY(window != nullptr);
  QVERIFY(Search(*window, value, scaled));
  // One value can be found as several types and in several orders, so the row is looked up, not
  // assumed to be the first.
  const int row = RowOf(*window, type, orders);
  QVERIFY2(row >= 0, qPrintable(type + " " + orders + " not listed"));
  QCOMPARE(Cell(*window, row, kPosition), position);

  if (byEnter) {
    EnterOnRow(*window, row);
  } else {
    ClickRow(*window, row);
  }
  // Marked() puts the selection in brackets, a line break as ⏎ and an empty selection as |, so one
  // comparison checks both place and length.
  QCOMPARE(Marked(*driver.Data()), marked);
  QCOMPARE(driver.Options(), after);
  QCOMPARE(driver.Text("txtPos"), position);
  QCOMPARE(driver.Text("txt10"), txt10);
}

void ValueSearchWindowTest::aChosenHitScrollsIntoView() {
  const WindowDriver driver;
  // 20000 bytes fill far more lines than the view shows, and the eight 7F after them are the last
  // thing in the text.
  const support::HexDump dump = support::MakeHexDump(20000);
  driver.SetData(QString::fromStdU16String(dump.formatted) +
                 QStringLiteral(" 7F 7F 7F 7F 7F 7F 7F 7F"));
  ValueSearchWindow* window = OpenWithShortcut(driver);
  QVERIFY(window != nullptr);
  QVERIFY(Search(*window, "0x7F7F7F7F7F7F7F7F"));
  // Eight equal bytes read the same in each order, hence all four orders in one row.
  const int row = RowOf(*window, "QWORD", "ABCD、BADC、DCBA、CDAB");
  QVERIFY(row >= 0);
  // The view is still at the top, so finding the hit in sight later proves that choosing it
  // scrolled.
  QCOMPARE(driver.Data()->verticalScrollBar()->value(), 0);
  ClickRow(*window, row);
  // Each appended byte takes three characters, a space and two digits: 8 × 3 = 24. This is the end
  // of the text and of the selection.
  const int end = static_cast<int>(dump.formatted.size()) + 24;
  QVERIFY(driver.Data()->viewport()->rect().contains(driver.Data()->CaretRect(end).center()));
  // Positions count from 0, so the first byte after 20000 others is at 20000.
  QCOMPARE(driver.Text("txtPos"), QStringLiteral("20000"));
}

// 粘贴为十六进制 puts its bytes where the caret was when it started: a hit
// chosen here while the clipboard is still being read (the first 200 ms,
// before any dialog) moves the selection, not the paste.
void ValueSearchWindowTest::aHitChosenWhilePastingLeavesThePasteInPlace() {
  const WindowDriver driver;
  driver.SetData("01 02 03");
  ValueSearchWindow* window = OpenWithShortcut(driver);
  QVERIFY(window != nullptr);
  QVERIFY(Search(*window, "2"));
  const int row = RowOf(*window, "BYTE", "ABCD、BADC、DCBA、CDAB");
  QVERIFY(row >= 0);
  // The end of "01 02 03", where the paste has to land.
  driver.Data()->SetSelection(8, 8);
  QGuiApplication::clipboard()->setText("AA BB");
  // Listens before the paste starts, so the signal cannot be missed.
  QSignalSpy ended(&driver.Window(), &app::DigitalToolsWindow::bytesJobEnded);
  driver.Window().PasteAsHex();
  // The click is delivered at once, before the result of the paste, which
  // waits in the event queue.
  QTableView& table = *window->Table();
  const QPoint point = table.visualRect(table.model()->index(row, kReading)).center();
  for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    // The buttons argument is the state after the event: left held down on the press, none on the
    // release.
    QMouseEvent event(type, point, table.viewport()->mapToGlobal(point), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(table.viewport(), &event);
  }
  // The hit is selected while the pasted bytes are not yet in the text.
  QCOMPARE(Marked(*driver.Data()), QStringLiteral("01 [02] 03"));
  // wait() looks only for a further signal, so one that has already come is counted first.
  QVERIFY(ended.count() > 0 || ended.wait(10000));
  // Had the paste followed the selection, AA BB would stand at or in place of 02.
  QCOMPARE(driver.DataText(), QStringLiteral("01 02 03 AA BB"));
}

void ValueSearchWindowTest::readingStopsAtACharacterThatIsNotHex() {
  const WindowDriver driver;
  driver.SetData("01 02 ZZ 01");
  ValueSearchWindow* window = OpenWithShortcut(driver);
  QVERIFY(window != nullptr);
  QVERIFY(Search(*window, "1"));
  // The first Z has index 6; the message counts characters from 1, hence 7.
  QVERIFY2(window->Status()->text().contains(
               QStringLiteral("第 7 个字符“Z”处遇到非十六进制字符，只查找了它之前的字节")),
           qPrintable(window->Status()->text()));
  // Only the bytes before it: the 01 after it is not found.
  QCOMPARE(window->Table()->model()->rowCount(), 1);
  QCOMPARE(Cell(*window, 0, kBytes), QStringLiteral("01"));
  QPushButton* select = window->SelectStopButton();
  // The button is there only when reading stopped at a character that can be shown; the next test
  // expects it hidden.
  QVERIFY(select->isVisible());
  QTest::mouseClick(select, Qt::LeftButton);
  // Just the one offending character is selected, not the whole ZZ.
  QCOMPARE(Marked(*driver.Data()), QStringLiteral("01 02 [Z]Z 01"));
}

void ValueSearchWindowTest::anOddLastDigitIsLeftOut() {
  const WindowDriver driver;
  driver.SetData("01 0");
  ValueSearchWindow* window = OpenWithShortcut(driver);
  QVERIFY(window != nullptr);
  QVERIFY(Search(*window, "1"));
  QVERIFY2(window->Status()->text().contains(
               QStringLiteral("第 4 个字符是不成对的最后一个十六进制数字，未计入")),
           qPrintable(window->Status()->text()));
  QVERIFY(!window->SelectStopButton()->isVisible());
  // The single row is 01 as a BYTE. Had the lone 0 been filled up to 00, 01 00 swapped would have
  // been found as a WORD as well.
  QCOMPARE(window->Table()->model()->rowCount(), 1);
}

void ValueSearchWindowTest::aBadValueSaysWhyAndChangesNothing() {
  const WindowDriver driver;
  driver.SetData("01 02");
  ValueSearchWindow* window = OpenWithShortcut(driver);
  QVERIFY(window != nullptr);
  // A good search first, 01 02 being 258 as a WORD, so there are results that the bad values must
  // leave alone.
  QVERIFY(Search(*window, "258"));
  QCOMPARE(window->Table()->model()->rowCount(), 1);
  // One row for each kind of refusal: a character out of place, no value, a range from high to
  // low, and a number beyond the largest DOUBLE, about 1.8e308.
  const struct {
    QString value;
    QString message;
  } rows[] = {
      {QStringLiteral("1x"), QStringLiteral("第 2 个字符“x”不能出现在这里")},
      {QString(), QStringLiteral("请输入要查找的数值")},
      {QStringLiteral("从 30 到 20"), QStringLiteral("范围颠倒：起点 30 大于终点 20")},
      {QStringLiteral("1e400"), QStringLiteral("没有哪种类型能表示 1e400")},
  };
  // Search() is not used, as it would wait in vain for results. The message is read straight after
  // Enter, without waiting: a value is checked before any search starts.
  for (const auto& row : rows) {
    window->ValueBox()->setFocus();
    window->ValueBox()->selectAll();
    QTest::keyClick(window->ValueBox(), Qt::Key_Delete);
    Type(window->ValueBox(), row.value);
    QTest::keyClick(window->ValueBox(), Qt::Key_Return);
    QCOMPARE(window->Status()->text(), row.message);
    // The table still has the hit for 258, though the box now holds another value.
    QCOMPARE(window->Table()->model()->rowCount(), 1);
    QCOMPARE(Cell(*window, 0, kReading), QStringLiteral("258"));
  }
}

void ValueSearchWindowTest::anEditMakesTheResultsOutOfDate() {
  const WindowDriver driver;
  driver.SetData("01 02");
  ValueSearchWindow* window = OpenWithShortcut(driver);
  QVERIFY(window != nullptr);
  QVERIFY(Search(*window, "2"));
  QCOMPARE(window->Table()->model()->rowCount(), 1);

  // Typing in the data text: "01 02" becomes "01 022", whose 02 is elsewhere.
  driver.Data()->setFocus();
  driver.Data()->SetSelection(5, 5);
  // Typed as a key, not set through the driver, so the change reaches the window the way a user's
  // edit does.
  QTest::keyClick(driver.Data(), Qt::Key_2);
  QCOMPARE(window->Status()->text(),
           QStringLiteral("数据文本已改变，结果已过期：按回车键重新查找"));
  // Choosing an out-of-date hit selects nothing.
  driver.Data()->SetSelection(0, 0);
  ClickRow(*window, 0);
  // The caret is still at the start: the click neither selected nor moved anything.
  QCOMPARE(Marked(*driver.Data()), QStringLiteral("|01 022"));

  // Enter in the table searches again.
  EnterOnRow(*window, 0);
  // The status held the out-of-date text until now, so 共 can come only from the new search.
  QVERIFY(QTest::qWaitFor([&] { return ShowsResults(*window); }, 20000));
  QCOMPARE(window->Table()->model()->rowCount(), 1);
  ClickRow(*window, 0);
  // The text is read as 01, 02 and a lone 2, so the hit covers two characters and leaves the last
  // one out.
  QCOMPARE(Marked(*driver.Data()), QStringLiteral("01 [02]2"));
}

void ValueSearchWindowTest::escapeCancelsARunningSearch() {
  const WindowDriver driver;
  // Millions of characters: read in slices between events, so the search is
  // still running until the event loop has run it on.
  driver.SetData(QString::fromStdU16String(support::MakeHexDump(2 << 20).formatted));
  // The shift gives 2,097,152 bytes to search.
  ValueSearchWindow* window = OpenWithShortcut(driver);
  QVERIFY(window != nullptr);
  window->ValueBox()->setText(QStringLiteral("1234567"));
  QTest::keyClick(window->ValueBox(), Qt::Key_Return);
  // Set as soon as Enter is pressed, before any event is handled.
  QCOMPARE(window->Status()->text(), QStringLiteral("正在查找…（Esc 取消）"));
  QVERIFY(!window->ProgressBar()->isVisible());
  // Past 200 ms a progress bar shows.
  QTest::qSleep(250);
  // The sleep handles no events, so the search has not moved on while the time for the bar ran
  // out. One round of events then shows the bar with the search still under way.
  QCoreApplication::processEvents();
  QVERIFY(window->ProgressBar()->isVisible());
  // Proves that there is still something to cancel.
  QVERIFY(window->ProgressBar()->value() < window->ProgressBar()->maximum());

  // The first Escape ends only the search; the window stays open.
  QTest::keyClick(window->ValueBox(), Qt::Key_Escape);
  QCOMPARE(window->Status()->text(), QStringLiteral("已取消查找"));
  QVERIFY(!window->ProgressBar()->isVisible());
  QVERIFY(window->isVisible());
  // Nothing comes later from the cancelled search.
  QTest::qWait(300);
  // The wait let events run, and neither results nor progress replaced the text.
  QCOMPARE(window->Status()->text(), QStringLiteral("已取消查找"));
  // Now Escape closes it.
  QTest::keyClick(window->ValueBox(), Qt::Key_Escape);
  QVERIFY(!window->isVisible());
}

void ValueSearchWindowTest::aBadValueEndsTheRunningSearch() {
  const WindowDriver driver;
  driver.SetData(QString::fromStdU16String(support::MakeHexDump(2 << 20).formatted));
  ValueSearchWindow* window = OpenWithShortcut(driver);
  QVERIFY(window != nullptr);
  window->ValueBox()->setText(QStringLiteral("1234567"));
  QTest::keyClick(window->ValueBox(), Qt::Key_Return);
  QCOMPARE(window->Status()->text(), QStringLiteral("正在查找…（Esc 取消）"));

  // The next value is bad: its message stays, the search for the one before
  // brings nothing later.
  window->ValueBox()->setText(QStringLiteral("1x"));
  // Enter while a search runs drops that search even though the new value is refused.
  QTest::keyClick(window->ValueBox(), Qt::Key_Return);
  const QString message = QStringLiteral("第 2 个字符“x”不能出现在这里");
  QCOMPARE(window->Status()->text(), message);
  // A search left running would have this second to write its own status over the message.
  QTest::qWait(1000);
  QCOMPARE(window->Status()->text(), message);
  QVERIFY(!window->ProgressBar()->isVisible());
  // Empty, because no search in this test has finished: neither the dropped search nor the bad
  // value put in a row.
  QCOMPARE(window->Table()->model()->rowCount(), 0);
}

void ValueSearchWindowTest::theSummaryFiltersTheTable() {
  const WindowDriver driver;
  // 1 as a BYTE, a WORD in two orders, a DWORD and a FLOAT (3F 80 00 00).
  driver.SetData("00 01 00 3F 80 00 00");
  ValueSearchWindow* window = OpenWithShortcut(driver);
  QVERIFY(window != nullptr);
  QVERIFY(Search(*window, "1"));
  QListWidget& summary = *window->Summary();
  // The first line stands for all hits. Nothing is filtered yet, so its count equals the table's
  // rows.
  QCOMPARE(summary.item(0)->text(),
           QStringLiteral("全部：%1").arg(window->Table()->model()->rowCount()));
  int floatRow = -1;
  // Starts at 1 to pass over the line for all hits, and finds the FLOAT line by its text, whatever
  // its place.
  for (int row = 1; row < summary.count(); ++row) {
    if (summary.item(row)->text() == QStringLiteral("FLOAT ABCD：1")) {
      floatRow = row;
    }
  }
  QVERIFY2(floatRow > 0, "no FLOAT ABCD line");
  summary.setFocus();
  summary.setCurrentRow(0);
  // One Down for each line from the top. The table follows the current line, with no Enter or
  // click needed.
  for (int step = 0; step < floatRow; ++step) {
    QTest::keyClick(&summary, Qt::Key_Down);
  }
  QCOMPARE(window->Table()->model()->rowCount(), 1);
  QCOMPARE(Cell(*window, 0, kType), QStringLiteral("FLOAT"));
  // 3F800000 has the exponent 127 and no fraction bits, which is 1.0.
  QCOMPARE(Cell(*window, 0, kBytes), QStringLiteral("3F 80 00 00"));
  // Home goes back to the first line, which lifts the filter.
  QTest::keyClick(&summary, Qt::Key_Home);
  QVERIFY(window->Table()->model()->rowCount() > 1);
}

void ValueSearchWindowTest::rowsCopyAsTabSeparatedText() {
  const WindowDriver driver;
  driver.SetData("FF FF");
  ValueSearchWindow* window = OpenWithShortcut(driver);
  QVERIFY(window != nullptr);
  QVERIFY(Search(*window, "-1"));
  QTableView& table = *window->Table();
  QCOMPARE(table.model()->rowCount(), 3);  // BYTE at 0 and 1, WORD at 0
  table.setFocus();
  table.setCurrentIndex(table.model()->index(0, 0));
  // Shift+Down adds the second row to the current one; the third, the BYTE at 1, stays out of the
  // copy.
  QTest::keyClick(&table, Qt::Key_Down, Qt::ShiftModifier);
  QTest::keyClick(&table, Qt::Key_C, Qt::ControlModifier);
  // Five cells to a line in the table's order, without headers, and a line break after the last
  // row too.
  QCOMPARE(QGuiApplication::clipboard()->text(),
           QStringLiteral("0\tBYTE 有符号\tABCD、BADC、DCBA、CDAB\tFF\t-1\n"
                          "0\tWORD 有符号\tABCD、BADC、DCBA、CDAB\tFF FF\t-1\n"));
}

void ValueSearchWindowTest::theKeyboardReachesEveryRow() {
  const WindowDriver driver;
  // 1 as a BYTE at every other byte: 40 hits, more than the table shows at once.
  QString data;
  // Two bytes each time, so the hit in row n is at byte 2n. The FF keeps longer types from reading
  // 1.
  for (int i = 0; i < 40; ++i) {
    data += QStringLiteral("01 FF ");
  }
  driver.SetData(data);
  ValueSearchWindow* window = OpenWithShortcut(driver);
  QVERIFY(window != nullptr);
  QVERIFY(Search(*window, "1"));
  QCOMPARE(window->Table()->model()->rowCount(), 40);
  // Tab from the value box: 查找, the two families, the summary, the table.
  QVERIFY(QTest::qWaitForWindowActive(window));
  window->ValueBox()->setFocus();
  for (int step = 0; step < 5; ++step) {
    // Each Tab goes to the widget that has the focus by then, so the tab order itself is tested.
    // Sent to a fixed widget, the keys would not walk along it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  }
  QCOMPARE(QApplication::focusWidget(), window->Table());
  QTest::keyClick(window->Table(), Qt::Key_End, Qt::ControlModifier);
  // Row 39 is the last of 40; its hit is at byte 2 × 39 = 78.
  QCOMPARE(window->Table()->currentIndex().row(), 39);
  QTest::keyClick(window->Table(), Qt::Key_Return);
  QCOMPARE(driver.Text("txtPos"), QStringLiteral("78"));
  // Choosing a hit leaves the table's current row in place, so Up goes on from there to row 38, at
  // byte 76.
  QTest::keyClick(window->Table(), Qt::Key_Up);
  QTest::keyClick(window->Table(), Qt::Key_Return);
  QCOMPARE(driver.Text("txtPos"), QStringLiteral("76"));
}

void ValueSearchWindowTest::screenReadersReadTheColumnNames() {
  const WindowDriver driver;
  driver.SetData("01 02");
  ValueSearchWindow* window = OpenWithShortcut(driver);
  QVERIFY(window != nullptr);
  QVERIFY(Search(*window, "258"));
  QAccessibleInterface* table = QAccessible::queryAccessibleInterface(window->Table());
  // Checked before use, since the calls below go through the table interface.
  QVERIFY(table != nullptr && table->tableInterface() != nullptr);
  QCOMPARE(table->text(QAccessible::Name), QStringLiteral("查找结果"));
  const QStringList expected = {"位置", "类型", "字节序", "字节", "读数"};
  for (int column = 0; column < expected.size(); ++column) {
    // Row 0 exists because the search for 258 has a hit; a header is asked for through a cell, as
    // a screen reader does when it moves along a row.
    QAccessibleInterface* cell = table->tableInterface()->cellAt(0, column);
    QVERIFY(cell != nullptr && cell->tableCellInterface() != nullptr);
    const QList<QAccessibleInterface*> headers = cell->tableCellInterface()->columnHeaderCells();
    QCOMPARE(headers.size(), 1);
    // Registering hands the header's interface to Qt, which then frees it; this is done once for
    // each interface.
    QAccessible::registerAccessibleInterface(headers.front());
    QCOMPARE(headers.front()->text(QAccessible::Name), expected[column]);
  }
  // A cell's name is the text it shows, so the reading is spoken under its column header.
  QCOMPARE(table->tableInterface()->cellAt(0, kReading)->text(QAccessible::Name),
           QStringLiteral("258"));
}

QTEST_MAIN(ValueSearchWindowTest)
#include "value_search_window_test.moc"
