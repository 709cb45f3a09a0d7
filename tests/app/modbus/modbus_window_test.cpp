/*
 * Drives the Modbus window through the main window as a user would, with keys, clicks and menus,
 * and checks the tables, the status text and what gets selected in the data text. A read runs on a
 * worker, so its results are waited for, while its start and its cancelling are checked at once.
 * Tests of a running read first let the opening read finish, then install a gate that holds later
 * splits until the test opens it or the read is cancelled. Most cases share one request and its
 * answer, four registers from address 10.
 */
#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QThread>

#include <atomic>
#include <memory>

#include "app/modbus/modbus_runner.h"
#include "app/modbus/modbus_window.h"
#include "tests/app/window_driver.h"
#include "tests/support/modbus_frames.h"

using app::ModbusWindow;
using app::testing::WindowDriver;

namespace {

// Column numbers of the frame table, passed to Cell and ClickCell. They have to follow the model's
// column order: one inserted in the model shifts all after it here.
enum FrameColumn {
  kNumber,
  kPosition,
  kTime,
  kDirection,
  kTransaction,
  kRole,
  kUnit,
  kFunction,
  kAddress,
  kQuantity,
  kByteCount,
  kData,
  kCheck,
  kPair
};
// The gaps stand for columns not named here: four DWORD columns start at 5, so the first FLOAT is
// column 9, and CDAB, the last of its four byte orders, is column 12.
enum RegisterColumn {
  kRegisterAddress,
  kReference,
  kHex,
  kUnsigned,
  kSigned,
  kDwordAbcd,
  kFloatAbcd = kDwordAbcd + 4,
  kFloatCdab = kFloatAbcd + 3
};
// Values of the main window's "radioType" choice, also compared with Options().type, so the order
// matters. The comparisons write int{...} because QCOMPARE wants both sides of one type.
enum Type { kBit, kByte, kWord, kDword, kFloat, kString };

// Gives n bytes as 3n - 1 characters: two upper-case digits for each and a space between
// neighbours. The tests work out text positions from this, and compare selections with it letter
// by letter.
QString Spaced(const support::Bytes& bytes) {
  QString text;
  for (const std::uint8_t byte : bytes) {
    text += (text.isEmpty() ? QString() : QStringLiteral(" ")) +
            QStringLiteral("%1").arg(byte, 2, 16, QLatin1Char('0')).toUpper();
  }
  return text;
}

// Eight bytes with the unit and the CRC, asking for 4 registers from address 0x000A, which is 10
// or, as a reference, 40011.
const support::Bytes kRead = support::RtuFrame(1, {0x03, 0x00, 0x0A, 0x00, 0x04});
// 23.5 as a FLOAT, then 1.0 with its words swapped (CDAB).
const support::Bytes kAnswer =
    support::RtuFrame(1, {0x03, 0x08, 0x41, 0xBC, 0x00, 0x00, 0x00, 0x00, 0x3F, 0x80});

// Null until the window is first opened. A closed window can still be read by the tests, as
// closing hides it without deleting it.
ModbusWindow* Found(const WindowDriver& driver) {
  return driver.Window().findChild<ModbusWindow*>();
}

QAction* ActionNamed(const QMenu& menu, const QString& text) {
  for (QAction* action : menu.actions()) {
    if (action->text() == text) {
      return action;
    }
  }
  return nullptr;
}

// Opens the window and waits until it has read the data.
ModbusWindow* OpenWithShortcut(const WindowDriver& driver) {
  driver.Data()->setFocus();
  QTest::keyClick(driver.Data(), Qt::Key_M, Qt::ControlModifier);
  ModbusWindow* window = Found(driver);
  // Exposure comes first, then the decoding, which arrives from the worker while qWaitFor runs the
  // event loop. A timeout in either gives null, which the callers check before they use the
  // window.
  if (window == nullptr || !QTest::qWaitForWindowExposed(window) ||
      !QTest::qWaitFor([window] { return window->Decoding() != nullptr; })) {
    return nullptr;
  }
  return window;
}

QString Cell(const QTableView& table, int row, int column) {
  return table.model()->data(table.model()->index(row, column)).toString();
}

void ClickCell(QTableView& table, int row, int column) {
  // The later columns can lie outside the view, where a click at their rectangle would miss the
  // viewport; scrolling first brings the cell under the click.
  table.scrollTo(table.model()->index(row, column));
  const QRect rect = table.visualRect(table.model()->index(row, column));
  QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, rect.center());
}

// Where the splits of the window's reads wait, on the worker, until the
// test lets them go on or they are cancelled. A split on the window's own
// thread would hold the test there too: it gives up after a few seconds, and
// the test then fails instead of hanging.
struct SplitGate {
  std::atomic<bool> open{false};
  std::atomic<int> held{0};       // splits that came to it while it was shut
  std::atomic<int> cancelled{0};  // of them, those that left it cancelled
};

std::shared_ptr<SplitGate> HoldSplits(const WindowDriver& driver) {
  auto gate = std::make_shared<SplitGate>();
  auto* runner = driver.Window().findChild<app::ModbusRunner*>();
  if (runner == nullptr) {
    return nullptr;
  }
  // The pause holds its own share of the gate, so the gate outlives the test function if a split
  // is still waiting when that returns. Call this after the window has opened, or the opening read
  // would be held too.
  runner->SetSplitPause([gate](const std::atomic<bool>& cancel) {
    if (gate->open) {
      return;
    }
    // Counted before the wait, so a test that sees held rise knows that the split is inside. A
    // split that finds the gate open is not counted.
    ++gate->held;
    const QDeadlineTimer patience(5000);
    while (!gate->open && !cancel && !patience.hasExpired()) {
      QThread::msleep(1);
    }
    // Tells a cancelled split from one let go by the gate or by the end of its patience; those two
    // leave the count as it is.
    if (cancel) {
      ++gate->cancelled;
    }
  });
  return gate;
}

void ClickRead(const ModbusWindow& window) {
  QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("btRead")), Qt::LeftButton);
}

// The main window active, for its shortcuts. (It counts as active for
// qWaitForWindowActive while its companion is.)
bool ActivateMain(const WindowDriver& driver) {
  driver.Window().activateWindow();
  return QTest::qWaitFor([&driver] { return QApplication::activeWindow() == &driver.Window(); });
}

QString Selected(const WindowDriver& driver) {
  // The selection comes from the window's state, not from the edit widget, so a match shows that
  // the choice has reached the state as well.
  const analysis::TextControl& data = driver.Window().State().txtData;
  return driver.DataText().mid(data.SelStart(), data.SelLength());
}

}  // namespace

class ModbusWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void opens_data();
  void opens();
  void aChosenFrameAndRegisterSelectTheirBytes();
  void theCheckColumnSaysWhatTheCrcShouldBe();
  void aForcedFramingReadsTheSameBytesAgain();
  void anEditDropsTheFrames();
  void aLongReadShowsItsProgressAndEscapeCancelsIt();
  void closingTheWindowCancelsTheRead();
  void aNewReadCancelsTheRunningOne();
  void theMainWindowAnswersWhileAReadRuns();
  void aScreenshotOfAPairedExchange();
};

void ModbusWindowTest::opens_data() {
  QTest::addColumn<bool>("byMenu");
  QTest::newRow("Ctrl+M") << false;
  QTest::newRow("the data text's menu") << true;
}

void ModbusWindowTest::opens() {
  QFETCH(bool, byMenu);
  const WindowDriver driver;
  driver.SetData(Spaced(kRead) + QStringLiteral(" ") + Spaced(kAnswer));
  // Kept to show that opening the second window neither moves nor resizes the main one.
  const QRect mainGeometry = driver.Window().geometry();
  QCOMPARE(Found(driver), nullptr);
  ModbusWindow* window = nullptr;
  if (byMenu) {
    driver.RightClickAt(0);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(menu != nullptr);
    QAction* open = ActionNamed(*menu, QStringLiteral("Modbus 帧…"));
    QVERIFY(open != nullptr);
    QCOMPARE(open->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_M));
    menu->close();
    // The action has to be looked up while the menu is the active popup; it is triggered once the
    // popup has gone. The window exists as soon as trigger returns, but its frames come later.
    open->trigger();
    window = Found(driver);
    QVERIFY(window != nullptr && QTest::qWaitForWindowExposed(window));
    QTRY_VERIFY(window->Decoding() != nullptr);
  } else {
    window = OpenWithShortcut(driver);
    QVERIFY(window != nullptr);
  }
  QVERIFY(window->isWindow());
  QCOMPARE(window->windowTitle(), QStringLiteral("Modbus 帧"));
  QCOMPARE(window->windowModality(), Qt::NonModal);
  QCOMPARE(driver.Window().geometry(), mainGeometry);
  const QTableView& frames = *window->Frames();
  QCOMPARE(frames.model()->rowCount(), 2);
  QCOMPARE(Cell(frames, 0, kRole), QStringLiteral("请求"));
  QCOMPARE(Cell(frames, 1, kRole), QStringLiteral("响应"));
  QCOMPARE(Cell(frames, 1, kFunction), QStringLiteral("03 读保持寄存器"));
  // The answer's own bytes hold a byte count and data but no address, so the 10 has to come from
  // the request it is paired with.
  QCOMPARE(Cell(frames, 1, kAddress), QStringLiteral("10（40011）"));
  QVERIFY(window->Status()->text().contains(QStringLiteral("配对 1 对")));
}

void ModbusWindowTest::aChosenFrameAndRegisterSelectTheirBytes() {
  const WindowDriver driver;
  driver.SetData(Spaced(kRead) + QStringLiteral("\n") + Spaced(kAnswer));
  ModbusWindow* window = OpenWithShortcut(driver);
  QVERIFY(window != nullptr);
  ClickCell(*window->Frames(), 1, kData);
  QCOMPARE(Selected(driver), Spaced(kAnswer));
  // Eight bytes and a line break (two characters) before it.
  QCOMPARE(driver.Text(QStringLiteral("txtPos")), QStringLiteral("9"));
  QCOMPARE(Cell(*window->Frames(), 1, kPosition), QStringLiteral("9"));
  QTableView& registers = *window->RegisterTable();
  QCOMPARE(registers.model()->rowCount(), 4);
  QVERIFY(window->Caption()->text().contains(QStringLiteral("40011–40014")));
  QCOMPARE(Cell(registers, 0, kFloatAbcd), QStringLiteral("23.5"));
  // Registers 0 and 1 hold 41 BC 00 00, which is 23.5 in plain order. The click also has to switch
  // the main window to FLOAT, or its decimal field would not show the same value.
  ClickCell(registers, 0, kFloatAbcd);
  QCOMPARE(Selected(driver), QStringLiteral("41 BC 00 00"));
  QCOMPARE(driver.Options().type, int{kFloat});
  QCOMPARE(driver.Text(QStringLiteral("txt10")), QStringLiteral("23.5"));
  // The same register pair as CDAB: the window reads it in that order.
  ClickCell(registers, 2, kFloatCdab);
  QCOMPARE(Selected(driver), QStringLiteral("00 00 3F 80"));
  QCOMPARE(driver.Options().order, 3);
  QCOMPARE(driver.Text(QStringLiteral("txt10")), QStringLiteral("1"));
  // A single register after two FLOAT pairs: the type has to go back to WORD and the selection
  // shrink to two bytes.
  ClickCell(registers, 1, kUnsigned);
  QCOMPARE(Selected(driver), QStringLiteral("00 00"));
  QCOMPARE(driver.Options().type, int{kWord});
  QCOMPARE(driver.Text(QStringLiteral("txt10")), QStringLiteral("0"));
  // The frames stay: choosing selected bytes, it did not read them again.
  QCOMPARE(window->Frames()->model()->rowCount(), 2);
}

void ModbusWindowTest::theCheckColumnSaysWhatTheCrcShouldBe() {
  const WindowDriver driver;
  support::Bytes broken = kAnswer;
  // Changes the second CRC byte alone. The cell still has to name both bytes of the right CRC, in
  // the order they have in the frame, so the expected text is taken from the intact answer.
  broken.back() = 0x00;
  driver.SetData(Spaced(kRead) + QStringLiteral(" ") + Spaced(broken));
  ModbusWindow* window = OpenWithShortcut(driver);
  QVERIFY(window != nullptr);
  QCOMPARE(Cell(*window->Frames(), 0, kCheck), QStringLiteral("✔"));
  QCOMPARE(Cell(*window->Frames(), 1, kCheck),
           QStringLiteral("✘ 应为 ") + Spaced({kAnswer[kAnswer.size() - 2], kAnswer.back()}));
  QVERIFY(window->Status()->text().contains(QStringLiteral("校验错误 1 帧")));
}

void ModbusWindowTest::aForcedFramingReadsTheSameBytesAgain() {
  const WindowDriver driver;
  driver.SetData(Spaced(kRead) + QStringLiteral(" ") + Spaced(kAnswer));
  ModbusWindow* window = OpenWithShortcut(driver);
  QVERIFY(window != nullptr);
  ClickCell(*window->Frames(), 0, kData);  // selects only the request
  QComboBox& framing = *window->FramingBox();
  framing.setFocus();
  QTest::keyClick(&framing, Qt::Key_Down);  // Modbus RTU
  // The first key press already asks for a read as RTU. Waiting below for a status that starts
  // with the TCP name keeps that earlier reading from being taken for this one.
  QTest::keyClick(&framing, Qt::Key_Down);  // Modbus TCP
  QCOMPARE(framing.currentText(), QStringLiteral("Modbus TCP"));
  QTRY_VERIFY(window->Status()->text().startsWith(QStringLiteral("Modbus TCP：")));
  QVERIFY(window->Status()->text().contains(QStringLiteral("没有找到 Modbus 帧")));
  // As TCP the bytes hold no frame: skipped, and a header whose length runs past the end.
  for (int row = 0; row < window->Frames()->model()->rowCount(); ++row) {
    QVERIFY(Cell(*window->Frames(), row, kCheck).isEmpty());
  }
  QTest::keyClick(&framing, Qt::Key_Up);
  QTRY_VERIFY(window->Status()->text().startsWith(QStringLiteral("Modbus RTU：")));
  // Two rows although just the request is selected: a change of framing reads again the bytes of
  // the last read, not the present selection.
  QCOMPARE(window->Frames()->model()->rowCount(), 2);
}

void ModbusWindowTest::anEditDropsTheFrames() {
  const WindowDriver driver;
  driver.SetData(Spaced(kRead));
  ModbusWindow* window = OpenWithShortcut(driver);
  QVERIFY(window != nullptr);
  QCOMPARE(window->Frames()->model()->rowCount(), 1);
  driver.Window().activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&driver.Window()));
  driver.ClickAt(0);
  QTest::keyClick(driver.Data(), Qt::Key_A);
  // Checked with no wait after the key: the frames have to go while the edit is handled, since
  // their positions no longer fit the text.
  QCOMPARE(window->Frames()->model()->rowCount(), 0);
  QVERIFY(window->Status()->text().contains(QStringLiteral("数据文本已改变")));
}

void ModbusWindowTest::aLongReadShowsItsProgressAndEscapeCancelsIt() {
  const WindowDriver driver;
  driver.SetData(Spaced(kRead) + QStringLiteral(" ") + Spaced(kAnswer));
  ModbusWindow* window = OpenWithShortcut(driver);
  QVERIFY(window != nullptr);
  const std::shared_ptr<SplitGate> gate = HoldSplits(driver);
  QVERIFY(gate != nullptr);
  QElapsedTimer clock;
  // Started before the click, so the time measured is never shorter than the read's own, and the
  // check for 200 ms below cannot fail by a late start.
  clock.start();
  ClickRead(*window);
  QCOMPARE(window->Status()->text(), QStringLiteral("正在读取…（Esc 取消）"));
  QTRY_COMPARE(gate->held.load(), 1);
  // Past 200 ms, not before, the progress shows.
  const QProgressBar& progress = *window->ProgressBar();
  QTRY_VERIFY(progress.isVisible());
  QVERIFY(clock.elapsed() >= 200);
  // The split is still held, so the read cannot be complete and the bar has to stand short of its
  // end.
  QVERIFY(progress.value() < progress.maximum());

  // The same key has two meanings by state: during a read it cancels and leaves the window open,
  // and without one it closes the window, as the end of this test shows.
  QTest::keyClick(window->Frames(), Qt::Key_Escape);
  QCOMPARE(window->Status()->text(), QStringLiteral("已取消读取"));
  QVERIFY(!progress.isVisible());
  QVERIFY(window->isVisible());
  QTRY_COMPARE(gate->cancelled.load(), 1);
  // Nothing comes later from the cancelled read; the frames read before stay.
  QTest::qWait(100);
  QCOMPARE(window->Status()->text(), QStringLiteral("已取消读取"));
  QCOMPARE(window->Frames()->model()->rowCount(), 2);
  // Now Escape closes the window.
  QTest::keyClick(window->Frames(), Qt::Key_Escape);
  QVERIFY(!window->isVisible());
}

void ModbusWindowTest::closingTheWindowCancelsTheRead() {
  const WindowDriver driver;
  driver.SetData(Spaced(kRead) + QStringLiteral(" ") + Spaced(kAnswer));
  ModbusWindow* window = OpenWithShortcut(driver);
  QVERIFY(window != nullptr);
  const std::shared_ptr<SplitGate> gate = HoldSplits(driver);
  QVERIFY(gate != nullptr);
  ClickRead(*window);
  QTRY_COMPARE(gate->held.load(), 1);
  QVERIFY(window->close());
  QTRY_COMPARE(gate->cancelled.load(), 1);
  QCOMPARE(window->Status()->text(), QStringLiteral("已取消读取"));
}

void ModbusWindowTest::aNewReadCancelsTheRunningOne() {
  const WindowDriver driver;
  driver.SetData(Spaced(kRead) + QStringLiteral(" ") + Spaced(kAnswer));
  ModbusWindow* window = OpenWithShortcut(driver);
  QVERIFY(window != nullptr);
  const std::shared_ptr<SplitGate> gate = HoldSplits(driver);
  QVERIFY(gate != nullptr);
  // Counts how often frames are put into the table. Made after the opening read, so it starts from
  // 0, and a result from the cancelled read would show as an extra reset.
  QSignalSpy shown(window->Frames()->model(), &QAbstractItemModel::modelReset);
  ClickRead(*window);  // both frames
  QTRY_COMPARE(gate->held.load(), 1);
  // The request alone, from the main window.
  QVERIFY(ActivateMain(driver));
  // The request takes 23 characters: eight bytes of two digits and seven spaces. These steps have
  // to end within the gate's five seconds, or the first split goes on uncancelled.
  driver.SelectWithKeyboard(0, static_cast<int>(Spaced(kRead).size()));
  driver.Data()->setFocus();
  QTest::keyClick(driver.Data(), Qt::Key_M, Qt::ControlModifier);
  QTRY_COMPARE(gate->cancelled.load(), 1);
  // The second read waits at the same shut gate, so at this point neither read has delivered and
  // the spy still has to stand at 0.
  QTRY_COMPARE(gate->held.load(), 2);
  QCOMPARE(window->Status()->text(), QStringLiteral("正在读取…（Esc 取消）"));
  QCOMPARE(shown.count(), 0);
  gate->open = true;
  QTRY_COMPARE(shown.count(), 1);
  QCOMPARE(window->Frames()->model()->rowCount(), 1);
  QVERIFY(window->Status()->text().contains(QStringLiteral("：1 帧")));
  // Gives the cancelled read a last chance to deliver; the count has to stay at the new read's one
  // reset.
  QTest::qWait(100);
  QCOMPARE(shown.count(), 1);
}

void ModbusWindowTest::theMainWindowAnswersWhileAReadRuns() {
  const WindowDriver driver;
  driver.SetData(Spaced(kRead) + QStringLiteral(" ") + Spaced(kAnswer));
  ModbusWindow* window = OpenWithShortcut(driver);
  QVERIFY(window != nullptr);
  const std::shared_ptr<SplitGate> gate = HoldSplits(driver);
  QVERIFY(gate != nullptr);
  ClickRead(*window);
  QTRY_COMPARE(gate->held.load(), 1);
  QVERIFY(ActivateMain(driver));
  // A data type chosen and a click on the answer's first register: the main
  // window reads it while the split waits.
  driver.Choose(QStringLiteral("radioType"), kByte);
  // The answer starts at 23 + 1 = 24. Three bytes of three characters each come before its data,
  // so 24 + 9 = 33 is the first digit of "41", which is 65 in decimal.
  const int answer = static_cast<int>(Spaced(kRead).size()) + 1;
  driver.ClickAt(answer + 9);  // inside "41"
  QCOMPARE(driver.Options().type, int{kByte});
  QCOMPARE(Selected(driver), QStringLiteral("41"));
  QCOMPARE(driver.Text(QStringLiteral("txt10")), QStringLiteral("65"));
  QCOMPARE(window->Status()->text(), QStringLiteral("正在读取…（Esc 取消）"));
  // Choosing a type and clicking in the text must not disturb the read: it is still held, and once
  // let go it delivers both frames.
  QCOMPARE(gate->cancelled.load(), 0);
  gate->open = true;
  QTRY_VERIFY(window->Status()->text().contains(QStringLiteral("配对 1 对")));
  QCOMPARE(window->Frames()->model()->rowCount(), 2);
}

// With VEXLOR_MODBUS_SCREENSHOT set (under a real X server), the screen with
// a paired request and response chosen, for the README.
void ModbusWindowTest::aScreenshotOfAPairedExchange() {
  const QString path = qEnvironmentVariable("VEXLOR_MODBUS_SCREENSHOT");
  if (path.isEmpty()) {
    QSKIP("only to make the README's picture");
  }
  const WindowDriver driver;
  driver.Window().move(10, 10);
  // Three exchanges in a log with times and directions. Function 06 is answered by an echo, so the
  // second pair has the same bytes twice and differs by TX and RX. The last answer is an
  // exception: 0x83 is function 0x03 with its top bit set.
  driver.SetData(QStringLiteral("[09:30:15.204] TX: ") + Spaced(kRead) +
                 QStringLiteral("\n[09:30:15.231] RX: ") + Spaced(kAnswer) +
                 QStringLiteral("\n[09:30:16.204] TX: ") +
                 Spaced(support::RtuFrame(2, {0x06, 0x00, 0x01, 0x00, 0x03})) +
                 QStringLiteral("\n[09:30:16.219] RX: ") +
                 Spaced(support::RtuFrame(2, {0x06, 0x00, 0x01, 0x00, 0x03})) +
                 QStringLiteral("\n[09:30:17.204] TX: ") +
                 Spaced(support::RtuFrame(3, {0x03, 0x01, 0xF4, 0x00, 0x02})) +
                 QStringLiteral("\n[09:30:17.240] RX: ") +
                 Spaced(support::RtuFrame(3, {0x83, 0x02})));
  // Without a window manager no window is active for the shortcut: the menu opens it.
  driver.RightClickAt(0);
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  QVERIFY(menu != nullptr);
  QAction* open = ActionNamed(*menu, QStringLiteral("Modbus 帧…"));
  QVERIFY(open != nullptr);
  menu->close();
  open->trigger();
  ModbusWindow* window = Found(driver);
  QVERIFY(window != nullptr && QTest::qWaitForWindowExposed(window));
  QTRY_VERIFY(window->Decoding() != nullptr);
  // The whole response read as a STRING: as a WORD its 13 bytes would leave an
  // integer error in the error panel, where it stays after later readings.
  driver.Choose(QStringLiteral("radioType"), kString);
  ClickCell(*window->Frames(), 1, kRole);
  ClickCell(*window->RegisterTable(), 0, kFloatAbcd);
  QCOMPARE(driver.Text(QStringLiteral("txt10")), QStringLiteral("23.5"));
  QCOMPARE(driver.StatusPanel(2), QString());
  // Clicking the FLOAT column may have scrolled the table sideways; the picture should begin at
  // the first columns.
  window->Frames()->horizontalScrollBar()->setValue(0);
  window->RegisterTable()->horizontalScrollBar()->setValue(0);
  // Lets the windows finish painting, as the grab takes what is on the screen at that moment. A
  // picture that cannot be saved fails the test.
  QTest::qWait(300);
  QVERIFY(QGuiApplication::primaryScreen()->grabWindow(0).save(path));
}

QTEST_MAIN(ModbusWindowTest)
#include "modbus_window_test.moc"
