/*
 * Sends mouse, key and button events to a whole window through WindowDriver and compares the data
 * selection, the four analysis fields, the status panel and the notes with expected text. A left
 * click in the data can snap the selection to the size of the chosen type before it is analysed,
 * while an option change analyses the selection as it stands, and moving or typing with the
 * keyboard does neither. Each test that needs a window builds a fresh one, so it starts with type
 * WORD, order 0, no sign and empty fields. The clipboard that SetData writes is the state they
 * share.
 */
#include <stdexcept>

#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "app/digital_tools_window.h"
#include "app/error_box.h"
#include "tests/app/window_driver.h"
#include "textview/line_box.h"
#include "textview/memo_view.h"

using app::testing::Marked;
using app::testing::WindowDriver;

namespace {

// The values are the item indexes of radioType that Choose clicks, kBit being 0 and kString 5, so
// their order has to match the window. Test rows write int{kWord} because QTest requires the
// streamed type to be exactly that of the column.
enum Type { kBit, kByte, kWord, kDword, kFloat, kString };

const QString kNoMessage;

// The doubled quotes are part of the expected message. Hexadecimal input arrives with a leading
// dollar sign, so callers pass "$GG01" for the digits GG01 but plain "abc" for a decimal.
QString IntegerError(const QString& text) {
  return QStringLiteral("''%1'' is not a valid integer value").arg(text);
}

// The four fields that the analysis writes, in the order txtSelect, txtPos,
// txtTrueSelect, txt10.
QStringList AnalysisFields(const WindowDriver& driver) {
  return {driver.Text("txtSelect"), driver.Text("txtPos"), driver.Text("txtTrueSelect"),
          driver.Text("txt10")};
}

}  // namespace

// QTest runs the private slots as tests, and a slot whose name ends in _data supplies the rows for
// the slot of the same name without it.
class WindowEventsTest : public QObject {
  Q_OBJECT

 private slots:
  void clickSnapsThenAnalyses_data();
  void clickSnapsThenAnalyses();
  void dragReleasedInsideSnapsAtItsLowerEnd();
  void dragUnderStringIsAnalysedAsMade();
  void dragReleasedOutsideIsAnalysedAsMade();
  void doubleClickIsAnalysedWithoutSnapping();
  void rightClickAnalysesThenOpensTheMenu();
  void keyboardAndTypingRunNothing();
  void longSelectionShowsWhole();
  void optionsAnalyseOnlyOnAChange();
  void optionChangeKeepsTheExactSelection();
  void lineBreakInsideASelection();
  void errorStaysAfterASuccess();
  void formatButton_data();
  void formatButton();
  void formattingIsUndoneByCtrlZ();
  void searchButtonStepsThroughOccurrences();
  void converterButtons_data();
  void converterButtons();
  void enterInTheDecimalBoxConverts();
  void saveButtonAppendsTheNoteLine();
  void saveAfterTheUsersOwnNotes();
  void escapedErrorShowsInTheErrorBox();
  void errorBoxText_data();
  void errorBoxText();
};

// In the shown column, brackets enclose the selection, a bar is the bare caret, and ␍ and ␊ stand
// for the two halves of a line break. The fields column follows AnalysisFields; its second entry
// is the zero-based index of the first selected byte, not a character position.
void WindowEventsTest::clickSnapsThenAnalyses_data() {
  QTest::addColumn<QString>("data");
  QTest::addColumn<int>("type");
  QTest::addColumn<int>("at");  // shown position of the click
  QTest::addColumn<QString>("shown");
  QTest::addColumn<QStringList>("fields");
  QTest::addColumn<QString>("panel");

  // WORD takes two pairs with their space, five characters; 0x0102 is 1 * 256 + 2 = 258.
  QTest::newRow("worked example: WORD at the first pair")
      << "01 02 03 04" << int{kWord} << 0 << "[01 02] 03 04"
      << QStringList{"01 02", "0", "0102", "258"} << kNoMessage;
  QTest::newRow("BYTE inside a pair") << "AA BB CC" << int{kByte} << 1 << "[AA] BB CC"
                                      << QStringList{"AA", "0", "AA", "170"} << kNoMessage;
  // Position 2 is the boundary before the space, so the selection moves forward to 3, whereas
  // position 1 in the row above moves back to 0.
  QTest::newRow("BYTE behind a pair takes the next")
      << "AA BB CC" << int{kByte} << 2 << "AA [BB] CC" << QStringList{"BB", "1", "BB", "187"}
      << kNoMessage;
  // Position 4 moves back to 3, and five characters from there reach the end of the text; 0xBBCC
  // is 187 * 256 + 204 = 48076.
  QTest::newRow("WORD inside the second pair")
      << "AA BB CC" << int{kWord} << 4 << "AA [BB CC]" << QStringList{"BB CC", "1", "BBCC", "48076"}
      << kNoMessage;
  // Four pairs would need eleven characters and the text has eight, so the selection is cut short
  // and three bytes are analysed as 0xAABBCC.
  QTest::newRow("DWORD ends at the end of the text")
      << "AA BB CC" << int{kDword} << 1 << "[AA BB CC]"
      << QStringList{"AA BB CC", "0", "AABBCC", "11189196"} << kNoMessage;
  QTest::newRow("STRING keeps the caret: nothing to analyse")
      << "AA BB CC" << int{kString} << 4 << "AA B|B CC" << QStringList{"", "", "", ""}
      << kNoMessage;
  QTest::newRow("end of the text changes nothing")
      << "AA BB CC" << int{kByte} << 8 << "AA BB CC|" << QStringList{"", "", "", ""} << kNoMessage;
  QTest::newRow("empty text") << "" << int{kByte} << 0 << "|" << QStringList{"", "", "", ""}
                              << kNoMessage;
  // The selection starts at the second space and still takes two characters, so a single digit is
  // left: 0xB is 11.
  QTest::newRow("between two spaces") << "AA  BB" << int{kByte} << 3 << "AA [ B]B"
                                      << QStringList{" B", "1", "B", "11"} << kNoMessage;
  // The logic selects LF and the first B, and the text box shows exactly that.
  QTest::newRow("start of the second line")
      << "AA\nBB" << int{kByte} << 4 << "AA␍[␊B]B" << QStringList{"\nB", "1", "\nB", ""}
      << IntegerError("$\nB");
  // Position 2 stands before the CR. The selection starts one character earlier and takes two,
  // which splits the break on its other side. The CR stays in the text to be converted, so the
  // conversion fails and txt10 remains empty.
  QTest::newRow("end of the first line")
      << "AA\nBB" << int{kByte} << 2 << "A[A␍]␊BB" << QStringList{"A\r", "0", "A\r", ""}
      << IntegerError("$A\r");
}

// The type is chosen before the click because it decides how far the click's selection reaches. At
// that moment the caret is at 0 with nothing selected, so the option change has nothing to analyse
// and the fields show the click's work alone.
void WindowEventsTest::clickSnapsThenAnalyses() {
  QFETCH(QString, data);
  QFETCH(int, type);
  QFETCH(int, at);
  QFETCH(QString, shown);
  QFETCH(QStringList, fields);
  QFETCH(QString, panel);
  const WindowDriver driver;
  driver.SetData(data);
  driver.Choose("radioType", type);
  driver.ClickAt(at);
  QCOMPARE(Marked(*driver.Data()), shown);
  QCOMPARE(AnalysisFields(driver), fields);
  QCOMPARE(driver.StatusPanel(2), panel);
}

// The drag runs backwards from 7 to 1. Snapping from the lower end gives the first pair; snapping
// from where the button went down would give CC.
void WindowEventsTest::dragReleasedInsideSnapsAtItsLowerEnd() {
  const WindowDriver driver;
  driver.SetData("AA BB CC");
  driver.Choose("radioType", kByte);
  driver.PressAt(7);
  driver.MoveTo(driver.PointAt(4));
  driver.MoveTo(driver.PointAt(1));
  driver.ReleaseAt(driver.PointAt(1));
  QCOMPARE(Marked(*driver.Data()), QStringLiteral("[AA] BB CC"));
  QCOMPARE(driver.Text("txtSelect"), QStringLiteral("AA"));
}

// STRING leaves the dragged range alone. Without spaces its digits are ABBC, read as the bytes
// 0xAB and 0xBC and shown as the characters with those codes.
void WindowEventsTest::dragUnderStringIsAnalysedAsMade() {
  const WindowDriver driver;
  driver.SetData("AA BB CC");
  driver.Choose("radioType", kString);
  driver.PressAt(1);
  driver.MoveTo(driver.PointAt(7));
  driver.ReleaseAt(driver.PointAt(7));
  QCOMPARE(Marked(*driver.Data()), QStringLiteral("A[A BB C]C"));
  QCOMPARE(AnalysisFields(driver), (QStringList{"A BB C", "0", "ABBC", "\u00ab\u00bc"}));
}

// The same range released inside the viewport would snap under BYTE to a single pair; here the
// release point lies outside, and the selection has to survive.
void WindowEventsTest::dragReleasedOutsideIsAnalysedAsMade() {
  const WindowDriver driver;
  driver.SetData("AA BB CC");
  driver.Choose("radioType", kByte);
  driver.PressAt(1);
  driver.MoveTo(driver.PointAt(7));
  // Over the scroll bar, right of the viewport.
  const QPoint outside(driver.Data()->viewport()->width() + 4, driver.PointAt(7).y());
  driver.ReleaseAt(outside);
  const QString dragged = QString::fromStdU16String(driver.Data()->Model().SelectedText());
  // Only the beginning is compared, so the test accepts a selection that ends at 7 as well as one
  // that the release carries on to the last C.
  QVERIFY2(dragged.startsWith("A BB C"), qPrintable(Marked(*driver.Data())));
  QCOMPARE(driver.Text("txtSelect"), dragged);
}

// Runs under the initial WORD, where a snap takes two pairs. The single byte BB in the fields
// shows that the word was analysed as selected.
void WindowEventsTest::doubleClickIsAnalysedWithoutSnapping() {
  const WindowDriver driver;
  driver.SetData("AA BB CC");
  driver.DoubleClickAt(4);
  // The first click snapped to BB CC; the double-click selects the word.
  QCOMPARE(Marked(*driver.Data()), QStringLiteral("AA [BB] CC"));
  QCOMPARE(AnalysisFields(driver), (QStringList{"BB", "1", "BB", "187"}));
}

// The click lands on CC while BB is selected, so the test also shows that a right-click neither
// moves nor snaps the selection. The button press alone does nothing; the analysis and the menu
// both come with the release.
void WindowEventsTest::rightClickAnalysesThenOpensTheMenu() {
  const WindowDriver driver;
  driver.SetData("AA BB CC");
  driver.Choose("radioType", kByte);
  driver.SelectWithKeyboard(3, 5);
  QWidget* viewport = driver.Data()->viewport();
  QTest::mousePress(viewport, Qt::RightButton, {}, driver.PointAt(7));
  QVERIFY(QApplication::activePopupWidget() == nullptr);
  QCOMPARE(driver.Text("txtSelect"), QString());

  QTest::mouseRelease(viewport, Qt::RightButton, {}, driver.PointAt(7));
  QCOMPARE(Marked(*driver.Data()), QStringLiteral("AA [BB] CC"));
  QCOMPARE(AnalysisFields(driver), (QStringList{"BB", "1", "BB", "187"}));
  // The menu can be inspected here only because the release event returns while the menu is still
  // open. A menu that ran its own event loop would hold the test at that call.
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  QVERIFY(menu != nullptr);
  QVERIFY(!menu->actions().isEmpty());
  menu->close();
}

// Two Shift+Right steps select AA, and the typed "DD " replaces it. The old space stays behind the
// caret, hence two spaces in the text.
void WindowEventsTest::keyboardAndTypingRunNothing() {
  const WindowDriver driver;
  driver.SetData("AA BB CC");
  driver.Data()->setFocus();
  QTest::keyClick(driver.Data(), Qt::Key_Right, Qt::ShiftModifier);
  QTest::keyClick(driver.Data(), Qt::Key_Right, Qt::ShiftModifier);
  QTest::keyClicks(driver.Data(), "DD ");
  QCOMPARE(Marked(*driver.Data()), QStringLiteral("DD | BB CC"));
  QCOMPARE(AnalysisFields(driver), (QStringList{"", "", "", ""}));
}

void WindowEventsTest::longSelectionShowsWhole() {
  const WindowDriver driver;
  QStringList pairs;
  // 20000 pairs of two characters and 19999 spaces make 59999 characters. That is above 32767, the
  // default maximum length of a QLineEdit, so a box with such a limit would cut the text.
  for (int index = 0; index < 20000; ++index) {
    pairs << QStringLiteral("AB");
  }
  driver.SetData(pairs.join(u' '));
  driver.Choose("radioType", kString);
  driver.SelectWithKeyboard(0, 59999);
  // Selecting through the driver runs no analysis; toggling the sign box is what starts it. Under
  // STRING each byte gives one character, so txt10 holds 20000.
  driver.Click("chkIsSign");
  QCOMPARE(driver.Text("txtSelect").size(), 59999);
  QCOMPARE(driver.Text("txt10").size(), 20000);
}

void WindowEventsTest::optionsAnalyseOnlyOnAChange() {
  const WindowDriver driver;
  driver.SetData("01 02 03 04");
  driver.ClickAt(0);
  QCOMPARE(AnalysisFields(driver), (QStringList{"01 02", "0", "0102", "258"}));

  // Order 1 reverses the two bytes: 0x0201 is 2 * 256 + 1 = 513.
  driver.Choose("radioRev", 1);
  QCOMPARE(AnalysisFields(driver), (QStringList{"01 02", "0", "0201", "513"}));

  // Choosing the current item again runs nothing: the marker stays.
  driver.SetText("txtSelect", "marker");
  driver.Choose("radioRev", 1);
  driver.Choose("radioType", kWord);
  QCOMPARE(driver.Text("txtSelect"), QStringLiteral("marker"));

  // 513 is below 32768, so the signed WORD has the same value. That "01 02" replaces the marker
  // proves the analysis ran.
  driver.Click("chkIsSign");
  QCOMPARE(AnalysisFields(driver), (QStringList{"01 02", "0", "0201", "513"}));

  // Signed BYTE over two bytes loses 256 once.
  driver.Choose("radioType", kByte);
  // The selection keeps its two bytes although the type is now BYTE, so the value is 513 - 256 =
  // 257 and not that of one byte.
  QCOMPARE(AnalysisFields(driver), (QStringList{"01 02", "0", "0201", "257"}));
  driver.Choose("radioType", kBit);
  // BIT shows the bytes in their original order although order 1 is still chosen: 0x0102 is
  // 100000010 in binary, without leading zeros.
  QCOMPARE(AnalysisFields(driver), (QStringList{"01 02", "0", "0102", "100000010"}));
  // No option change moves or snaps the selection.
  QCOMPARE(Marked(*driver.Data()), QStringLiteral("[01 02] 03 04"));
}

void WindowEventsTest::optionChangeKeepsTheExactSelection() {
  const WindowDriver driver;
  driver.SetData("AA\nBB");
  driver.Choose("radioType", kByte);
  driver.ClickAt(4);
  QCOMPARE(driver.Text("txtSelect"), QStringLiteral("\nB"));
  // The same LF and B, not the whole break.
  driver.Choose("radioType", kString);
  // The LF is skipped and the single digit B becomes the character with code 0x0B.
  QCOMPARE(AnalysisFields(driver), (QStringList{"\nB", "1", "\nB", "\u000b"}));
  QCOMPARE(Marked(*driver.Data()), QStringLiteral("AA␍[␊B]B"));
}

void WindowEventsTest::lineBreakInsideASelection() {
  const WindowDriver driver;
  driver.SetData("AA\nBB");
  // The break counts as two characters, so 0 to 6 covers the whole text. The click on the sign box
  // then analyses it under WORD, where the CR LF inside the digits makes the conversion fail.
  driver.SelectWithKeyboard(0, 6);
  driver.Click("chkIsSign");
  QCOMPARE(AnalysisFields(driver), (QStringList{"AA\r\nBB", "0", "AA\r\nBB", ""}));
  QCOMPARE(driver.StatusPanel(2), IntegerError("$AA\r\nBB"));

  // Under STRING the break is skipped between the pieces.
  driver.Choose("radioType", kString);
  QCOMPARE(driver.Text("txt10"), QStringLiteral("\u00aa\u00bb"));
}

// The first click takes "GG 01" and fails; the second takes "01 02" and gives 258. A successful
// analysis does not clear the panel, so a message there may belong to an earlier one.
void WindowEventsTest::errorStaysAfterASuccess() {
  const WindowDriver driver;
  driver.SetData("GG 01 02");
  driver.ClickAt(0);
  QCOMPARE(driver.StatusPanel(2), IntegerError("$GG01"));
  driver.ClickAt(4);
  QCOMPARE(driver.Text("txt10"), QStringLiteral("258"));
  QCOMPARE(driver.StatusPanel(2), IntegerError("$GG01"));
}

// Good input is rewritten as pairs with single spaces and the caret at 0. At a bad pair the text
// stays as it was, and the selection runs from the start of the text through the end of that pair,
// not over the pair alone: in "AABBGG" it includes AA and BB.
void WindowEventsTest::formatButton_data() {
  QTest::addColumn<QString>("data");
  QTest::addColumn<QString>("result");

  QTest::newRow("pairs get single spaces") << "AABBCC"
                                           << "|AA BB CC";
  QTest::newRow("lines join") << "AA BB\nCC"
                              << "|AA BB CC";
  QTest::newRow("only spaces and breaks") << "  \n "
                                          << "|";
  QTest::newRow("bad pair is selected") << "AABBGG"
                                        << "[AABBGG]";
  // Data characters, not spaces: each breaks its pair.
  QTest::newRow("non-breaking space") << "AA\u00a0BB"
                                      << "[AA\u00a0B]B";
  QTest::newRow("tab") << "AA\tBB"
                       << "[AA\tB]B";
}

void WindowEventsTest::formatButton() {
  QFETCH(QString, data);
  QFETCH(QString, result);
  const WindowDriver driver;
  driver.SetData(data);
  driver.Click("btFormat");
  QCOMPARE(Marked(*driver.Data()), result);
  // The button does not run the analysis, even when it leaves a selection behind.
  QCOMPARE(AnalysisFields(driver), (QStringList{"", "", "", ""}));
}

// The lone C at the end counts as formatted. Rewriting equal text would add an undo step, and the
// first Ctrl+Z would then bring back the same text instead of the empty box.
void WindowEventsTest::formattingIsUndoneByCtrlZ() {
  const WindowDriver driver;
  driver.SetData("AA BB C");
  driver.SelectWithKeyboard(3, 5);
  driver.Click("btFormat");
  // Already formatted: not rewritten, the selection and the history stay.
  QCOMPARE(Marked(*driver.Data()), QStringLiteral("AA [BB] C"));
  // The paste is the only step to undo.
  driver.Data()->setFocus();
  QTest::keyClick(driver.Data(), Qt::Key_Z, Qt::ControlModifier);
  QCOMPARE(driver.DataText(), QString());

  driver.SetData("AABB\nCC");
  driver.Click("btFormat");
  QCOMPARE(driver.DataText(), QStringLiteral("AA BB CC"));
  // The rewrite is one step in the history: a single Ctrl+Z restores the pasted text with its CR
  // LF, and a single Ctrl+Y applies the format again.
  QTest::keyClick(driver.Data(), Qt::Key_Z, Qt::ControlModifier);
  QCOMPARE(driver.DataText(), QStringLiteral("AABB\r\nCC"));
  QTest::keyClick(driver.Data(), Qt::Key_Y, Qt::ControlModifier);
  QCOMPARE(driver.DataText(), QStringLiteral("AA BB CC"));
}

void WindowEventsTest::searchButtonStepsThroughOccurrences() {
  const WindowDriver driver;
  driver.SetData("AA BB AA BB");
  driver.SetText("txt16Tools", "AA");
  // The third click finds no further AA after position 8 and only puts the caret at 0; it takes a
  // fourth click to select the first occurrence again.
  const QStringList expected = {"[AA] BB AA BB", "AA BB [AA] BB", "|AA BB AA BB", "[AA] BB AA BB"};
  for (const QString& step : expected) {
    driver.Click("btSearch");
    QCOMPARE(Marked(*driver.Data()), step);
  }
  QCOMPARE(AnalysisFields(driver), (QStringList{"", "", "", ""}));
}

void WindowEventsTest::converterButtons_data() {
  QTest::addColumn<int>("type");
  QTest::addColumn<int>("order");
  QTest::addColumn<QString>("button");
  QTest::addColumn<QString>("decimal");
  QTest::addColumn<QString>("hex");
  QTest::addColumn<QStringList>("after");  // txt10Tools, txt16Tools, txtTrueSelect
  QTest::addColumn<QString>("panel");

  // 4660 is 0x1234, and order 1 in the next row swaps its bytes to 3412. Conversion to hexadecimal
  // also writes the digits to txtTrueSelect.
  QTest::newRow("WORD to hex") << int{kWord} << 0 << "btConv10to16"
                               << "4660"
                               << "" << QStringList{"4660", "1234", "1234"} << kNoMessage;
  QTest::newRow("WORD to hex, order 1") << int{kWord} << 1 << "btConv10to16"
                                        << "4660"
                                        << "" << QStringList{"4660", "3412", "3412"} << kNoMessage;
  // In this direction txtTrueSelect stays empty. With the sign box off, FFFF is 65535 and not -1.
  QTest::newRow("WORD to decimal") << int{kWord} << 0 << "btConv16to10"
                                   << ""
                                   << "FFFF" << QStringList{"65535", "FFFF", ""} << kNoMessage;
  // After a failed conversion both boxes keep their text, so the 12 in the hex box no longer needs
  // to match the decimal beside it.
  QTest::newRow("bad decimal") << int{kWord} << 0 << "btConv10to16"
                               << "abc"
                               << "12" << QStringList{"abc", "12", ""} << IntegerError("abc");
  QTest::newRow("empty decimal does nothing") << int{kString} << 0 << "btConv10to16"
                                              << ""
                                              << "12" << QStringList{"", "12", ""} << kNoMessage;
}

void WindowEventsTest::converterButtons() {
  QFETCH(int, type);
  QFETCH(int, order);
  QFETCH(QString, button);
  QFETCH(QString, decimal);
  QFETCH(QString, hex);
  QFETCH(QStringList, after);
  QFETCH(QString, panel);
  const WindowDriver driver;
  driver.Choose("radioType", type);
  driver.Choose("radioRev", order);
  driver.SetText("txt10Tools", decimal);
  driver.SetText("txt16Tools", hex);
  driver.Click(button);
  QCOMPARE((QStringList{driver.Text("txt10Tools"), driver.Text("txt16Tools"),
                        driver.Text("txtTrueSelect")}),
           after);
  QCOMPARE(driver.StatusPanel(2), panel);
}

void WindowEventsTest::enterInTheDecimalBoxConverts() {
  const WindowDriver driver;
  auto* box = driver.Find<textview::LineBox>("txt10Tools");
  box->setFocus();
  QTest::keyClicks(box, "4660");
  // Typing alone converts nothing; it takes the Return key, which gives the same result as the
  // button would under WORD and order 0.
  QCOMPARE(driver.Text("txt16Tools"), QString());
  QTest::keyClick(box, Qt::Key_Return);
  QCOMPARE(driver.Text("txt16Tools"), QStringLiteral("1234"));
  QCOMPARE(driver.Text("txtTrueSelect"), QStringLiteral("1234"));
  QCOMPARE(box->text(), QStringLiteral("4660"));
  // Enter in the hex box does nothing.
  driver.SetText("txt10Tools", "1");
  // The decimal was changed to 1 first so that a conversion started from here would show as a
  // different hex text.
  QTest::keyClick(driver.Find<textview::LineBox>("txt16Tools"), Qt::Key_Return);
  QCOMPARE(driver.Text("txt16Tools"), QStringLiteral("1234"));
}

// The first save, with nothing analysed, still writes a line with empty places for position, data
// and value. After a choice of order 1 the line also carries the word 反转 before the value, and
// 0x3412 gives 13330.
void WindowEventsTest::saveButtonAppendsTheNoteLine() {
  const WindowDriver driver;
  auto* notes = driver.Find<textview::MemoView>("txtNote");
  const auto notesText = [notes] {
    return QString::fromStdU16String(std::u16string(notes->Model().Text()));
  };
  driver.Click("btAdd");
  QCOMPARE(notesText(), QStringLiteral("位置: ,取数WORD []  计算：  说明：\r\n"));

  // The notes are emptied so that the exact comparison below sees only the two new lines.
  notes->SelectAll();
  notes->DeleteSelection();
  driver.SetData("AA BB CC 12 34");
  driver.ClickAt(9);
  QCOMPARE(AnalysisFields(driver), (QStringList{"12 34", "3", "1234", "4660"}));
  driver.Choose("radioRev", 1);
  QCOMPARE(driver.Text("txt10"), QStringLiteral("13330"));
  driver.Click("btAdd");
  driver.Click("btAdd");
  const QString line = QStringLiteral("位置:3 ,取数WORD [12 34]  反转计算：13330  说明：");
  QCOMPARE(notesText(), line + "\r\n" + line + "\r\n");
  const auto end = static_cast<int>(notesText().size());
  // The caret follows the appended text to its end; each CR LF counts as two characters in that
  // position.
  QCOMPARE(notes->Model().Selected(), (textview::engine::Selection{end, end}));
}

// The notes end in a line with text here, so the break goes before the new line and none follows
// it. In the test above the last line was empty, and the break came after the new line.
void WindowEventsTest::saveAfterTheUsersOwnNotes() {
  const WindowDriver driver;
  auto* notes = driver.Find<textview::MemoView>("txtNote");
  notes->setFocus();
  QTest::keyClicks(notes, "abc");
  driver.Click("btAdd");
  QCOMPARE(QString::fromStdU16String(std::u16string(notes->Model().Text())),
           QStringLiteral("abc\r\n位置: ,取数WORD []  计算：  说明："));
}

void WindowEventsTest::escapedErrorShowsInTheErrorBox() {
  const WindowDriver driver;
  QString title;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QMessageBox::StandardButtons buttons;
  // The timer has to be set before RunHandler, because the error box blocks there in its own event
  // loop. The callback fires inside that loop, copies what the box shows and closes it, which lets
  // RunHandler return.
  QTimer::singleShot(0, this, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    QVERIFY(box != nullptr);
    title = box->windowTitle();
    text = box->text();
    icon = box->icon();
    buttons = box->standardButtons();
    box->button(QMessageBox::Ok)->click();
  });
  driver.Window().RunHandler([](analysis::TFrmDigitalTools& form) {
    form.State().txt10.SetText(u"written first");
    throw std::runtime_error("Invalid floating point operation");
  });
  QCOMPARE(title, QStringLiteral("VexlorHex数字分析工具"));
  QCOMPARE(text, QStringLiteral("Invalid floating point operation."));
  QCOMPARE(icon, QMessageBox::Critical);
  QCOMPARE(buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
  // What the handler wrote before it threw still reaches the window; nothing is rolled back.
  QCOMPARE(driver.Text("txt10"), QStringLiteral("written first"));

  // The window goes on.
  driver.SetData("AA");
  driver.ClickAt(0);
  QCOMPARE(driver.Text("txtSelect"), QStringLiteral("AA"));
}

// A full stop is added when the last character's code is above that of the full stop, U+002E.
// Hyphen U+002D and quote U+0027 lie below it, while slash U+002F and the Chinese characters lie
// above. An empty message has no last character and gets nothing.
void WindowEventsTest::errorBoxText_data() {
  QTest::addColumn<QString>("message");
  QTest::addColumn<QString>("shown");

  QTest::newRow("letter gets a full stop") << "Overflow"
                                           << "Overflow.";
  QTest::newRow("full stop stays single") << "Done."
                                          << "Done.";
  QTest::newRow("hyphen is below the full stop") << "Done -"
                                                 << "Done -";
  QTest::newRow("quote is below the full stop") << "'x'"
                                                << "'x'";
  QTest::newRow("slash is above the full stop") << "a/"
                                                << "a/.";
  QTest::newRow("Chinese gets a full stop") << "错误"
                                            << "错误.";
  QTest::newRow("empty stays empty") << ""
                                     << "";
}

void WindowEventsTest::errorBoxText() {
  QFETCH(QString, message);
  QFETCH(QString, shown);
  QCOMPARE(app::ErrorBoxText(message), shown);
}

// The macro supplies main with a QApplication, which the widgets need. The moc output is included
// below because the Q_OBJECT class is declared in this source and not in a header.
QTEST_MAIN(WindowEventsTest)
#include "window_events_test.moc"
