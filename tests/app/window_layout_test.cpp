/*
 * Pins down how the main window looks and starts: geometry, captions, fonts, accessible names, tab
 * order, splitter behaviour and initial values. Each test builds a WindowDriver, looks controls up
 * by object name and compares their live properties with literal expectations, so renaming a
 * control breaks its tests. A slot ending in _data fills a table, and the slot of the same name
 * without that ending then runs once per row, with a new driver each time. Rectangles are relative
 * to the control's parent, so a moved parent does not change its children's expected values.
 */
#include <algorithm>

#include <QAbstractButton>
#include <QAccessible>
#include <QCheckBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSizeGrip>
#include <QTest>

#include "app/desktop_file_name.h"
#include "app/digital_tools_window.h"
#include "tests/app/window_driver.h"
#include "textview/memo_view.h"

using app::testing::WindowDriver;

namespace {

// The size a new window must open with; controlGeometry checks this before it resizes anything,
// and the grown expectations build on it.
const QSize kDesignSize(851, 633);
// Wider by 200 and higher by 100.
const QSize kGrownSize(1051, 733);

// What a screen reader reads as the control's name or description.
QString AccessibleText(QWidget* widget, QAccessible::Text kind) {
  // Qt's accessibility cache owns the interface, so it is not deleted here. A widget without one
  // yields an empty string, which the name check reports as a failure.
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
  return accessible == nullptr ? QString() : accessible->text(kind);
}

}  // namespace

class WindowLayoutTest : public QObject {
  Q_OBJECT

 private slots:
  void captionAndIcon();
  void desktopFileNameIsThePackagedId();
  void everyControlHasAnAccessibleName();
  void errorPanelReadsOutTheMessage();
  void byteOrderItemsNameTheirOrder_data();
  void byteOrderItemsNameTheirOrder();
  void controlGeometry_data();
  void controlGeometry();
  void labelsStandLeftOfTheirBoxes_data();
  void labelsStandLeftOfTheirBoxes();
  void fonts_data();
  void fonts();
  void statusBarPanels();
  void startsInTheInitialState();
  void memosScrollVerticallyAndWrap();
  void dataSelectionKeepsItsHighlightWithoutFocus();
  void tabOrderFollowsThePanels();
  void splitterChangesOnlyTheTwoHeights();
};

void WindowLayoutTest::captionAndIcon() {
  const WindowDriver driver;
  QCOMPARE(driver.Window().windowTitle(), QStringLiteral("VexlorHex数据分析工具"));
  // X11 appends a set display name to every caption.
  QCOMPARE(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());
  QCOMPARE(driver.Window().objectName(), QStringLiteral("FrmDigitalTools"));
  // The icon must offer exactly 32x32 among its sizes; a larger one that could be scaled down does
  // not satisfy this.
  QVERIFY(driver.Window().windowIcon().availableSizes().contains(QSize(32, 32)));
}

void WindowLayoutTest::desktopFileNameIsThePackagedId() {
  // The installed menu entry and icon are named by this id.
  QCOMPARE(app::DesktopFileName(), QStringLiteral(VEXLOR_APP_ID));
}

void WindowLayoutTest::everyControlHasAnAccessibleName() {
  const WindowDriver driver;
  // Of the three status bar panels only the last is listed. With the six type items and four order
  // items added below, 34 controls are checked.
  QStringList names = {"Panel1",        "Panel2",   "Panel3",       "Panel4",
                       "Panel5",        "txtData",  "txtNote",      "Splitter1",
                       "radioType",     "btFormat", "txtPos",       "txtSelect",
                       "txt10",         "btAdd",    "StatusBar1",   "txt10Tools",
                       "txt16Tools",    "btSearch", "btConv10to16", "btConv16to10",
                       "txtTrueSelect", "radioRev", "chkIsSign",    "StatusBar1Panel2"};
  for (int index = 0; index < 6; ++index) {
    names << QStringLiteral("radioTypeItem%1").arg(index);
  }
  for (int index = 0; index < 4; ++index) {
    names << QStringLiteral("radioRevItem%1").arg(index);
  }
  for (const QString& name : names) {
    QWidget* widget = driver.Find(name);
    const QString accessibleName = AccessibleText(widget, QAccessible::Name);
    QVERIFY2(!accessibleName.isEmpty(), qPrintable(name));
    // A control that shows its own text is read out by that text.
    if (const auto* button = qobject_cast<QAbstractButton*>(widget)) {
      // Equality is stricter than the check above: a separately set accessible name that differs
      // from the visible caption fails here. For other widget types the cast gives null and the
      // comparison is skipped.
      QCOMPARE(accessibleName, button->text());
    }
    if (const auto* group = qobject_cast<QGroupBox*>(widget)) {
      QCOMPARE(accessibleName, group->title());
    }
  }
}

// The panel keeps a fixed accessible name that says what it is, while the changing message is
// exposed as its description.
void WindowLayoutTest::errorPanelReadsOutTheMessage() {
  const WindowDriver driver;
  QWidget* panel = driver.Find("StatusBar1Panel2");
  QCOMPARE(AccessibleText(panel, QAccessible::Name), QStringLiteral("报警信息"));
  // "12x" is not a decimal number, so the conversion has to put a message in the third panel.
  driver.SetText("txt10Tools", "12x");
  driver.Click("btConv10to16");
  // Without this check, an empty message would equal an empty description and the last comparison
  // would prove nothing.
  QVERIFY(!driver.StatusPanel(2).isEmpty());
  QCOMPARE(AccessibleText(panel, QAccessible::Description), driver.StatusPanel(2));
}

// Each letter in the order column stands for one byte of AABBCCDD. Swapping the bytes inside each
// word turns AA BB | CC DD into BB AA | DD CC, so BADC; swapping the words instead gives CC DD |
// AA BB, so CDAB. The index is the number at the end of the radio item's object name.
void WindowLayoutTest::byteOrderItemsNameTheirOrder_data() {
  QTest::addColumn<int>("index");
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("order");
  QTest::addColumn<QString>("term");

  QTest::newRow("as stored") << 0 << "原始AABBCCDD"
                             << "ABCD"
                             << "大端";
  QTest::newRow("bytes of each word swapped") << 1 << "反成BBAADDCC"
                                              << "BADC"
                                              << "字内字节交换";
  QTest::newRow("all bytes reversed") << 2 << "反成DDCCBBAA"
                                      << "DCBA"
                                      << "小端";
  QTest::newRow("words reversed") << 3 << "反成CCDDAABB"
                                  << "CDAB"
                                  << "字交换";
}

void WindowLayoutTest::byteOrderItemsNameTheirOrder() {
  QFETCH(int, index);
  QFETCH(QString, text);
  QFETCH(QString, order);
  QFETCH(QString, term);
  const WindowDriver driver;
  auto* item = driver.Find<QRadioButton>(QStringLiteral("radioRevItem%1").arg(index));
  QCOMPARE(item->text(), text);
  // The space is part of the prefix, so the tooltip must begin with the order as a word of its
  // own, for example "ABCD " and then the explanation.
  QVERIFY2(item->toolTip().startsWith(order + u' '), qPrintable(item->toolTip()));
  QVERIFY2(item->toolTip().contains(term), qPrintable(item->toolTip()));
  // Chinese but for the order's conventional name.
  const QString rest = item->toolTip().mid(order.size());
  // Chinese characters count as letters for isLetter too, so the bound at U+0100 is what rejects
  // only ASCII and Latin-1 letters. Digits, spaces and punctuation pass. The four letters of the
  // order were cut off beforehand, since they would fail the test.
  QVERIFY2(
      std::none_of(rest.begin(), rest.end(), [](QChar c) { return c.isLetter() && c < u'\u0100'; }),
      qPrintable(item->toolTip()));
  // A screen reader gets the same words.
  QCOMPARE(AccessibleText(item, QAccessible::Description), item->toolTip());
}

void WindowLayoutTest::controlGeometry_data() {
  QTest::addColumn<QSize>("windowSize");
  QTest::addColumn<QString>("control");
  QTest::addColumn<QString>("parent");
  QTest::addColumn<QRect>("geometry");

  // Holds both expectations for one control, so the effect of growing the window can be read
  // across a single line.
  struct Row {
    const char* control;
    const char* parent;
    QRect atDesign;
    QRect grown;  // after kGrownSize
  };
  // The numbers add up and must be changed together. Vertically, 105 + 509 + 19 = 633, and Panel3
  // takes the extra 100. Across Panel3, a border of 1, Panel5 with 687, Panel4 with 162 and a
  // border of 1 make 851; Panel5 takes the extra 200 while Panel4 only shifts from 688 to 888.
  // Inside Panel5 the added height goes to txtNote, from 157 to 257, and txtData stays at 272. In
  // Panel1 the long boxes stretch and btAdd moves right.
  const Row rows[] = {
      {"Panel3", "FrmDigitalTools", {0, 105, 851, 509}, {0, 105, 1051, 609}},
      {"Panel4", "Panel3", {688, 1, 162, 434}, {888, 1, 162, 534}},
      {"radioType", "Panel4", {17, 16, 104, 161}, {17, 16, 104, 161}},
      {"txtTrueSelect", "Panel4", {6, 363, 147, 26}, {6, 363, 147, 26}},
      {"radioRev", "Panel4", {17, 234, 128, 115}, {17, 234, 128, 115}},
      {"chkIsSign", "Panel4", {24, 192, 97, 17}, {24, 192, 97, 17}},
      {"Panel5", "Panel3", {1, 1, 687, 434}, {1, 1, 887, 534}},
      {"Splitter1", "Panel5", {1, 273, 685, 3}, {1, 273, 885, 3}},
      {"txtData", "Panel5", {1, 1, 685, 272}, {1, 1, 885, 272}},
      {"txtNote", "Panel5", {1, 276, 685, 157}, {1, 276, 885, 257}},
      {"Panel2", "Panel3", {1, 435, 849, 73}, {1, 535, 1049, 73}},
      {"txt10Tools", "Panel2", {72, 6, 233, 27}, {72, 6, 433, 27}},
      {"txt16Tools", "Panel2", {72, 39, 233, 27}, {72, 39, 433, 27}},
      {"btSearch", "Panel2", {424, 6, 75, 62}, {424, 6, 75, 62}},
      {"btConv10to16", "Panel2", {328, 6, 75, 25}, {328, 6, 75, 25}},
      {"btConv16to10", "Panel2", {328, 43, 75, 25}, {328, 43, 75, 25}},
      {"Panel1", "FrmDigitalTools", {0, 0, 851, 105}, {0, 0, 1051, 105}},
      {"btFormat", "Panel1", {16, 19, 75, 62}, {16, 19, 75, 62}},
      {"txtPos", "Panel1", {168, 21, 57, 26}, {168, 21, 57, 26}},
      {"txtSelect", "Panel1", {296, 23, 407, 26}, {296, 23, 607, 26}},
      {"txt10", "Panel1", {168, 55, 535, 27}, {168, 55, 735, 27}},
      {"btAdd", "Panel1", {721, 19, 75, 70}, {921, 19, 75, 70}},
      {"StatusBar1", "FrmDigitalTools", {0, 614, 851, 19}, {0, 714, 1051, 19}},
  };
  for (const Row& row : rows) {
    // Every entry becomes two test rows, one per window size, with tags such as "Panel3 at
    // 851x633" that identify a failure.
    QTest::addRow("%s at 851x633", row.control)
        << kDesignSize << row.control << row.parent << row.atDesign;
    QTest::addRow("%s at 1051x733", row.control)
        << kGrownSize << row.control << row.parent << row.grown;
  }
}

void WindowLayoutTest::controlGeometry() {
  QFETCH(QSize, windowSize);
  QFETCH(QString, control);
  QFETCH(QString, parent);
  QFETCH(QRect, geometry);
  const WindowDriver driver;
  // Checked before the resize, because the grown rectangles are only meaningful if the window
  // started from the design size.
  QCOMPARE(driver.Window().size(), kDesignSize);
  driver.Window().resize(windowSize);
  QWidget* widget = driver.Find(control);
  // Geometry is relative to the parent, so the same numbers under another parent would be another
  // place on screen.
  QCOMPARE(widget->parentWidget()->objectName(), parent);
  QCOMPARE(widget->geometry(), geometry);
  // True only if the control and all its ancestors are shown, so a correctly placed but hidden
  // control still fails.
  QVERIFY(widget->isVisible());
}

// Each label ends 3 pixels before its box: the one for txtPos covers 129 to 165 and the box starts
// at 168. Widths come to 12 per character, so the three characters of the first label take 36. If
// a box moves in controlGeometry_data, its label's row here has to follow.
void WindowLayoutTest::labelsStandLeftOfTheirBoxes_data() {
  QTest::addColumn<QString>("box");
  QTest::addColumn<QString>("text");
  QTest::addColumn<QRect>("geometry");

  QTest::newRow("txtPos") << "txtPos"
                          << "位置：" << QRect(129, 27, 36, 13);
  QTest::newRow("txtSelect") << "txtSelect"
                             << "选择文本：" << QRect(233, 29, 60, 13);
  QTest::newRow("txt10") << "txt10"
                         << "十进制：" << QRect(117, 62, 48, 13);
  QTest::newRow("txt10Tools") << "txt10Tools"
                              << "十进制：" << QRect(21, 13, 48, 13);
  QTest::newRow("txt16Tools") << "txt16Tools"
                              << "十六进制：" << QRect(9, 46, 60, 13);
}

void WindowLayoutTest::labelsStandLeftOfTheirBoxes() {
  QFETCH(QString, box);
  QFETCH(QString, text);
  QFETCH(QRect, geometry);
  const WindowDriver driver;
  auto* label = driver.Find<QLabel>(box + QStringLiteral("Label"));
  QWidget* edit = driver.Find(box);
  QCOMPARE(label->text(), text);
  QCOMPARE(label->geometry(), geometry);
  QCOMPARE(label->parentWidget(), edit->parentWidget());
  // The buddy link ties the label to its edit box, so a shortcut in the label would move the focus
  // there. The next check wants the same text set on the box itself as its accessible name.
  QCOMPARE(label->buddy(), edit);
  QCOMPARE(edit->accessibleName(), text);
}

// Sizes are in pixels. Only the three number boxes txt10, txt10Tools and txt16Tools are expected
// to show red text.
void WindowLayoutTest::fonts_data() {
  QTest::addColumn<QString>("control");
  QTest::addColumn<int>("pixelSize");
  QTest::addColumn<bool>("red");

  QTest::newRow("window") << "FrmDigitalTools" << 11 << false;
  QTest::newRow("radioType") << "radioType" << 11 << false;
  QTest::newRow("txtNote") << "txtNote" << 11 << false;
  QTest::newRow("btFormat") << "btFormat" << 11 << false;
  QTest::newRow("txtTrueSelect") << "txtTrueSelect" << 15 << false;
  QTest::newRow("txtPos") << "txtPos" << 15 << false;
  QTest::newRow("txtSelect") << "txtSelect" << 15 << false;
  QTest::newRow("txtData") << "txtData" << 16 << false;
  QTest::newRow("txt10") << "txt10" << 16 << true;
  QTest::newRow("txt10Tools") << "txt10Tools" << 16 << true;
  QTest::newRow("txt16Tools") << "txt16Tools" << 16 << true;
}

void WindowLayoutTest::fonts() {
  QFETCH(QString, control);
  QFETCH(int, pixelSize);
  QFETCH(bool, red);
  const WindowDriver driver;
  QWidget* widget =
      control == driver.Window().objectName() ? &driver.Window() : driver.Find(control);
  QCOMPARE(widget->font().family(), QStringLiteral("Tahoma"));
  QVERIFY(widget->font().families().size() > 1);  // stand-ins where Tahoma is missing
  // pixelSize() returns -1 for a font whose size was set in points, so this also requires the size
  // to have been given in pixels.
  QCOMPARE(widget->font().pixelSize(), pixelSize);
  // Comparing against the flag tests both directions: the rows with false fail if their text is
  // red.
  QCOMPARE(widget->palette().color(QPalette::Text) == QColor(Qt::red), red);
}

void WindowLayoutTest::statusBarPanels() {
  const WindowDriver driver;
  driver.Window().resize(kGrownSize);
  const int barWidth = kGrownSize.width();
  // The first two panels keep widths of 50 and 60, and the third starts at 110 and takes the rest,
  // 941 in a bar 1051 wide.
  const QRect expected[] = {{0, 0, 50, 19}, {50, 0, 60, 19}, {110, 0, barWidth - 110, 19}};
  for (int index = 0; index < 3; ++index) {
    QWidget* panel = driver.Find(QStringLiteral("StatusBar1Panel%1").arg(index));
    QCOMPARE(panel->geometry(), expected[index]);
  }
  auto* grip = driver.Find(QStringLiteral("StatusBar1"))->findChild<QSizeGrip*>();
  QVERIFY(grip != nullptr);
  QVERIFY(grip->isVisible());
  // QRect::right() and bottom() give the last pixel inside, one less than left plus width or top
  // plus height. A grip flush with the corner therefore ends at 1050 and, in a bar 19 high, at 18.
  QCOMPARE(grip->geometry().right(), barWidth - 1);
  QCOMPARE(grip->geometry().bottom(), 18);
}

void WindowLayoutTest::startsInTheInitialState() {
  const WindowDriver driver;
  for (const char* name :
       {"txtPos", "txtSelect", "txtTrueSelect", "txt10", "txt10Tools", "txt16Tools"}) {
    QVERIFY2(driver.Text(name).isEmpty(), name);
  }
  QVERIFY(driver.Data()->Model().Text().empty());
  QVERIFY(driver.Find<textview::MemoView>("txtNote")->Model().Text().empty());
  const QStringList types = {"BIT", "BYTE", "WORD", "DWORD", "FLOAT", "STRING"};
  const QStringList orders = {"原始AABBCCDD", "反成BBAADDCC", "反成DDCCBBAA", "反成CCDDAABB"};
  for (int index = 0; index < types.size(); ++index) {
    auto* item = driver.Find<QRadioButton>(QStringLiteral("radioTypeItem%1").arg(index));
    QCOMPARE(item->text(), types[index]);
    // WORD, at index 2, is the only data type selected at the start; in the second group it is the
    // first item, the unchanged byte order.
    QCOMPARE(item->isChecked(), index == 2);
  }
  for (int index = 0; index < orders.size(); ++index) {
    auto* item = driver.Find<QRadioButton>(QStringLiteral("radioRevItem%1").arg(index));
    QCOMPARE(item->text(), orders[index]);
    QCOMPARE(item->isChecked(), index == 0);
  }
  QCOMPARE(driver.Find<QGroupBox>("radioType")->title(), QStringLiteral("数据类型"));
  QCOMPARE(driver.Find<QGroupBox>("radioRev")->title(), QStringLiteral("高低位反转"));
  QCOMPARE(driver.Find<QCheckBox>("chkIsSign")->text(), QStringLiteral("有符号数字"));
  QVERIFY(!driver.Find<QCheckBox>("chkIsSign")->isChecked());
  QCOMPARE(driver.StatusPanel(0), QString());
  // The middle panel shows a fixed caption from the start, while the panels on either side of it
  // are still empty.
  QCOMPARE(driver.StatusPanel(1), QStringLiteral("报警信息"));
  QCOMPARE(driver.StatusPanel(2), QString());
  const std::pair<const char*, const char*> buttons[] = {{"btFormat", "格式化"},
                                                         {"btAdd", "保存"},
                                                         {"btSearch", "查找"},
                                                         {"btConv10to16", "转换16"},
                                                         {"btConv16to10", "转换10"}};
  for (const auto& [name, text] : buttons) {
    // The captions are plain char strings and contain Chinese text, so they are decoded as UTF-8
    // before the comparison.
    QCOMPARE(driver.Find<QPushButton>(name)->text(), QString::fromUtf8(text));
    QVERIFY(!driver.Find<QPushButton>(name)->isDefault());
  }
}

void WindowLayoutTest::memosScrollVerticallyAndWrap() {
  const WindowDriver driver;
  for (const char* name : {"txtData", "txtNote"}) {
    auto* memo = driver.Find<textview::MemoView>(name);
    QCOMPARE(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // A line several times the box's width wraps into rows.
    memo->setFocus();
    // Half the width in pixels is used as the number of letters: a box 685 wide gets 342. A W
    // wider than about 4 pixels is then enough to fill more than two rows, so the check does not
    // depend on the exact font.
    QTest::keyClicks(memo, QString(memo->width() / 2, u'W'));
    QVERIFY(memo->Model().Rows().Count() > 2);
  }
}

// Qt draws with the Inactive colour group when a window is not the active one, and many styles
// make that selection paler. Equal colours in both groups keep the selected data equally visible.
// Only the palette is compared, not painted pixels.
void WindowLayoutTest::dataSelectionKeepsItsHighlightWithoutFocus() {
  const WindowDriver driver;
  const QPalette palette = driver.Data()->palette();
  QCOMPARE(palette.color(QPalette::Inactive, QPalette::Highlight),
           palette.color(QPalette::Active, QPalette::Highlight));
  QCOMPARE(palette.color(QPalette::Inactive, QPalette::HighlightedText),
           palette.color(QPalette::Active, QPalette::HighlightedText));
}

// Tab reaches only the chosen item of each radio group.
void WindowLayoutTest::tabOrderFollowsThePanels() {
  const WindowDriver driver;
  // The order runs through Panel4, Panel5, Panel2 and then Panel1. Items 2 and 0 stand for their
  // radio groups because they are the ones checked at the start.
  const QStringList expected = {"radioTypeItem2", "txtTrueSelect", "radioRevItem0", "chkIsSign",
                                "txtData",        "txtNote",       "txt10Tools",    "txt16Tools",
                                "btSearch",       "btConv10to16",  "btConv16to10",  "btFormat",
                                "txtPos",         "txtSelect",     "txt10",         "btAdd"};
  QStringList chain;
  QWidget* widget = driver.Find(expected.front());
  // The focus chain is circular, so the walk ends when it comes back to the first control. The
  // condition is tested after the step, since testing it first would end the walk at once. The cap
  // of 100 bounds the number of names collected.
  do {
    // Unnamed widgets are skipped, as are those that do not accept Tab. An unchosen radio item
    // stays out of the list only if its focus policy lacks TabFocus.
    if ((widget->focusPolicy() & Qt::TabFocus) != 0 && !widget->objectName().isEmpty()) {
      chain << widget->objectName();
    }
    widget = widget->nextInFocusChain();
  } while (widget->objectName() != expected.front() && chain.size() < 100);
  QCOMPARE(chain, expected);
}

void WindowLayoutTest::splitterChangesOnlyTheTwoHeights() {
  const WindowDriver driver;
  QWidget* splitter = driver.Find("Splitter1");
  QCOMPARE(splitter->cursor().shape(), Qt::SplitVCursor);
  const QRect boxGeometry = driver.Find("Panel5")->geometry();
  // Taken in global coordinates before the press, because the bar moves during the drag. Once it
  // has moved by 40, this point is at y = 1 within the bar; releasing at local y = 41 would mean a
  // spot 40 pixels lower.
  const QPoint target = splitter->mapToGlobal(QPoint(100, 41));
  QTest::mousePress(splitter, Qt::LeftButton, {}, {100, 1});
  QTest::mouseMove(splitter, {100, 41});
  // The bar has followed the pointer.
  QTest::mouseRelease(splitter, Qt::LeftButton, {}, splitter->mapFromGlobal(target));
  // The pointer went from y = 1 to y = 41, so everything shifts by 40: txtData grows from 272 to
  // 312, the bar moves from 273 to 313, and txtNote starts at 316 and shrinks from 157 to 117.
  QCOMPARE(driver.Find("txtData")->geometry(), QRect(1, 1, 685, 312));
  QCOMPARE(splitter->geometry(), QRect(1, 313, 685, 3));
  QCOMPARE(driver.Find("txtNote")->geometry(), QRect(1, 316, 685, 117));
  QCOMPARE(driver.Find("Panel5")->geometry(), boxGeometry);

  // The data text keeps its new height when the window grows.
  driver.Window().resize(kGrownSize);
  // The added height of 100 again goes to txtNote alone, 117 + 100 = 217, so the resize must not
  // restore the original split.
  QCOMPARE(driver.Find("txtData")->geometry(), QRect(1, 1, 885, 312));
  QCOMPARE(driver.Find("txtNote")->geometry(), QRect(1, 316, 885, 217));
}

QTEST_MAIN(WindowLayoutTest)
#include "window_layout_test.moc"
