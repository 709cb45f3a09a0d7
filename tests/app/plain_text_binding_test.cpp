/*
 * Tests how text and selection travel between a shown text box and a TextControl through a
 * PlainTextBinding. Load fills the control from the box and Apply writes the control's changes
 * back, so the tests load first, change one side, then apply or load again and compare. A line
 * break takes one position in the document but two, CR LF, in the control. Expected selections are
 * marked strings: brackets round a selection, a bar for a caret, ⏎ for a break. Further cases
 * cover undo history, scrolling and the layout cache of a long block.
 */
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include "analysis/text_control.h"
#include "app/memo_edit.h"
#include "app/plain_text_binding.h"
#include "tests/app/window_driver.h"

using analysis::TextControl;
using app::PlainTextBinding;
using app::testing::Marked;

// A shown text box with its binding, as the window holds them.
struct BoundEdit {
  // The member order matters: edit is declared before binding, so it is fully constructed when its
  // address is passed here.
  BoundEdit() : binding(new PlainTextBinding(&edit)) {
    edit.resize(300, 120);
    edit.show();
  }

  // Positions are document positions, with one per line break. start becomes the anchor and end
  // the caret, so start > end gives a selection dragged upwards and start == end a bare caret.
  void Select(int start, int end) {
    QTextCursor cursor(edit.document());
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    edit.setTextCursor(cursor);
  }

  app::MemoEdit edit;
  PlainTextBinding* binding;
};

// Marks the control's own text at its own positions, so a wrong conversion from document positions
// shows up as a misplaced mark.
static QString LogicMarked(const TextControl& control) {
  return Marked(QString::fromStdU16String(control.Text()), control.SelStart(),
                control.SelStart() + control.SelLength());
}

// QTest runs the private slots as tests; a slot with the suffix _data fills the table of rows for
// the slot of the same name without it.
class PlainTextBindingTest : public QObject {
  Q_OBJECT

 private slots:
  void loadsEveryCharacterWithCrLfBreaks();
  void loadsSelectionInLogicPositions_data();
  void loadsSelectionInLogicPositions();
  void copiesTheTextOnlyAfterTheDocumentChanged();
  void replacedTextIsOneUndoableStep();
  void replacementMayEmptyTheText();
  void replacedTextNeedsNoCopyBack_data();
  void replacedTextNeedsNoCopyBack();
  void unchangedTextLeavesUndoHistoryAlone();
  void caretWriteDoesNotScroll();
  void lengthWriteScrollsTheEndIntoView();
  void keepsExactSelectionBetweenCrAndLf();
  void forgetsExactSelectionOnceTheUserSelects();
  void keepsLayoutCacheOnEditedBlocks();
};

void PlainTextBindingTest::loadsEveryCharacterWithCrLfBreaks() {
  BoundEdit bound;
  // A non-breaking space and a tab are data, not white space to normalise.
  bound.edit.setPlainText(QStringLiteral("A\u00a0B\tC\nD"));
  TextControl control;
  bound.binding->Load(control);
  QCOMPARE(control.Text(), std::u16string(u"A\u00a0B\tC\r\nD"));
}

void PlainTextBindingTest::loadsSelectionInLogicPositions_data() {
  QTest::addColumn<int>("shownStart");
  QTest::addColumn<int>("shownEnd");
  QTest::addColumn<QString>("logic");

  QTest::newRow("caret on the first line") << 1 << 1 << QStringLiteral("A|A⏎⏎BB");
  // The text is AA, an empty line, BB. Document positions 2 to 3 hold the first break, which is 2
  // to 4 in the control, so the selected length grows from 1 to 2.
  QTest::newRow("line end to line end takes CR LF") << 2 << 3 << QStringLiteral("AA[⏎]⏎BB");
  // Document positions 1 to 5 become 1 to 7 in the control, because both breaks inside the
  // selection count twice.
  QTest::newRow("across the empty line") << 1 << 5 << QStringLiteral("A[A⏎⏎B]B");
  QTest::newRow("dragged upwards is the same") << 5 << 1 << QStringLiteral("A[A⏎⏎B]B");
}

void PlainTextBindingTest::loadsSelectionInLogicPositions() {
  QFETCH(int, shownStart);
  QFETCH(int, shownEnd);
  QFETCH(QString, logic);
  BoundEdit bound;
  bound.edit.setPlainText(QStringLiteral("AA\n\nBB"));
  bound.Select(shownStart, shownEnd);
  TextControl control;
  bound.binding->Load(control);
  QCOMPARE(LogicMarked(control), logic);
}

void PlainTextBindingTest::copiesTheTextOnlyAfterTheDocumentChanged() {
  BoundEdit bound;
  bound.edit.setPlainText(QStringLiteral("AA BB"));
  TextControl control;
  bound.binding->Load(control);
  // Seen from outside, a load that copied the text would overwrite this.
  control.Load(u"stale", 0, 0);
  // The document has not changed since the first load, so the text put in behind the binding's
  // back must survive.
  bound.binding->Load(control);
  QCOMPARE(control.Text(), std::u16string(u"stale"));

  // Appending makes a new paragraph, hence the CR LF before CC in the text expected below.
  bound.edit.appendPlainText(QStringLiteral("CC"));
  bound.binding->Load(control);
  QCOMPARE(control.Text(), std::u16string(u"AA BB\r\nCC"));
}

void PlainTextBindingTest::replacedTextIsOneUndoableStep() {
  BoundEdit bound;
  bound.edit.setPlainText(QStringLiteral("AABB\nCC"));
  TextControl control;
  bound.binding->Load(control);
  // The edit touches both lines. Applied as two separate edits, it would need two undos.
  control.SetText(u"AA BB\r\nCC DD");
  bound.binding->Apply(control);
  QCOMPARE(bound.edit.document()->blockCount(), 2);
  // Setting the text leaves the selection as a caret at the start.
  QCOMPARE(Marked(bound.edit), QStringLiteral("|AA BB⏎CC DD"));

  bound.edit.undo();
  QCOMPARE(bound.edit.toPlainText(), QStringLiteral("AABB\nCC"));
  // setPlainText cleared the history at the start, so nothing may be left to undo after the single
  // undo above.
  QVERIFY(!bound.edit.document()->isUndoAvailable());
}

void PlainTextBindingTest::replacementMayEmptyTheText() {
  BoundEdit bound;
  // White space on both sides of a break, so the replacement has to remove a block as well as
  // characters.
  bound.edit.setPlainText(QStringLiteral("  \n "));
  TextControl control;
  bound.binding->Load(control);
  control.SetText(u"");
  bound.binding->Apply(control);
  QCOMPARE(bound.edit.toPlainText(), QString());
}

void PlainTextBindingTest::replacedTextNeedsNoCopyBack_data() {
  QTest::addColumn<QString>("text");

  // All but CR, LF, the paragraph separator and the frame marks.
  QString everyOtherUnit;
  // unit is an int because a char16_t would wrap from 0xFFFF to 0 and the loop would not end.
  // Surrogates are included as single units, so the row also holds unpaired ones.
  for (int unit = 0; unit <= 0xFFFF; ++unit) {
    if (unit != u'\r' && unit != u'\n' && unit != 0x2029 && unit != 0xFDD0 && unit != 0xFDD1) {
      everyOtherUnit += QChar(static_cast<char16_t>(unit));
    }
  }
  QTest::newRow("every other code unit") << everyOtherUnit;
  // From here each unit left out above gets a row of its own, between ordinary letters.
  QTest::newRow("bare CR") << QStringLiteral("AA\rBB");
  QTest::newRow("bare LF") << QStringLiteral("AA\nBB");
  QTest::newRow("paragraph separator") << QStringLiteral("AA\u2029BB");
  QTest::newRow("frame marks") << QStringLiteral("AA\uFDD0BB\uFDD1CC");
}

// After the binding replaced the text, the control holds exactly what a copy
// of the document would give, whether or not the binding copies it back.
void PlainTextBindingTest::replacedTextNeedsNoCopyBack() {
  QFETCH(QString, text);
  BoundEdit bound;
  bound.edit.setPlainText(QStringLiteral("AA"));
  TextControl control;
  bound.binding->Load(control);
  control.SetText(text.toStdU16String());
  bound.binding->Apply(control);
  // This load may copy or skip the text; the comparison below holds the result to the document in
  // either case.
  bound.binding->Load(control);
  QCOMPARE(control.Text(), app::LogicText(*bound.edit.document()));
}

void PlainTextBindingTest::unchangedTextLeavesUndoHistoryAlone() {
  BoundEdit bound;
  bound.edit.setPlainText(QStringLiteral("AA BB"));
  bound.Select(3, 5);
  TextControl control;
  bound.binding->Load(control);
  // Equal text, so Apply has nothing to write: the selection of BB must stay and no undo step may
  // appear.
  control.SetText(u"AA BB");
  bound.binding->Apply(control);
  QCOMPARE(Marked(bound.edit), QStringLiteral("AA [BB]"));
  QVERIFY(!bound.edit.document()->isUndoAvailable());
}

// 200 numbered lines, far more than fit in a box 120 pixels high. Each starts with three digits
// and a space, as in "000 AA BB CC", so position 4 is just before the first AA.
static QString ManyLines() {
  QStringList lines;
  for (int line = 0; line < 200; ++line) {
    lines << QStringLiteral("%1 AA BB CC").arg(line, 3, 10, QLatin1Char('0'));
  }
  return lines.join(u'\n');
}

void PlainTextBindingTest::caretWriteDoesNotScroll() {
  BoundEdit bound;
  bound.edit.setPlainText(ManyLines());
  QScrollBar* scroll = bound.edit.verticalScrollBar();
  // Scrolled to the bottom, the caret's new place on the first line is out of view, so an unwanted
  // scroll would change the value.
  scroll->setValue(scroll->maximum());
  const int bottom = scroll->value();
  TextControl control;
  bound.binding->Load(control);
  control.SetSelStart(4);
  bound.binding->Apply(control);
  // Twelve characters are the bar and the first eleven of the text.
  QCOMPARE(Marked(bound.edit).left(12), QStringLiteral("000 |AA BB C"));
  QCOMPARE(scroll->value(), bottom);
}

void PlainTextBindingTest::lengthWriteScrollsTheEndIntoView() {
  BoundEdit bound;
  bound.edit.setPlainText(ManyLines());
  QScrollBar* scroll = bound.edit.verticalScrollBar();
  // Starting from the bottom gives the final check its meaning: the value can reach 0 only if
  // Apply scrolls.
  scroll->setValue(scroll->maximum());
  TextControl control;
  bound.binding->Load(control);
  control.SetSelStart(4);
  // The selection now ends at position 6, on the first line. Writing the length is what separates
  // this case from the caret write, which leaves the view alone.
  control.SetSelLength(2);
  bound.binding->Apply(control);
  QCOMPARE(scroll->value(), 0);
}

void PlainTextBindingTest::keepsExactSelectionBetweenCrAndLf() {
  BoundEdit bound;
  bound.edit.setPlainText(QStringLiteral("AA\nBB"));
  TextControl control;
  bound.binding->Load(control);
  // LF and the first B: the document can only show the break and B.
  control.SetSelStart(3);
  control.SetSelLength(2);
  bound.binding->Apply(control);
  QCOMPARE(Marked(bound.edit), QStringLiteral("AA[⏎B]B"));

  // Wipes the control's selection, so the exact positions 3 to 5 can come back only from what the
  // binding remembered.
  control.LoadSelection(0, 0);
  bound.binding->Load(control);
  QCOMPARE(LogicMarked(control), QStringLiteral("AA\r[\nB]B"));
}

void PlainTextBindingTest::forgetsExactSelectionOnceTheUserSelects() {
  BoundEdit bound;
  bound.edit.setPlainText(QStringLiteral("AA\nBB"));
  TextControl control;
  bound.binding->Load(control);
  control.SetSelStart(1);
  control.SetSelLength(2);  // the second A and CR
  bound.binding->Apply(control);
  // The document cannot split the break, so the end after CR, position 3 in the control, is shown
  // after the whole break.
  QCOMPARE(Marked(bound.edit), QStringLiteral("A[A⏎]BB"));

  // A new selection in the box makes the remembered one stale; returning 1 to 3 now would override
  // the user's choice.
  bound.Select(0, 1);
  bound.binding->Load(control);
  QCOMPARE(LogicMarked(control), QStringLiteral("[A]A⏎BB"));
}

void PlainTextBindingTest::keepsLayoutCacheOnEditedBlocks() {
  BoundEdit bound;
  QTextCursor cursor(bound.edit.document());
  const QString longLine(5000, u'A');
  // The line feeds split the inserted text into three blocks, the 5000 letters being block 1.
  cursor.insertText(QStringLiteral("AA\n") + longLine + QStringLiteral("\nCC"));
  const QTextBlock block = bound.edit.document()->findBlockByNumber(1);
  // QTextLayout does not cache by default, so the flag must have been set while the text was
  // inserted.
  QVERIFY(block.layout()->cacheEnabled());
  cursor.setPosition(block.position() + 10);
  cursor.insertText(QStringLiteral("B"));
  // The block is looked up afresh after the edit, which must not have cost it its cache.
  QVERIFY(bound.edit.document()->findBlockByNumber(1).layout()->cacheEnabled());
}

// QTEST_MAIN supplies the application object that widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(PlainTextBindingTest)
#include "plain_text_binding_test.moc"
