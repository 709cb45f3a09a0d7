// 字段表 through real events: opened from the main window, a field added from
// its analysis, edited in the window, cells and points chosen, the plot
// zoomed and panned, the table exported and copied, the field list saved
// and opened.

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "app/fields/field_plot.h"
#include "app/fields/fields_companion.h"
#include "app/fields/fields_window.h"
#include "app/modbus/modbus_window.h"
#include "tests/app/window_driver.h"
#include "tests/support/modbus_frames.h"
#include "textview/line_box.h"

using app::FieldListModel;
using app::FieldPlot;
using app::FieldsCompanion;
using app::FieldsWindow;
using app::testing::WindowDriver;

namespace {

enum Type { kBit, kByte, kWord, kDword, kFloat, kString };
using Options = app::testing::ShownOptions;

// Three frames with time stamps: a WORD at byte 2 (235, 236, 240) and a
// status BYTE at byte 4.
const QString kLog = QStringLiteral(
    "[12:00:00.000] 01 03 00 EB 05\n"
    "[12:00:00.500] 01 03 00 EC 00\n"
    "[12:00:01.000] 01 03 00 F0 03");

FieldsCompanion* Companion(const WindowDriver& driver) {
  return driver.Window().findChild<FieldsCompanion*>();
}

FieldsWindow* Found(const WindowDriver& driver) {
  return driver.Window().findChild<FieldsWindow*>();
}

// The reading after an edit of the data, the fields or the lines has arrived.
bool Settled(const WindowDriver& driver) {
  FieldsWindow* window = Found(driver);
  return QTest::qWaitFor(
      [&] { return !Companion(driver)->Reading() && !window->Frames()->Stale(); }, 10000);
}

FieldsWindow* OpenWithShortcut(const WindowDriver& driver) {
  driver.Data()->setFocus();
  QTest::keyClick(driver.Data(), Qt::Key_T, Qt::ControlModifier);
  FieldsWindow* window = Found(driver);
  if (window == nullptr || !QTest::qWaitForWindowExposed(window) || !Settled(driver)) {
    return nullptr;
  }
  return window;
}

QMenu* OpenMenu() {
  return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

QAction* ActionNamed(const QMenu& menu, const QString& text) {
  for (QAction* action : menu.actions()) {
    if (action->text() == text) {
      return action;
    }
  }
  return nullptr;
}

// Right-clicks at the position and clicks the menu's item.
bool ChooseFromMenu(const WindowDriver& driver, int position, const QString& item) {
  driver.RightClickAt(position);
  QMenu* menu = OpenMenu();
  if (menu == nullptr) {
    return false;
  }
  QAction* action = ActionNamed(*menu, item);
  if (action == nullptr) {
    return false;
  }
  QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
  return true;
}

// Types as a user does: ASCII on the keyboard, the rest through the input
// method, which commits the text.
void Type(QWidget* box, const QString& text) {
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

// Enter in a cell's editor: the delegate commits on the next turn of the
// event loop, and the editor goes.
bool Commit(QWidget* editor) {
  const QPointer<QWidget> open(editor);
  QTest::keyClick(editor, Qt::Key_Return);
  return QTest::qWaitFor([&] { return open.isNull() || !open->isVisible(); }, 5000);
}

QString Cell(const FieldsWindow& window, int row, int column) {
  const QAbstractItemModel& model = *window.Table()->model();
  return model.data(model.index(row, column)).toString();
}

QString Header(const FieldsWindow& window, int column) {
  return window.Table()->model()->headerData(column, Qt::Horizontal).toString();
}

void ClickCell(QTableView& table, int row, int column) {
  const QModelIndex index = table.model()->index(row, column);
  table.scrollTo(index);
  QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, table.visualRect(index).center());
}

// Types into the cell's editor as a user does: double-click, the text, Enter.
void TypeIntoCell(QTableView& table, int row, int column, const QString& text) {
  const QModelIndex index = table.model()->index(row, column);
  const QPoint at = table.visualRect(index).center();
  QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, at);
  QTest::mouseDClick(table.viewport(), Qt::LeftButton, {}, at);
  auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  QVERIFY(editor != nullptr);
  editor->selectAll();
  QTest::keyClick(editor, Qt::Key_Delete);
  Type(editor, text);
  QVERIFY(Commit(editor));
}

// A field the way a user adds it: a click on its first byte, which snaps to
// the type, then 添加为字段 and its name.
void AddField(const WindowDriver& driver, int position, const Options& options,
              const QString& name) {
  driver.SetOptions(options);
  driver.ClickAt(position);
  QVERIFY(ChooseFromMenu(driver, position, QStringLiteral("添加为字段")));
  FieldsWindow* window = Found(driver);
  QVERIFY(window != nullptr);
  auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  QVERIFY(editor != nullptr);
  QVERIFY(window->isAncestorOf(editor));
  Type(editor, name);
  QVERIFY(Commit(editor));
  QVERIFY(Settled(driver));
}

QByteArray ReadBytes(const QString& path) {
  QFile file(path);
  file.open(QIODevice::ReadOnly);
  return file.readAll();
}

QString ReadText(const QString& path) {
  return QString::fromUtf8(ReadBytes(path));
}

// The file jobs ended, `count` of them since the spy began: a job may end
// while the click that started it is still being delivered, before a wait
// would begin.
bool JobsEnded(const QSignalSpy& ended, int count) {
  return QTest::qWaitFor([&] { return ended.count() >= count; }, 10000);
}

// A log of many frames: a slow wave in a WORD at byte 2.
QString LongLog(int frames) {
  QString log;
  for (int frame = 0; frame < frames; ++frame) {
    // Noise of a few counts and a spike now and then.
    const int value = 2000 + static_cast<int>(1000 * std::sin(frame / 300.0)) +
                      (frame * 7919 % 13) - 6 + (frame % 400 == 170 ? 250 : 0);
    log += QStringLiteral("[%1:%2:%3.%4] 01 03 %5 %6 %7\n")
               .arg(10 + frame / 36000)
               .arg(frame / 600 % 60, 2, 10, QLatin1Char('0'))
               .arg(frame / 10 % 60, 2, 10, QLatin1Char('0'))
               .arg(frame % 10 * 100, 3, 10, QLatin1Char('0'))
               .arg(value >> 8, 2, 16, QLatin1Char('0'))
               .arg(value & 0xFF, 2, 16, QLatin1Char('0'))
               .arg(frame % 40 == 0 ? 1 : 0, 2, 16, QLatin1Char('0'))
               .toUpper();
  }
  return log;
}

QString Spaced(const support::Bytes& bytes) {
  QString text;
  for (const std::uint8_t byte : bytes) {
    text += (text.isEmpty() ? QString() : QStringLiteral(" ")) +
            QStringLiteral("%1").arg(byte, 2, 16, QLatin1Char('0')).toUpper();
  }
  return text;
}

// A serial monitor's log of two polls of holding registers 10..13: 23.5 and
// then 24 as a FLOAT in the first two, a WORD of 7 and then 8 in the last.
QString ModbusLog(std::uint8_t last = 0x08) {
  const support::Bytes read = support::RtuFrame(1, {0x03, 0x00, 0x0A, 0x00, 0x04});
  const support::Bytes first =
      support::RtuFrame(1, {0x03, 0x08, 0x41, 0xBC, 0x00, 0x00, 0x00, 0x00, 0x00, 0x07});
  const support::Bytes second =
      support::RtuFrame(1, {0x03, 0x08, 0x41, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, last});
  return QStringLiteral("[10:00:00.000] TX ") + Spaced(read) +
         QStringLiteral("\n[10:00:00.050] RX ") + Spaced(first) +
         QStringLiteral("\n[10:00:01.000] TX ") + Spaced(read) +
         QStringLiteral("\n[10:00:01.050] RX ") + Spaced(second);
}

// Opened from the data text's menu, which another window's focus does not
// keep from the main window.
app::ModbusWindow* OpenModbus(const WindowDriver& driver) {
  if (!ChooseFromMenu(driver, 0, QStringLiteral("Modbus 帧…"))) {
    return nullptr;
  }
  auto* window = driver.Window().findChild<app::ModbusWindow*>();
  if (window == nullptr || !QTest::qWaitForWindowExposed(window) ||
      !QTest::qWaitFor([window] { return window->Decoding() != nullptr; })) {
    return nullptr;
  }
  return window;
}

bool SourceChoosable(const FieldsWindow& window, int index) {
  const auto* items = qobject_cast<const QStandardItemModel*>(window.SourceBox()->model());
  return items->item(index)->isEnabled();
}

// 帧来源 chosen with the keyboard, as a user steps through its items.
void StepSource(FieldsWindow& window, Qt::Key key) {
  window.SourceBox()->setFocus();
  QTest::keyClick(window.SourceBox(), key);
}

}  // namespace

class FieldsWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void opensFromTheMenuAndTheShortcut();
  void aFieldComesFromTheAnalysis();
  void addingAsAFieldSaysWhyItCannot();
  void editingAFieldReadsAgain();
  void aChosenCellSelectsItsBytes();
  void theSelectedLinesAreTheFrames();
  void anEditOfTheDataReadsAgain();
  void thePlotZoomsPansAndChoosesAPoint();
  void cellsCopyAsTabSeparatedText();
  void exportAsksBeforeReplacing();
  void theFieldListIsSavedAndOpened();
  void aBadFieldListChangesNothing();
  void aLongReadingShowsItsProgressAndCancels();
  void theModbusResponsesCanBeTheFrames();
  void aListByRegisterOpensWithItsSource();
  void screenshot();
};

void FieldsWindowTest::opensFromTheMenuAndTheShortcut() {
  const WindowDriver driver;
  driver.SetData(kLog);
  const QRect mainGeometry = driver.Window().geometry();
  driver.RightClickAt(20);
  QMenu* menu = OpenMenu();
  QVERIFY(menu != nullptr);
  QAction* open = ActionNamed(*menu, QStringLiteral("字段表…"));
  QVERIFY(open != nullptr);
  QCOMPARE(open->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_T));
  QVERIFY(ActionNamed(*menu, QStringLiteral("添加为字段")) != nullptr);
  menu->close();
  QCOMPARE(Found(driver), nullptr);
  FieldsWindow* window = OpenWithShortcut(driver);
  QVERIFY(window != nullptr);
  QVERIFY(window->isWindow());
  QCOMPARE(window->windowTitle(), QStringLiteral("字段表"));
  QCOMPARE(window->windowModality(), Qt::NonModal);
  QCOMPARE(driver.Window().geometry(), mainGeometry);
  // No fields yet: the frames with their lines and stamps.
  QCOMPARE(window->Table()->model()->rowCount(), 3);
  QCOMPARE(Header(*window, 0), QStringLiteral("行"));
  QCOMPARE(Header(*window, 1), QStringLiteral("时间"));
  QCOMPARE(Cell(*window, 2, 0), QStringLiteral("3"));
  QCOMPARE(Cell(*window, 1, 1), QStringLiteral("12:00:00.500"));
  QCOMPARE(window->Status()->text(), QStringLiteral("共 3 帧"));
  QTest::keyClick(window->Table(), Qt::Key_Escape);
  QVERIFY(!window->isVisible());
  QVERIFY(ChooseFromMenu(driver, 20, QStringLiteral("字段表…")));
  QVERIFY(window->isVisible());
  QCOMPARE(driver.Window().findChildren<FieldsWindow*>().size(), 1);
}

void FieldsWindowTest::aFieldComesFromTheAnalysis() {
  const WindowDriver driver;
  driver.SetData(kLog);
  // "00 EB" of the first line, under WORD in ABCD: 十进制 shows 235.
  const int word = static_cast<int>(driver.DataText().indexOf("00 EB"));
  AddField(driver, word, {kWord, 0, false}, QStringLiteral("温度"));
  QCOMPARE(driver.Text("txt10"), QStringLiteral("235"));
  FieldsWindow* window = Found(driver);
  const frames::fields::Field& field = window->FieldList()->List().fields.at(0);
  QCOMPARE(QString::fromStdU16String(field.name), QStringLiteral("温度"));
  QCOMPARE(field.at, 2u);
  QCOMPARE(field.type, frames::fields::FieldType::kWord);
  QCOMPARE(Header(*window, 2), QStringLiteral("温度"));
  QCOMPARE(Cell(*window, 0, 2), QStringLiteral("235"));
  QCOMPARE(Cell(*window, 1, 2), QStringLiteral("236"));
  QCOMPARE(Cell(*window, 2, 2), QStringLiteral("240"));
  // A signed BYTE in the second line, whose analysis shows -128 for 80.
  driver.SetData(QStringLiteral("01 03 00 EB 05\n01 03 00 EC 80"));
  QVERIFY(Settled(driver));
  const int status = static_cast<int>(driver.DataText().indexOf("80"));
  AddField(driver, status, {kByte, 2, true}, QStringLiteral("状态"));
  QCOMPARE(driver.Text("txt10"), QStringLiteral("-128"));
  // No time stamps now: no column for them.
  QCOMPARE(Header(*window, 1), QStringLiteral("温度"));
  QCOMPARE(Cell(*window, 1, 1), QStringLiteral("236"));
  QCOMPARE(Cell(*window, 1, 2), QStringLiteral("-128"));
  QCOMPARE(Cell(*window, 0, 2), QStringLiteral("5"));
}

void FieldsWindowTest::addingAsAFieldSaysWhyItCannot() {
  const WindowDriver driver;
  driver.SetData(kLog);
  driver.SetOptions({kWord, 0, false});
  // Inside the time stamp: the click does not snap to a frame's bytes.
  driver.SelectWithKeyboard(1, 3);
  QVERIFY(ChooseFromMenu(driver, 2, QStringLiteral("添加为字段")));
  FieldsWindow* window = Found(driver);
  QVERIFY(window != nullptr);
  QCOMPARE(window->FieldList()->rowCount(), 0);
  QCOMPARE(window->Message()->text(),
           QStringLiteral("无法添加为字段：选区从本行的时间戳或方向标记开始，不是帧的字节"));
}

void FieldsWindowTest::editingAFieldReadsAgain() {
  const WindowDriver driver;
  driver.SetData(kLog);
  AddField(driver, static_cast<int>(driver.DataText().indexOf("00 EB")), {kWord, 0, false},
           QStringLiteral("温度"));
  FieldsWindow* window = Found(driver);
  QTableView& editor = *window->FieldEditor();
  TypeIntoCell(editor, 0, FieldListModel::kScale, QStringLiteral("0.1"));
  TypeIntoCell(editor, 0, FieldListModel::kOffset, QStringLiteral("-20"));
  TypeIntoCell(editor, 0, FieldListModel::kUnit, QStringLiteral("°C"));
  QVERIFY(Settled(driver));
  QCOMPARE(Header(*window, 2), QStringLiteral("温度（°C）"));
  QCOMPARE(Cell(*window, 0, 2), QStringLiteral("3.5"));
  QCOMPARE(Cell(*window, 2, 2), QStringLiteral("4.0"));
  // A bad scale says why and changes nothing.
  TypeIntoCell(editor, 0, FieldListModel::kScale, QStringLiteral("0.1x"));
  QCOMPARE(window->Message()->text(),
           QStringLiteral("字段 1：系数：不是数：应为整数或小数，例如 0.1、-40、1.5E-3"));
  QCOMPARE(Cell(*window, 0, 2), QStringLiteral("3.5"));
  // Another type, chosen from its list: the byte at 2 and on as BYTE.
  const QModelIndex type = editor.model()->index(0, FieldListModel::kType);
  QTest::mouseDClick(editor.viewport(), Qt::LeftButton, {}, editor.visualRect(type).center());
  auto* box = qobject_cast<QComboBox*>(QApplication::focusWidget());
  QVERIFY(box != nullptr);
  box->setCurrentIndex(box->findText(QStringLiteral("BYTE")));
  emit box->activated(box->currentIndex());
  QVERIFY(Settled(driver));
  QCOMPARE(window->FieldList()->List().fields.at(0).type, frames::fields::FieldType::kByte);
  QCOMPARE(Cell(*window, 0, 2), QStringLiteral("-20.0"));
  // Named bits: the set bits' names.
  TypeIntoCell(editor, 0, FieldListModel::kAt, QStringLiteral("4"));
  TypeIntoCell(editor, 0, FieldListModel::kScale, QString());
  TypeIntoCell(editor, 0, FieldListModel::kOffset, QString());
  TypeIntoCell(editor, 0, FieldListModel::kBits, QStringLiteral("0=过温; 2=欠压"));
  QVERIFY(Settled(driver));
  QCOMPARE(Cell(*window, 0, 2), QStringLiteral("过温、欠压"));
  QCOMPARE(Cell(*window, 1, 2), QStringLiteral("无"));
  QCOMPARE(Cell(*window, 2, 2), QStringLiteral("过温、位1"));
}

void FieldsWindowTest::aChosenCellSelectsItsBytes() {
  const WindowDriver driver;
  driver.SetData(kLog + QStringLiteral("\n[12:00:01.500] 01 03"));
  AddField(driver, static_cast<int>(driver.DataText().indexOf("00 EB")), {kWord, 1, true},
           QStringLiteral("温度"));
  FieldsWindow* window = Found(driver);
  QCOMPARE(Cell(*window, 1, 2), QStringLiteral("-5120"));  // 00 EC swapped
  // The options of the main window change; choosing the cell sets them back.
  driver.SetOptions({kString, 0, false});
  ClickCell(*window->Table(), 1, 2);
  const int start = static_cast<int>(driver.DataText().indexOf("00 EC"));
  QCOMPARE(driver.Window().State().txtData.SelStart(), start);
  QCOMPARE(driver.Window().State().txtData.SelLength(), 5);
  QCOMPARE(driver.Options(), (Options{kWord, 1, true}));
  QCOMPARE(driver.Text("txt10"), QStringLiteral("-5120"));
  QCOMPARE(driver.Text("txtPos"),
           QString::number(driver.DataText().left(start).remove(' ').size() / 2));
  // The frames stay as they were: one line selected is no choice of lines.
  QCOMPARE(window->Table()->model()->rowCount(), 4);
  QVERIFY(!window->Frames()->Stale());
  // A frame too short for the field says so; choosing it selects its bytes.
  QCOMPARE(Cell(*window, 3, 2), QStringLiteral("帧太短"));
  window->Table()->setFocus();
  window->Table()->setCurrentIndex(window->Table()->model()->index(3, 2));
  QTest::keyClick(window->Table(), Qt::Key_Return);
  const QString selected = driver.DataText().mid(driver.Window().State().txtData.SelStart(),
                                                 driver.Window().State().txtData.SelLength());
  QCOMPARE(selected, QStringLiteral("01 03"));
  QCOMPARE(driver.Text("txt10"), QStringLiteral("-5120"));  // not analysed
}

void FieldsWindowTest::theSelectedLinesAreTheFrames() {
  const WindowDriver driver;
  driver.SetData(kLog);
  FieldsWindow* window = OpenWithShortcut(driver);
  QVERIFY(window != nullptr);
  const QString text = driver.DataText();
  driver.SelectWithKeyboard(static_cast<int>(text.indexOf("00 EC")),
                            static_cast<int>(text.indexOf("00 F0")));
  QVERIFY(Settled(driver));
  QCOMPARE(window->Table()->model()->rowCount(), 2);
  QCOMPARE(Cell(*window, 0, 0), QStringLiteral("2"));
  QCOMPARE(window->Status()->text(), QStringLiteral("共 2 帧（选中的第 2–3 行）"));
  driver.SelectWithKeyboard(3, 5);
  QVERIFY(Settled(driver));
  QCOMPARE(window->Table()->model()->rowCount(), 3);
}

void FieldsWindowTest::anEditOfTheDataReadsAgain() {
  const WindowDriver driver;
  driver.SetData(kLog);
  AddField(driver, static_cast<int>(driver.DataText().indexOf("00 EB")), {kWord, 0, false},
           QStringLiteral("温度"));
  FieldsWindow* window = Found(driver);
  // Typing over the last digit of the first frame's WORD: B becomes C.
  const int digit = static_cast<int>(driver.DataText().indexOf("00 EB")) + 4;
  driver.Data()->setFocus();
  driver.SelectWithKeyboard(digit, digit + 1);
  QTest::keyClick(driver.Data(), Qt::Key_C);
  // At once out of date, then read again without a further event.
  QVERIFY(window->Frames()->Stale());
  QVERIFY(Settled(driver));
  QCOMPARE(Cell(*window, 0, 2), QStringLiteral("236"));
  // A line that stops reading says where.
  driver.Data()->SetSelection(digit, digit + 1);
  QTest::keyClick(driver.Data(), Qt::Key_X);
  QVERIFY(Settled(driver));
  QCOMPARE(Cell(*window, 0, 2), QStringLiteral("第 26 列不是十六进制数字"));
}

void FieldsWindowTest::thePlotZoomsPansAndChoosesAPoint() {
  const WindowDriver driver;
  driver.SetData(LongLog(2000));
  AddField(driver, static_cast<int>(driver.DataText().indexOf("] 01 03 ")) + 8, {kWord, 0, false},
           QStringLiteral("压力"));
  FieldsWindow* window = Found(driver);
  FieldPlot& plot = *window->Plot();
  QCOMPARE(plot.LineCount(), 1u);
  QCOMPARE(plot.XMin(), 1.0);
  QCOMPARE(plot.XMax(), 2000.0);
  // Two thousand frames drawn as the points of the pixel columns.
  QVERIFY(plot.DrawnPoints(0) > 0);
  QVERIFY(plot.DrawnPoints(0) <= 4 * plot.width() + 2);
  // The wheel zooms in around the pointer.
  const QPoint middle = plot.viewport()->rect().center();
  QWheelEvent wheel(middle, plot.viewport()->mapToGlobal(middle), {}, {0, 240}, Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(plot.viewport(), &wheel);
  const double wheeled = plot.XMax() - plot.XMin();
  QVERIFY(wheeled < 1999 * 0.7);
  // Keys: + zooms in, → pans, Home shows everything.
  plot.setFocus();
  QTest::keyClick(&plot, Qt::Key_Plus);
  QCOMPARE(plot.XMax() - plot.XMin(), wheeled / 2);
  const double before = plot.XMin();
  QTest::keyClick(&plot, Qt::Key_Right);
  QVERIFY(plot.XMin() > before);
  QTest::keyClick(&plot, Qt::Key_Home);
  QCOMPARE(plot.XMin(), 1.0);
  QCOMPARE(plot.XMax(), 2000.0);
  // A drag zooms to the range dragged over; Shift and a drag pans.
  const QPoint from = middle - QPoint(60, 0);
  const QPoint to = middle + QPoint(60, 0);
  QTest::mousePress(plot.viewport(), Qt::LeftButton, {}, from);
  QTest::mouseMove(plot.viewport(), from + QPoint(30, 0));
  QTest::mouseMove(plot.viewport(), to);
  QTest::mouseRelease(plot.viewport(), Qt::LeftButton, {}, to);
  const double dragged = plot.XMax() - plot.XMin();
  QVERIFY(dragged < 1999 * 0.25);
  const double left = plot.XMin();
  QTest::mousePress(plot.viewport(), Qt::LeftButton, Qt::ShiftModifier, to);
  QTest::mouseMove(plot.viewport(), to - QPoint(20, 0));
  QTest::mouseMove(plot.viewport(), from);
  QTest::mouseRelease(plot.viewport(), Qt::LeftButton, Qt::ShiftModifier, from);
  QVERIFY(plot.XMin() > left);
  QCOMPARE(plot.XMax() - plot.XMin(), dragged);
  // The time stamps as the axis.
  window->PlotAxisBox()->setCurrentIndex(1);
  QCOMPARE(plot.XMin(), 10 * 3'600'000.0);
  // Hovering a point names its value; a click chooses it.
  QTest::keyClick(&plot, Qt::Key_Home);
  const QPoint point = plot.PointPosition(0, 600);
  QTest::mouseMove(plot.viewport(), point);
  QVERIFY(window->PointLabel()->text().startsWith(QStringLiteral("第 ")));
  QVERIFY(window->PointLabel()->text().contains(QStringLiteral("压力：")));
  QTest::mouseClick(plot.viewport(), Qt::LeftButton, {}, point);
  const int selected = driver.Window().State().txtData.SelStart();
  const QString line = driver.DataText().mid(driver.DataText().lastIndexOf('\n', selected) + 1, 14);
  QVERIFY(window->PointLabel()->text().contains(line.mid(1, 12)));
  QCOMPARE(driver.Window().State().txtData.SelLength(), 5);
  QCOMPARE(driver.Text("txt10"), Cell(*window, window->Table()->currentIndex().row(), 2));
}

void FieldsWindowTest::cellsCopyAsTabSeparatedText() {
  const WindowDriver driver;
  driver.SetData(kLog);
  AddField(driver, static_cast<int>(driver.DataText().indexOf("00 EB")), {kWord, 0, false},
           QStringLiteral("温度"));
  FieldsWindow* window = Found(driver);
  QTableView& table = *window->Table();
  ClickCell(table, 0, 1);
  table.setFocus();
  QTest::keyClick(&table, Qt::Key_Right, Qt::ShiftModifier);
  QTest::keyClick(&table, Qt::Key_Down, Qt::ShiftModifier);
  QTest::keyClick(&table, Qt::Key_C, Qt::ControlModifier);
  QCOMPARE(QApplication::clipboard()->text(),
           QStringLiteral("12:00:00.000\t235\r\n12:00:00.500\t236\r\n"));
}

void FieldsWindowTest::exportAsksBeforeReplacing() {
  const QTemporaryDir folder;
  const QString path = folder.filePath("log.csv");
  {
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old");
  }
  const WindowDriver driver;
  driver.SetData(kLog);
  AddField(driver, static_cast<int>(driver.DataText().indexOf("00 EB")), {kWord, 0, false},
           QStringLiteral("温度"));
  FieldsWindow* window = Found(driver);
  TypeIntoCell(*window->FieldEditor(), 0, FieldListModel::kUnit, QStringLiteral("°C"));
  QVERIFY(Settled(driver));
  FieldsCompanion& companion = *Companion(driver);
  QStringList asked;
  bool replace = false;
  companion.SetDialogs(
      {{},
       [&](QWidget*, const QString&, const QString&) { return QUrl::fromLocalFile(path); },
       [&](QWidget*, const QString& question) {
         asked << question;
         return replace;
       }});
  auto* exportButton = window->findChild<QPushButton*>(QStringLiteral("btExportCsv"));
  QTest::mouseClick(exportButton, Qt::LeftButton);
  QCOMPARE(asked.size(), 1);
  QVERIFY(asked.front().endsWith(QStringLiteral("log.csv”已经存在。要替换它吗？")));
  QVERIFY(!companion.FileJobRunning());
  QCOMPARE(ReadText(path), QStringLiteral("old"));
  replace = true;
  QSignalSpy ended(&companion, &FieldsCompanion::fileJobEnded);
  QTest::mouseClick(exportButton, Qt::LeftButton);
  QVERIFY(JobsEnded(ended, 1));
  QCOMPARE(ReadBytes(path), QStringLiteral("\uFEFF行,时间,温度（°C）\r\n"
                                           "1,12:00:00.000,235\r\n"
                                           "2,12:00:00.500,236\r\n"
                                           "3,12:00:01.000,240\r\n")
                                .toUtf8());
  QCOMPARE(window->Message()->text(), QStringLiteral("已导出 3 行到“log.csv”"));
}

void FieldsWindowTest::theFieldListIsSavedAndOpened() {
  const QTemporaryDir folder;
  const WindowDriver driver;
  driver.SetData(kLog);
  AddField(driver, static_cast<int>(driver.DataText().indexOf("00 EB")), {kWord, 3, true},
           QStringLiteral("温度"));
  FieldsWindow* window = Found(driver);
  TypeIntoCell(*window->FieldEditor(), 0, FieldListModel::kScale, QStringLiteral("0.1"));
  QVERIFY(Settled(driver));
  const frames::fields::FieldList saved = window->FieldList()->List();
  FieldsCompanion& companion = *Companion(driver);
  QString path = folder.filePath("layout");  // the suffix comes with the kind
  companion.SetDialogs(
      {[&](QWidget*, const QString&, const QString&) { return QUrl::fromLocalFile(path); },
       [&](QWidget*, const QString&, const QString&) { return QUrl::fromLocalFile(path); },
       [](QWidget*, const QString&) { return true; }});
  QSignalSpy ended(&companion, &FieldsCompanion::fileJobEnded);
  QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("btSaveFields")),
                    Qt::LeftButton);
  QVERIFY(JobsEnded(ended, 1));
  path = folder.filePath("layout.json");
  QVERIFY(
      ReadText(path).contains(QStringLiteral("\"name\": \"温度\", \"byte\": 2, \"type\": "
                                             "\"WORD\", \"order\": \"CDAB\", \"signed\": "
                                             "true, \"scale\": 0.1")));
  QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("btRemoveField")),
                    Qt::LeftButton);
  QCOMPARE(window->FieldList()->rowCount(), 0);
  QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("btOpenFields")),
                    Qt::LeftButton);
  QVERIFY(JobsEnded(ended, 2));
  QCOMPARE(window->FieldList()->List(), saved);
  QVERIFY(Settled(driver));
  QCOMPARE(Cell(*window, 0, 2), QStringLiteral("-537.6"));  // 00 EB in CDAB: EB00
}

void FieldsWindowTest::aBadFieldListChangesNothing() {
  const QTemporaryDir folder;
  const QString path = folder.filePath("bad.json");
  {
    QFile bad(path);
    QVERIFY(bad.open(QIODevice::WriteOnly));
    bad.write(
        "{\"format\": \"vexlorhex-fields\", \"version\": 1, \"fields\": [\n"
        "{\"name\": \"温度\", \"byte\": 2, \"type\": \"WORD\", \"length\": 3}]}");
  }
  const WindowDriver driver;
  driver.SetData(kLog);
  AddField(driver, static_cast<int>(driver.DataText().indexOf("00 EB")), {kWord, 0, false},
           QStringLiteral("湿度"));
  FieldsWindow* window = Found(driver);
  const frames::fields::FieldList before = window->FieldList()->List();
  FieldsCompanion& companion = *Companion(driver);
  companion.SetDialogs(
      {[&](QWidget*, const QString&, const QString&) { return QUrl::fromLocalFile(path); },
       {},
       {}});
  QSignalSpy ended(&companion, &FieldsCompanion::fileJobEnded);
  QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("btOpenFields")),
                    Qt::LeftButton);
  QVERIFY(JobsEnded(ended, 1));
  const QString message = QStringLiteral(
      "无法打开字段表“bad.json”：第 2 行第 1 列：字段 1（温度）：WORD 的长度必须是 2 个字节");
  auto* box = window->findChild<QMessageBox*>(QStringLiteral("FieldsMessage"));
  QVERIFY(box != nullptr);
  QCOMPARE(box->text(), message);
  box->close();
  QCOMPARE(window->FieldList()->List(), before);
  QCOMPARE(Cell(*window, 0, 2), QStringLiteral("235"));
}

void FieldsWindowTest::aLongReadingShowsItsProgressAndCancels() {
  const WindowDriver driver;
  // Millions of characters: read in slices between events, so the reading
  // is still running until the event loop has run it on.
  driver.SetData(QStringLiteral("0A 1B\n").repeated(1 << 20));
  driver.Data()->setFocus();
  QTest::keyClick(driver.Data(), Qt::Key_T, Qt::ControlModifier);
  FieldsWindow* window = Found(driver);
  QVERIFY(window != nullptr);
  QCOMPARE(window->Status()->text(), QStringLiteral("正在读取各帧的字段…（Esc 取消）"));
  QVERIFY(!window->ProgressBar()->isVisible());
  // Past 200 ms a progress bar shows, with 取消.
  QTest::qSleep(250);
  QCoreApplication::processEvents();
  QVERIFY(window->ProgressBar()->isVisible());
  QVERIFY(window->findChild<QPushButton*>(QStringLiteral("btCancelFields"))->isVisible());
  QVERIFY(window->ProgressBar()->value() < window->ProgressBar()->maximum());
  QTest::keyClick(window->Table(), Qt::Key_Escape);
  QVERIFY(!window->ProgressBar()->isVisible());
  QVERIFY(window->isVisible());
  QCOMPARE(window->Message()->text(), QStringLiteral("已取消读取：表格与曲线不是当前数据的"));
  // Nothing comes later from the cancelled reading.
  QTest::qWait(300);
  QCOMPARE(window->Table()->model()->rowCount(), 0);
  QVERIFY(!Companion(driver)->Reading());
}

void FieldsWindowTest::theModbusResponsesCanBeTheFrames() {
  const WindowDriver driver;
  driver.SetData(ModbusLog());
  FieldsWindow* window = OpenWithShortcut(driver);
  QVERIFY(window != nullptr);
  // A field by byte offset, kept for the lines.
  window->FieldList()->AddNewField();
  QVERIFY(Settled(driver));
  // Without the Modbus window its responses cannot be chosen.
  QCOMPARE(window->SourceBox()->currentText(), QStringLiteral("数据文本的行"));
  QVERIFY(!SourceChoosable(*window, 1));
  StepSource(*window, Qt::Key_Down);
  QCOMPARE(window->SourceBox()->currentIndex(), 0);
  app::ModbusWindow* modbus = OpenModbus(driver);
  QVERIFY(modbus != nullptr);
  QTRY_VERIFY(SourceChoosable(*window, 1));
  StepSource(*window, Qt::Key_Down);
  QVERIFY(Settled(driver));
  // The responses are the frames, numbered by their rows in the Modbus
  // window; fields name a register address.
  QCOMPARE(window->SourceBox()->currentText(), QStringLiteral("Modbus 帧的响应"));
  QCOMPARE(window->FieldList()->rowCount(), 0);
  QCOMPARE(
      window->FieldEditor()->model()->headerData(FieldListModel::kAt, Qt::Horizontal).toString(),
      QStringLiteral("地址"));
  QCOMPARE(window->Table()->model()->rowCount(), 2);
  QCOMPARE(Header(*window, 0), QStringLiteral("Modbus 行"));
  QCOMPARE(Cell(*window, 0, 0), QStringLiteral("2"));
  QCOMPARE(Cell(*window, 1, 0), QStringLiteral("4"));
  QCOMPARE(Cell(*window, 1, 1), QStringLiteral("10:00:01.050"));
  QCOMPARE(window->Status()->text(), QStringLiteral("共 2 帧：Modbus 帧窗口中带寄存器值的响应"));

  // 添加为字段 from a register chosen in the Modbus window: a FLOAT at 10.
  ClickCell(*modbus->Frames(), 1, 0);
  QTableView& registers = *modbus->RegisterTable();
  ClickCell(registers, 0, 9);  // FLOAT ABCD
  QCOMPARE(driver.Text("txt10"), QStringLiteral("23.5"));
  const int selected = driver.Window().State().txtData.SelStart();
  QVERIFY(ChooseFromMenu(driver, selected + 1, QStringLiteral("添加为字段")));
  auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  QVERIFY(editor != nullptr && window->isAncestorOf(editor));
  Type(editor, QStringLiteral("温度"));
  QVERIFY(Commit(editor));
  // A WORD typed in at its address.
  QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("btAddField")), Qt::LeftButton);
  editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  QVERIFY(editor != nullptr);
  Type(editor, QStringLiteral("计数"));
  QVERIFY(Commit(editor));
  TypeIntoCell(*window->FieldEditor(), 1, FieldListModel::kAt, QStringLiteral("13"));
  QVERIFY(Settled(driver));
  const QAbstractItemModel& list = *window->FieldEditor()->model();
  QCOMPARE(list.data(list.index(0, FieldListModel::kAt)).toString(), QStringLiteral("10"));
  QCOMPARE(list.data(list.index(0, FieldListModel::kType)).toString(), QStringLiteral("FLOAT"));
  QCOMPARE(Cell(*window, 0, 2), QStringLiteral("23.5"));
  QCOMPARE(Cell(*window, 1, 2), QStringLiteral("24"));
  QCOMPARE(Cell(*window, 0, 3), QStringLiteral("7"));
  QCOMPARE(Cell(*window, 1, 3), QStringLiteral("8"));

  // A cell chosen selects its register's bytes, read as the cell reads them.
  driver.SetOptions({kString, 0, false});
  ClickCell(*window->Table(), 1, 2);
  const analysis::TextControl& data = driver.Window().State().txtData;
  const int second = static_cast<int>(driver.DataText().indexOf("41 C0 00 00"));
  QCOMPARE(data.SelStart(), second);
  QCOMPARE(data.SelLength(), 11);
  QCOMPARE(driver.Options().type, int{kFloat});
  QCOMPARE(driver.Text("txt10"), QStringLiteral("24"));
  ClickCell(*window->Table(), 1, 3);
  QCOMPARE(driver.DataText().mid(data.SelStart(), data.SelLength()), QStringLiteral("00 08"));

  // An edit of the data: nothing to read until the Modbus window reads it;
  // then its new frames are read here.
  driver.SetData(ModbusLog(0x09));
  QVERIFY(Settled(driver));
  QCOMPARE(window->Table()->model()->rowCount(), 0);
  QCOMPARE(window->Message()->text(),
           QStringLiteral("Modbus 帧窗口中没有当前数据的帧：在它那里按“读取”后，这里读它的响应"));
  QTest::mouseClick(modbus->findChild<QPushButton*>(QStringLiteral("btRead")), Qt::LeftButton);
  QTRY_COMPARE(window->Table()->model()->rowCount(), 2);
  QVERIFY(Settled(driver));
  QCOMPARE(Cell(*window, 1, 3), QStringLiteral("9"));

  // Closed, the Modbus window has no frames to give.
  modbus->close();
  QTRY_COMPARE(window->Table()->model()->rowCount(), 0);
  QCOMPARE(window->Message()->text(),
           QStringLiteral("Modbus 帧窗口没有打开：打开它（Ctrl+M）读取数据后，这里读它的响应"));
  QVERIFY(SourceChoosable(*window, 1));
  // Back to the lines: their field list comes back.
  StepSource(*window, Qt::Key_Up);
  QVERIFY(Settled(driver));
  QCOMPARE(window->FieldList()->rowCount(), 1);
  QCOMPARE(
      window->FieldEditor()->model()->headerData(FieldListModel::kAt, Qt::Horizontal).toString(),
      QStringLiteral("位置"));
  QCOMPARE(window->Table()->model()->rowCount(), 4);
  QVERIFY(!SourceChoosable(*window, 1));
}

void FieldsWindowTest::aListByRegisterOpensWithItsSource() {
  const QTemporaryDir folder;
  const QString path = folder.filePath("registers.json");
  {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(
        "{\"format\": \"vexlorhex-fields\", \"version\": 1, \"fields\": [\n"
        "{\"name\": \"温度\", \"register\": 10, \"type\": \"FLOAT\"}]}");
  }
  const WindowDriver driver;
  driver.SetData(ModbusLog());
  QVERIFY(OpenModbus(driver) != nullptr);
  QVERIFY(ChooseFromMenu(driver, 0, QStringLiteral("字段表…")));
  FieldsWindow* window = Found(driver);
  QVERIFY(window != nullptr && Settled(driver));
  FieldsCompanion& companion = *Companion(driver);
  QString target = path;
  companion.SetDialogs(
      {[&](QWidget*, const QString&, const QString&) { return QUrl::fromLocalFile(target); },
       [&](QWidget*, const QString&, const QString&) { return QUrl::fromLocalFile(target); },
       [](QWidget*, const QString&) { return true; }});
  QSignalSpy ended(&companion, &FieldsCompanion::fileJobEnded);
  QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("btOpenFields")),
                    Qt::LeftButton);
  QVERIFY(JobsEnded(ended, 1));
  QCOMPARE(window->Message()->text(),
           QStringLiteral("已打开字段表“registers.json”：它按寄存器地址定位字段，帧来源换为"
                          "“Modbus 帧的响应”"));
  QCOMPARE(window->SourceBox()->currentIndex(), 1);
  QVERIFY(Settled(driver));
  QCOMPARE(Cell(*window, 0, 2), QStringLiteral("23.5"));
  // Saved, it keeps what its positions count.
  target = folder.filePath("again.json");
  QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("btSaveFields")),
                    Qt::LeftButton);
  QVERIFY(JobsEnded(ended, 2));
  QVERIFY(ReadText(target).contains(QStringLiteral("\"name\": \"温度\", \"register\": 10")));
}

// With VEXLOR_FIELDS_SCREENSHOT set, a log and its plot beside the main
// window, grabbed from the screen (run under Xvfb with the xcb platform).
void FieldsWindowTest::screenshot() {
  const QString path = qEnvironmentVariable("VEXLOR_FIELDS_SCREENSHOT");
  if (path.isEmpty()) {
    QSKIP("VEXLOR_FIELDS_SCREENSHOT names the file");
  }
  const WindowDriver driver;
  driver.Window().move(10, 10);
  driver.SetData(LongLog(1200));
  const QString text = driver.DataText();
  AddField(driver, static_cast<int>(text.indexOf("] 01 03 ")) + 8, {kWord, 0, false},
           QStringLiteral("压力"));
  FieldsWindow* window = Found(driver);
  QTableView& editor = *window->FieldEditor();
  TypeIntoCell(editor, 0, FieldListModel::kScale, QStringLiteral("0.01"));
  TypeIntoCell(editor, 0, FieldListModel::kUnit, QStringLiteral("kPa"));
  AddField(driver, static_cast<int>(text.indexOf(" 01\r\n")) + 1, {kByte, 0, false},
           QStringLiteral("状态"));
  TypeIntoCell(editor, 1, FieldListModel::kBits, QStringLiteral("0=过压; 1=欠压"));
  QVERIFY(Settled(driver));
  window->PlotAxisBox()->setCurrentIndex(1);
  ClickCell(*window->Table(), 40, 3);
  const QPoint point = window->Plot()->PointPosition(0, 700);
  QTest::mouseMove(window->Plot()->viewport(), point);
  QTest::qWait(300);
  QVERIFY(QGuiApplication::primaryScreen()->grabWindow(0).save(path));
}

QTEST_MAIN(FieldsWindowTest)
#include "fields_window_test.moc"
