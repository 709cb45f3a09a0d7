// The memo view driven by real keys, mouse events, the clipboard, the edit
// menu, input methods and the accessibility interfaces. Texts are written in
// the marked notation of the window driver: "AA [BB] CC" is a selection,
// "AA |BB" a caret, "⏎" a CR LF, "␍" and "␊" a lone CR and LF.

#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>

#include <QAccessible>
#include <QAccessibleEditableTextInterface>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QTest>
#include <QTextLayout>
#include <QVBoxLayout>

#include "analysis/text_control.h"
#include "tests/textview/support/marked_memo.h"
#include "textview/font_advances.h"
#include "textview/memo_view.h"
#include "textview/text_accessible.h"

using textview::MemoView;
using textview::testing::Marked;

namespace {

// "AA [BB] CC" → the text with CR LF breaks, and the selection.
struct MarkedText {
  QString text;
  int anchor = 0;
  int caret = 0;
};

MarkedText Parse(const QString& notation) {
  MarkedText parsed;
  std::optional<int> open;
  for (const QChar c : notation) {
    if (c == u'[') {
      open = static_cast<int>(parsed.text.size());
    } else if (c == u']') {
      parsed.anchor = open.value_or(0);
      parsed.caret = static_cast<int>(parsed.text.size());
    } else if (c == u'|') {
      parsed.anchor = parsed.caret = static_cast<int>(parsed.text.size());
    } else if (c == u'⏎') {
      parsed.text += QStringLiteral("\r\n");
    } else if (c == u'␍') {
      parsed.text += u'\r';
    } else if (c == u'␊') {
      parsed.text += u'\n';
    } else {
      parsed.text += c;
    }
  }
  return parsed;
}

// Keys as written in a table: "Shift+Right", "Ctrl+Z", or "type:AB" for text.
void Press(QWidget* widget, const QStringList& keys) {
  for (const QString& key : keys) {
    if (key.startsWith(QStringLiteral("type:"))) {
      QTest::keyClicks(widget, key.mid(5));
      continue;
    }
    const QKeyCombination combination = QKeySequence::fromString(key)[0];
    QTest::keyClick(widget, combination.key(), combination.keyboardModifiers());
  }
}

// A memo on its own text control, shown with a line edit after it in the
// focus chain.
class MemoFixture {
 public:
  MemoFixture() : memo_(new MemoView(text_, &window_)), next_(new QLineEdit(&window_)) {
    auto* layout = new QVBoxLayout(&window_);
    layout->addWidget(memo_);
    layout->addWidget(next_);
    memo_->setFont(textview::testing::TestFont(16));
    window_.resize(300, 200);
    window_.show();
    if (!QTest::qWaitForWindowExposed(&window_)) {
      qFatal("the memo was not exposed");
    }
    QApplication::setActiveWindow(&window_);
    memo_->setFocus();
  }

  MemoView* Memo() const { return memo_; }
  QLineEdit* Next() const { return next_; }
  QString Shown() const { return Marked(*memo_); }
  QString Text() const { return QString::fromStdU16String(text_.Text()); }

  // The text as the logic would set it, then the selection as the user makes it.
  void Set(const QString& notation) {
    const MarkedText parsed = Parse(notation);
    text_.SetText(parsed.text.toStdU16String());
    memo_->ApplyLogicChanges();
    memo_->SetSelection(parsed.anchor, parsed.caret);
  }

  // Sizes the memo so that its viewport is the given width; the scroll bar
  // may come or go with the rows, so until the width holds.
  void SetViewportWidth(int width) {
    for (int attempt = 0; attempt < 3 && memo_->viewport()->width() != width; ++attempt) {
      memo_->setFixedWidth(width + memo_->width() - memo_->viewport()->width());
      window_.layout()->activate();
      QApplication::processEvents();
    }
  }

  QPoint PointAt(int position) const {
    const QRect caret = memo_->CaretRect(position);
    return {caret.left(), caret.center().y()};
  }

 private:
  analysis::TextControl text_;
  QWidget window_;
  MemoView* memo_;
  QLineEdit* next_;
};

QVariant Query(QWidget* widget, Qt::InputMethodQuery query) {
  return widget->inputMethodQuery(query);
}

// A preedit text with the input method's caret inside it.
void Compose(QWidget* widget, const QString& preedit, int cursor) {
  QInputMethodEvent composing(preedit, {{QInputMethodEvent::Cursor, cursor, 1, {}}});
  QApplication::sendEvent(widget, &composing);
}

void Commit(QWidget* widget, const QString& text) {
  QInputMethodEvent committed;
  committed.setCommitString(text);
  QApplication::sendEvent(widget, &committed);
}

}  // namespace

class MemoViewTest : public QObject {
  Q_OBJECT

 private slots:
  void keys_data();
  void keys();
  void undoSteps_data();
  void undoSteps();
  void copyAndCutGiveLfBreaks();
  void pasteMakesEveryBreakCrLfAndKeepsTheRest();
  void tabMovesTheFocusBothWays();
  void clickDragAndShiftClick();
  void doubleClickSelectsAWord();
  void dragPastTheBottomScrolls();
  void releaseReportsWhetherItCompletesAClick();
  void resizeKeepsTheFirstShownCharacterInTheTopRow_data();
  void resizeKeepsTheFirstShownCharacterInTheTopRow();
  void resizeAfterAnEditAboveTheTopRow();
  void rowsFollowAPairJoinedBehindTheRowAfterNext();
  void placesAmongSpacesHangingFarPastTheWidth();
  void longRunAfterAKeystrokeNearItsStart();
  void contextMenuInChinese();
  void pasteWithoutTextLeavesTheSelection();
  void inputMethodCommitsAndShowsPreedit();
  void inputMethodCaretInsideThePreedit_data();
  void inputMethodCaretInsideThePreedit();
  void pressEndsTheComposition();
  void inputMethodSeesTheExactTextAroundTheCaret();
  void screenReaderText();
  void screenReaderToldWhatUndoAndRedoChanged_data();
  void screenReaderToldWhatUndoAndRedoChanged();
  void screenReaderCharacterRects();
  void characterBoxesDoNotFollowTheCaret();
  void screenReaderEdits();
  void screenReaderScrollKeepsTheSelection();
};

void MemoViewTest::keys_data() {
  QTest::addColumn<QString>("before");
  QTest::addColumn<QStringList>("keys");
  QTest::addColumn<QString>("after");

  QTest::newRow("typing replaces the selection")
      << "AA [BB] CC" << QStringList{"type:X"} << "AA X| CC";
  QTest::newRow("Enter inserts CR LF") << "AA|BB" << QStringList{"Return"} << "AA⏎|BB";
  QTest::newRow("Backspace takes a whole CR LF") << "AA⏎|BB" << QStringList{"Backspace"} << "AA|BB";
  QTest::newRow("Delete takes a whole CR LF") << "AA|⏎BB" << QStringList{"Delete"} << "AA|BB";
  QTest::newRow("Backspace takes a whole surrogate pair")
      << QStringLiteral("A\U0001F600|B") << QStringList{"Backspace"} << "A|B";
  QTest::newRow("arrows step over CR LF and pairs")
      << QStringLiteral("A|\U0001F600⏎B") << QStringList{"Right", "Right"}
      << QStringLiteral("A\U0001F600⏎|B");
  QTest::newRow("Left on a selection goes to its start")
      << "A[BC]D" << QStringList{"Left"} << "A|BCD";
  QTest::newRow("Shift+arrows extend")
      << "A|BCD" << QStringList{"Shift+Right", "Shift+Right"} << "A[BC]D";
  QTest::newRow("Ctrl+Right to the next word")
      << "|AA BB CC" << QStringList{"Ctrl+Right"} << "AA |BB CC";
  QTest::newRow("Ctrl+Shift+Left selects the word before")
      << "AA BB| CC" << QStringList{"Ctrl+Shift+Left"} << "AA [BB] CC";
  QTest::newRow("Home and End of a line")
      << "AA⏎B|B⏎CC" << QStringList{"Home", "type:x", "End"} << "AA⏎xBB|⏎CC";
  QTest::newRow("Ctrl+Home and Ctrl+End")
      << "AA⏎B|B" << QStringList{"Ctrl+Home", "type:x", "Ctrl+End", "type:y"} << "xAA⏎BBy|";
  QTest::newRow("Ctrl+A selects everything") << "AA⏎B|B" << QStringList{"Ctrl+A"} << "[AA⏎BB]";
  QTest::newRow("Down keeps its column over a shorter line")
      << "AAA|A⏎B⏎AAAA" << QStringList{"Down", "Down"} << "AAAA⏎B⏎AAA|A";
  QTest::newRow("Shift+Down from the last line selects to the end")
      << "AA⏎B|B" << QStringList{"Shift+Down"} << "AA⏎B[B]";
  QTest::newRow("typing over a selection that splits a break")
      << "AA␍[␊B]B" << QStringList{"type:X"} << "AA␍X|B";
  QTest::newRow("Ctrl+Backspace deletes the word before")
      << "AA BB|" << QStringList{"Ctrl+Backspace"} << "AA |";
  QTest::newRow("Shift+Delete cuts, Shift+Insert pastes")
      << "[AA] BB" << QStringList{"Shift+Del", "Ctrl+End", "Shift+Ins"} << " BBAA|";
}

void MemoViewTest::keys() {
  QFETCH(QString, before);
  QFETCH(QStringList, keys);
  QFETCH(QString, after);
  MemoFixture fixture;
  fixture.Set(before);
  Press(fixture.Memo(), keys);
  QCOMPARE(fixture.Shown(), after);
}

void MemoViewTest::undoSteps_data() {
  QTest::addColumn<QString>("before");
  QTest::addColumn<QStringList>("keys");
  QTest::addColumn<QString>("afterUndo");

  QTest::newRow("typing is one step") << "|" << QStringList{"type:abc", "Ctrl+Z"} << "|";
  QTest::newRow("a caret move ends the step")
      << "|" << QStringList{"type:ab", "Left", "type:c", "Ctrl+Z"} << "a|b";
  QTest::newRow("Backspaces are one step")
      << "abc|" << QStringList{"Backspace", "Backspace", "Ctrl+Z"} << "abc|";
  QTest::newRow("undo brings the selection back")
      << "A[BC]D" << QStringList{"Delete", "Ctrl+Z"} << "A[BC]D";
  QTest::newRow("Ctrl+Y redoes") << "|" << QStringList{"type:ab", "Ctrl+Z", "Ctrl+Y"} << "ab|";
  QTest::newRow("Ctrl+Shift+Z redoes")
      << "|" << QStringList{"type:ab", "Ctrl+Z", "Ctrl+Shift+Z"} << "ab|";
  QTest::newRow("a new edit forgets what could be redone")
      << "|" << QStringList{"type:a", "Ctrl+Z", "type:b", "Ctrl+Y"} << "b|";
}

void MemoViewTest::undoSteps() {
  QFETCH(QString, before);
  QFETCH(QStringList, keys);
  QFETCH(QString, afterUndo);
  MemoFixture fixture;
  fixture.Set(before);
  Press(fixture.Memo(), keys);
  QCOMPARE(fixture.Shown(), afterUndo);
}

void MemoViewTest::copyAndCutGiveLfBreaks() {
  MemoFixture fixture;
  fixture.Set("AA⏎B[B⏎C]C");
  Press(fixture.Memo(), {"Ctrl+C"});
  QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("B\nC"));
  QCOMPARE(fixture.Shown(), QStringLiteral("AA⏎B[B⏎C]C"));
  Press(fixture.Memo(), {"Ctrl+X"});
  QCOMPARE(fixture.Shown(), QStringLiteral("AA⏎B|C"));
  QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("B\nC"));
}

void MemoViewTest::pasteMakesEveryBreakCrLfAndKeepsTheRest() {
  MemoFixture fixture;
  fixture.Set("[x]");
  const QString pasted = QStringLiteral("a\nb\rc\r\nd\t\u00a0e") + QChar(0) + u'f';
  QGuiApplication::clipboard()->setText(pasted);
  Press(fixture.Memo(), {"Ctrl+V"});
  QCOMPARE(fixture.Text(),
           QStringLiteral("a\r\nb\r\nc\r\nd\t\u00a0e") + QChar(0) + QStringLiteral("f"));
  // One step: Ctrl+Z brings back the x it replaced.
  Press(fixture.Memo(), {"Ctrl+Z"});
  QCOMPARE(fixture.Shown(), QStringLiteral("[x]"));
}

void MemoViewTest::tabMovesTheFocusBothWays() {
  MemoFixture fixture;
  fixture.Set("AA|");
  QTest::keyClick(fixture.Memo(), Qt::Key_Tab);
  QVERIFY(fixture.Next()->hasFocus());
  QTest::keyClick(fixture.Next(), Qt::Key_Backtab, Qt::ShiftModifier);
  QVERIFY(fixture.Memo()->hasFocus());
  QCOMPARE(fixture.Text(), QStringLiteral("AA"));
}

void MemoViewTest::clickDragAndShiftClick() {
  MemoFixture fixture;
  fixture.Set("AA BB CC|");
  QWidget* viewport = fixture.Memo()->viewport();
  QTest::mouseClick(viewport, Qt::LeftButton, {}, fixture.PointAt(3));
  QCOMPARE(fixture.Shown(), QStringLiteral("AA |BB CC"));
  QTest::mouseClick(viewport, Qt::LeftButton, Qt::ShiftModifier, fixture.PointAt(7));
  QCOMPARE(fixture.Shown(), QStringLiteral("AA [BB C]C"));
  QTest::mousePress(viewport, Qt::LeftButton, {}, fixture.PointAt(6));
  QTest::mouseMove(viewport, fixture.PointAt(1));
  QTest::mouseRelease(viewport, Qt::LeftButton, {}, fixture.PointAt(1));
  QCOMPARE(fixture.Shown(), QStringLiteral("A[A BB ]CC"));
  QCOMPARE(fixture.Memo()->Model().Selected().caret, 1);
}

void MemoViewTest::doubleClickSelectsAWord() {
  MemoFixture fixture;
  fixture.Set("AA BB CC|");
  QTest::mouseDClick(fixture.Memo()->viewport(), Qt::LeftButton, {}, fixture.PointAt(4));
  QCOMPARE(fixture.Shown(), QStringLiteral("AA [BB] CC"));
}

void MemoViewTest::dragPastTheBottomScrolls() {
  MemoFixture fixture;
  QString lines;
  for (int line = 0; line < 200; ++line) {
    lines += QStringLiteral("%1⏎").arg(line);
  }
  fixture.Set(lines);
  MemoView* memo = fixture.Memo();
  QScrollBar* bar = memo->verticalScrollBar();
  bar->setValue(0);
  QWidget* viewport = memo->viewport();
  QTest::mousePress(viewport, Qt::LeftButton, {}, fixture.PointAt(0));
  const QPoint below(viewport->width() / 2, viewport->height() + 30);
  QTest::mouseMove(viewport, below);
  QTRY_VERIFY(bar->value() > 3);
  QTest::mouseRelease(viewport, Qt::LeftButton, {}, below);
  const textview::engine::Selection selection = memo->Model().Selected();
  QCOMPARE(selection.anchor, 0);
  QVERIFY(selection.caret > 10);
}

void MemoViewTest::releaseReportsWhetherItCompletesAClick() {
  MemoFixture fixture;
  fixture.Set("AA BB|");
  QList<bool> reports;
  QObject::connect(fixture.Memo(), &MemoView::mouseReleased,
                   [&reports](bool completesClick) { reports << completesClick; });
  QWidget* viewport = fixture.Memo()->viewport();
  QTest::mouseClick(viewport, Qt::LeftButton, {}, fixture.PointAt(1));
  QTest::mouseDClick(viewport, Qt::LeftButton, {}, fixture.PointAt(1));
  QTest::mousePress(viewport, Qt::LeftButton, {}, fixture.PointAt(1));
  QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(viewport->width() + 5, 5));
  QTest::mouseClick(viewport, Qt::MiddleButton, {}, fixture.PointAt(1));
  // Click; the double-click's own press and its release; the release outside;
  // the middle button.
  QCOMPARE(reports, (QList<bool>{true, true, false, false, false}));
}

QString NumberedWords(int count) {
  QString words;
  for (int word = 0; word < count; ++word) {
    words += QStringLiteral("%1 ").arg(word, 4, 10, QChar(u'0'));
  }
  return words;
}

// Whether the top row holds the position.
bool TopRowHolds(const MemoView& memo, int position) {
  const textview::engine::RowIndex& rows = memo.Model().Rows();
  const int top = memo.verticalScrollBar()->value();
  return rows.Start(top) <= position && position < rows.End(top);
}

void MemoViewTest::resizeKeepsTheFirstShownCharacterInTheTopRow_data() {
  QTest::addColumn<int>("fromWidth");
  QTest::addColumn<int>("toWidth");
  QTest::addColumn<int>("percent");  // of the scroll range, before the resize

  QTest::newRow("wider") << 300 << 500 << 10;
  // The scroll range shrinks below the old top row.
  QTest::newRow("four times wider from 80%") << 150 << 600 << 80;
  QTest::newRow("narrower") << 600 << 150 << 50;
}

void MemoViewTest::resizeKeepsTheFirstShownCharacterInTheTopRow() {
  QFETCH(int, fromWidth);
  QFETCH(int, toWidth);
  QFETCH(int, percent);
  MemoFixture fixture;
  MemoView* memo = fixture.Memo();
  fixture.SetViewportWidth(fromWidth);
  fixture.Set(NumberedWords(2000));
  QScrollBar* bar = memo->verticalScrollBar();
  bar->setValue(bar->maximum() * percent / 100);
  const int rows = memo->Model().Rows().Count();
  const int first = memo->Model().Rows().Start(bar->value());
  fixture.SetViewportWidth(toWidth);
  QCOMPARE(memo->viewport()->width(), toWidth);
  QCOMPARE(memo->Model().Rows().Count() < rows, toWidth > fromWidth);
  QVERIFY2(TopRowHolds(*memo, first), qPrintable(QStringLiteral("top row %1, %2 wanted")
                                                     .arg(bar->value())
                                                     .arg(memo->Model().Rows().RowOf(first))));
}

// An edit that starts above the top row and leaves the caret on the screen:
// the screen keeps its top row, and a resize keeps what that row shows now.
void MemoViewTest::resizeAfterAnEditAboveTheTopRow() {
  MemoFixture fixture;
  MemoView* memo = fixture.Memo();
  fixture.SetViewportWidth(300);
  fixture.Set(NumberedWords(2000));
  QScrollBar* bar = memo->verticalScrollBar();
  bar->setValue(bar->maximum() / 2);
  const int top = bar->value();
  const textview::engine::RowIndex& rows = memo->Model().Rows();
  QApplication::clipboard()->setText(QStringLiteral("X\nX\nX\n"));
  memo->SetSelection(rows.Start(top - 1) + 1, rows.Start(top + 1) + 1);
  Press(memo, {"Ctrl+V"});
  QCOMPARE(bar->value(), top);
  const int first = rows.Start(top);
  fixture.SetViewportWidth(400);
  QVERIFY(TopRowHolds(*memo, first));
}

// " bbb" + D835 + "X" + DC22 where " bbb" and a pair fit on a row but "bbb"
// and U+FFFD do not: the lone D835 ends the first row and starts the third.
// Backspace after the X joins the pair, and the text fits on one row.
void MemoViewTest::rowsFollowAPairJoinedBehindTheRowAfterNext() {
  MemoFixture fixture;
  MemoView* memo = fixture.Memo();
  const auto measure = textview::FontMeasure(textview::ViewFont(memo->font()));
  const int units = measure(U' ') + 3 * measure(U'b') + measure(U'\U0001D422');
  const int pixels =
      (units + textview::engine::kUnitsPerPixel - 1) / textview::engine::kUnitsPerPixel;
  QVERIFY(3 * measure(U'b') + measure(U'\uFFFD') > pixels * textview::engine::kUnitsPerPixel);
  fixture.SetViewportWidth(pixels + 8);  // the text and a margin of 4 px on each side
  fixture.Set(QStringLiteral(" bbb") + QChar(0xD835) + QStringLiteral("X|") + QChar(0xDC22));
  const textview::engine::RowIndex& rows = memo->Model().Rows();
  QVERIFY(rows.Count() >= 3 && rows.Start(1) == 1 && rows.Start(2) == 4);
  Press(memo, {"Backspace"});
  QCOMPARE(fixture.Text(), QStringLiteral(" bbb\U0001D422"));
  QCOMPARE(rows.Starts(), std::vector<int>{0});
}

// Spaces and tabs hanging far past the width are laid out only as far as they
// can be seen; positions further along stand where Qt puts them in the whole
// row, and Up and Down keep the place among them.
void MemoViewTest::placesAmongSpacesHangingFarPastTheWidth() {
  MemoFixture fixture;
  MemoView* memo = fixture.Memo();
  const QString line = QStringLiteral("AB") + QStringLiteral(" \t ").repeated(400);
  fixture.Set(line + "⏎" + line + "|");
  QTextLayout whole(line, textview::ViewFont(memo->font()), memo->viewport());
  QTextOption option;
  option.setWrapMode(QTextOption::NoWrap);
  option.setTabStopDistance(textview::kTabStopPixels);
  option.setFlags(QTextOption::IncludeTrailingSpaces);
  whole.setTextOption(option);
  whole.beginLayout();
  whole.createLine();
  whole.endLayout();
  for (const int position : {1, 2 + 30, 2 + 601, static_cast<int>(line.size())}) {
    const int expected = 4 + static_cast<int>(std::floor(whole.lineAt(0).cursorToX(position)));
    QVERIFY2(std::abs(memo->CaretRect(position).left() - expected) <= 1,
             qPrintable(QStringLiteral("position %1 at %2, Qt puts it at %3")
                            .arg(position)
                            .arg(memo->CaretRect(position).left())
                            .arg(expected)));
  }
  const int far = 2 + 601;
  memo->SetSelection(far, far);
  Press(memo, {"Down"});
  QCOMPARE(memo->Model().Selected().caret, static_cast<int>(line.size()) + 2 + far);
  Press(memo, {"Up"});
  QCOMPARE(memo->Model().Selected().caret, far);
}

// The rows of a whole wrap of the memo's text, as after a resize.
std::vector<int> WrappedAfresh(const MemoView& memo) {
  textview::engine::AdvanceTable advances(textview::FontMeasure(textview::ViewFont(memo.font())),
                                          textview::kTabStopUnits);
  textview::engine::RowIndex rows;
  rows.Rebuild(memo.Model().Text(), advances, memo.Model().Rows().Width());
  return rows.Starts();
}

// A keystroke near the start of a long run of digits leaves most rows to be
// wrapped when they are needed; the scroll bar, Page Down and Ctrl+End reach
// them as a whole wrap has them. The run fills its rows exactly, so each
// keystroke adds a row.
void MemoViewTest::longRunAfterAKeystrokeNearItsStart() {
  MemoFixture fixture;
  MemoView* memo = fixture.Memo();
  const textview::engine::RowIndex& rows = memo->Model().Rows();
  QScrollBar* bar = memo->verticalScrollBar();
  memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);  // the width stays
  QApplication::processEvents();
  const int digit = textview::FontMeasure(textview::ViewFont(memo->font()))(U'0');
  fixture.Set("|" + QString(4000 * (rows.Width() / digit), u'0'));
  QCOMPARE(rows.Count(), 4000);
  Press(memo, {"type:1"});
  QVERIFY(!rows.Settled());
  bar->setValue(bar->maximum());
  QCOMPARE(bar->value(), bar->maximum());
  QVERIFY(rows.Settled());
  QCOMPARE(rows.Starts(), WrappedAfresh(*memo));

  Press(memo, {"Ctrl+Home", "type:2", "PgDown"});
  QVERIFY(!rows.Settled());
  QCOMPARE(memo->Model().CaretRow(), bar->pageStep());
  QCOMPARE(rows.Start(bar->pageStep()),
           WrappedAfresh(*memo)[static_cast<std::size_t>(bar->pageStep())]);

  Press(memo, {"Ctrl+Home", "type:3", "Ctrl+End"});
  QCOMPARE(memo->Model().Selected().caret, static_cast<int>(fixture.Text().size()));
  QCOMPARE(bar->value(), bar->maximum());
  QCOMPARE(bar->maximum(), rows.Count() - bar->pageStep());
  QCOMPARE(rows.Starts(), WrappedAfresh(*memo));
}

void MemoViewTest::contextMenuInChinese() {
  MemoFixture fixture;
  fixture.Set("AA [BB]");
  QGuiApplication::clipboard()->clear();
  QWidget* viewport = fixture.Memo()->viewport();
  QTest::mouseClick(viewport, Qt::RightButton, {}, fixture.PointAt(4));
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  QVERIFY(menu != nullptr);
  QStringList texts;
  QStringList enabled;
  for (const QAction* action : menu->actions()) {
    if (!action->isSeparator()) {
      // Without the key after the tab and the accelerator in brackets.
      const QString text = action->text().section(u'\t', 0, 0).section(u'(', 0, 0);
      texts << text;
      if (action->isEnabled()) {
        enabled << text;
      }
    }
  }
  menu->close();
  QCOMPARE(texts, (QStringList{"撤销", "重做", "剪切", "复制", "粘贴", "删除", "全选"}));
  // The text set by the logic can be undone; a selection; nothing to redo and
  // an empty clipboard.
  QCOMPARE(enabled, (QStringList{"撤销", "剪切", "复制", "删除", "全选"}));
}

void MemoViewTest::inputMethodCommitsAndShowsPreedit() {
  MemoFixture fixture;
  fixture.Set("AA|BB");
  MemoView* memo = fixture.Memo();
  QInputMethodEvent composing(QStringLiteral("ni"), {});
  QApplication::sendEvent(memo, &composing);
  QCOMPARE(fixture.Text(), QStringLiteral("AABB"));
  QCOMPARE(static_cast<QWidget*>(memo)->inputMethodQuery(Qt::ImCursorPosition).toInt(), 2);
  QInputMethodEvent committed;
  committed.setCommitString(QStringLiteral("你"));
  QApplication::sendEvent(memo, &committed);
  QCOMPARE(fixture.Shown(), QStringLiteral("AA你|BB"));
  QCOMPARE(static_cast<QWidget*>(memo)->inputMethodQuery(Qt::ImSurroundingText).toString(),
           QStringLiteral("AA你BB"));
  // A correction replaces the character before the caret.
  QInputMethodEvent corrected;
  corrected.setCommitString(QStringLiteral("好"), -1, 1);
  QApplication::sendEvent(memo, &corrected);
  QCOMPARE(fixture.Shown(), QStringLiteral("AA好|BB"));
}

void MemoViewTest::pasteWithoutTextLeavesTheSelection() {
  MemoFixture fixture;
  fixture.Set("AA [BB] CC");
  auto* image = new QMimeData;
  image->setImageData(QImage(4, 4, QImage::Format_RGB32));
  QGuiApplication::clipboard()->setMimeData(image);
  Press(fixture.Memo(), {"Ctrl+V", "Shift+Ins"});
  QCOMPARE(fixture.Shown(), QStringLiteral("AA [BB] CC"));
}

void MemoViewTest::inputMethodCaretInsideThePreedit_data() {
  QTest::addColumn<int>("cursor");
  QTest::newRow("before the preedit") << 0;
  QTest::newRow("inside the preedit") << 2;
  QTest::newRow("after the preedit") << 5;
}

// The input method puts its caret inside the text it composes: the caret is
// drawn there, and the input method's cursor rectangle is there too.
void MemoViewTest::inputMethodCaretInsideThePreedit() {
  QFETCH(int, cursor);
  MemoFixture fixture;
  fixture.Set("AA|BB");
  MemoView* memo = fixture.Memo();
  Compose(memo, QStringLiteral("nihao"), cursor);
  const QRect composing = Query(memo, Qt::ImCursorRectangle).toRect();
  // The same characters committed, the caret where the input method had it.
  Commit(memo, QStringLiteral("nihao"));
  memo->SetSelection(2 + cursor, 2 + cursor);
  QCOMPARE(composing, Query(memo, Qt::ImCursorRectangle).toRect());
}

void MemoViewTest::pressEndsTheComposition() {
  MemoFixture fixture;
  fixture.Set("AA|BB CC");
  MemoView* memo = fixture.Memo();
  Compose(memo, QStringLiteral("ni"), 2);
  QTest::mouseClick(memo->viewport(), Qt::LeftButton, {}, fixture.PointAt(6));
  // No input method answers here: the preedit is dropped, not carried along
  // to the new caret.
  QCOMPARE(fixture.Shown(), QStringLiteral("AABB C|C"));
  const QRect caret = memo->CaretRect(6);
  QCOMPARE(Query(memo, Qt::ImCursorRectangle).toRect(),
           QRect(memo->viewport()->mapToParent(caret.topLeft()), caret.size()));
  Commit(memo, QStringLiteral("你"));
  QCOMPARE(fixture.Shown(), QStringLiteral("AABB C你|C"));
}

void MemoViewTest::inputMethodSeesTheExactTextAroundTheCaret() {
  MemoFixture fixture;
  MemoView* memo = fixture.Memo();
  // CR LF as stored, as the positions count it.
  fixture.Set("A[B⏎C]D");
  QCOMPARE(Query(memo, Qt::ImSurroundingText).toString(), QStringLiteral("AB\r\nCD"));
  QCOMPARE(Query(memo, Qt::ImCurrentSelection).toString(), QStringLiteral("B\r\nC"));
  QCOMPARE(Query(memo, Qt::ImAnchorPosition).toInt(), 1);
  QCOMPARE(Query(memo, Qt::ImCursorPosition).toInt(), 5);
  // A long run of pairs: 1024 units before the caret would start inside one.
  const QString pairs = QStringLiteral("\U0001F600").repeated(1000);
  fixture.Set("a" + pairs + "b|c");
  const QString around = Query(memo, Qt::ImSurroundingText).toString();
  QCOMPARE(around.size(), 1024);
  QVERIFY(around.front().isHighSurrogate());
  QCOMPARE(around.right(2), QStringLiteral("bc"));
  QCOMPARE(Query(memo, Qt::ImCursorPosition).toInt(), 1023);
  QCOMPARE(Query(memo, Qt::ImTextAfterCursor).toString(), QStringLiteral("c"));
}

void MemoViewTest::screenReaderText() {
  MemoFixture fixture;
  fixture.Memo()->setAccessibleName(QStringLiteral("数据"));
  fixture.Set("AA BB⏎C[C D]D");
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(fixture.Memo());
  QVERIFY(accessible != nullptr);
  QCOMPARE(accessible->role(), QAccessible::EditableText);
  QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("数据"));
  QVERIFY(accessible->state().editable && accessible->state().multiLine);
  QAccessibleTextInterface* text = accessible->textInterface();
  QVERIFY(text != nullptr);
  QCOMPARE(text->characterCount(), 12);
  QCOMPARE(text->text(0, 12), QStringLiteral("AA BB\r\nCC DD"));
  QCOMPARE(text->cursorPosition(), 11);
  int start = 0;
  int end = 0;
  text->selection(0, &start, &end);
  QCOMPARE((QList<int>{start, end}), (QList<int>{8, 11}));
  QCOMPARE(text->textAtOffset(4, QAccessible::CharBoundary, &start, &end), QStringLiteral("B"));
  QCOMPARE(text->textAtOffset(5, QAccessible::CharBoundary, &start, &end), QStringLiteral("\r\n"));
  QCOMPARE(text->textAtOffset(4, QAccessible::WordBoundary, &start, &end), QStringLiteral("BB"));
  QCOMPARE(text->textAfterOffset(1, QAccessible::WordBoundary, &start, &end), QStringLiteral("BB"));
  QCOMPARE(text->textBeforeOffset(8, QAccessible::WordBoundary, &start, &end),
           QStringLiteral("BB"));
  QCOMPARE(text->textAtOffset(9, QAccessible::LineBoundary, &start, &end), QStringLiteral("CC DD"));
  QCOMPARE(text->textBeforeOffset(9, QAccessible::LineBoundary, &start, &end),
           QStringLiteral("AA BB\r\n"));
  // Between the CR and the LF of a break: still the paragraph the break ends.
  for (const int offset : {0, 6}) {
    QCOMPARE(text->textAtOffset(offset, QAccessible::ParagraphBoundary, &start, &end),
             QStringLiteral("AA BB\r\n"));
  }
  QCOMPARE(text->textAtOffset(9, QAccessible::ParagraphBoundary, &start, &end),
           QStringLiteral("CC DD"));
}

void MemoViewTest::screenReaderToldWhatUndoAndRedoChanged_data() {
  QTest::addColumn<QString>("before");
  QTest::addColumn<QStringList>("keys");
  QTest::addColumn<int>("position");
  QTest::addColumn<QString>("removed");
  QTest::addColumn<QString>("inserted");

  QTest::newRow("Ctrl+Z of typing") << "|" << QStringList{"type:ab", "Ctrl+Z"} << 0 << "ab"
                                    << "";
  QTest::newRow("Ctrl+Y of typing") << "|" << QStringList{"type:ab", "Ctrl+Z", "Ctrl+Y"} << 0 << ""
                                    << "ab";
  QTest::newRow("Ctrl+Z of typing over a break")
      << "A[B⏎C]D" << QStringList{"type:x", "Ctrl+Z"} << 1 << "x"
      << "B\r\nC";
  // Too long to keep a copy of: the length stays right.
  QTest::newRow("a deletion of 70000 characters")
      << "[" + QString(70000, u'A') + "]" << QStringList{"Delete"} << 0 << QString(70000, u' ')
      << "";
}

// What the memo tells screen readers after the keys (the platform here has
// no screen reader to send it to).
void MemoViewTest::screenReaderToldWhatUndoAndRedoChanged() {
  QFETCH(QString, before);
  QFETCH(QStringList, keys);
  QFETCH(int, position);
  QFETCH(QString, removed);
  QFETCH(QString, inserted);
  MemoFixture fixture;
  fixture.Set(before);
  Press(fixture.Memo(), keys);
  const textview::engine::MemoModel& model = fixture.Memo()->Model();
  const textview::TextUpdate told = textview::DescribeTextChange(model.Text(), model.LastChange());
  QCOMPARE(told.position, position);
  QCOMPARE(told.removed, removed);
  QCOMPARE(told.inserted, inserted);
}

void MemoViewTest::screenReaderCharacterRects() {
  MemoFixture fixture;
  QString lines;
  for (int line = 0; line < 100; ++line) {
    lines += QStringLiteral("L%1⏎").arg(line, 2, 10, QChar(u'0'));
  }
  fixture.Set(lines);
  MemoView* memo = fixture.Memo();
  QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(memo)->textInterface();
  memo->verticalScrollBar()->setValue(40);
  QApplication::processEvents();
  // "L45" starts at 45 * 5; its second character is one row below "L44"'s.
  for (const int offset : {45 * 5 + 1, 44 * 5 + 1, 0}) {
    const QRect rect = text->characterRect(offset);
    const QRect caret = memo->CaretRect(offset);
    QCOMPARE(rect.topLeft(), memo->viewport()->mapToGlobal(caret.topLeft()));
    QVERIFY(rect.width() > 1);
  }
  const QRect second = text->characterRect(45 * 5 + 1);
  QCOMPARE(second.top() - text->characterRect(44 * 5 + 1).top(), second.height());
  QCOMPARE(text->offsetAtPoint(second.center()), 45 * 5 + 1);
}

// Screen readers and magnifiers ask where a character is drawn: the caret at
// the end of the row above (after End) changes nothing.
void MemoViewTest::characterBoxesDoNotFollowTheCaret() {
  MemoFixture fixture;
  fixture.Set(QStringLiteral("0123456789 ").repeated(20) + "|");
  MemoView* memo = fixture.Memo();
  const textview::engine::RowIndex& rows = memo->Model().Rows();
  QVERIFY(rows.Count() > 2);
  const int second = rows.Start(1);
  QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(memo)->textInterface();
  memo->SetSelection(0, 0);
  const QRect before = text->characterRect(second);
  QCOMPARE(before.top() - text->characterRect(0).top(), before.height());
  QCOMPARE(before.left(), text->characterRect(0).left());
  Press(memo, {"End"});
  QCOMPARE(memo->Model().Selected().caret, second);
  QVERIFY(memo->Model().CaretUpstream());
  QCOMPARE(text->characterRect(second), before);
}

void MemoViewTest::screenReaderEdits() {
  MemoFixture fixture;
  fixture.Set("AA BB|");
  auto* editable = static_cast<QAccessibleEditableTextInterface*>(
      QAccessible::queryAccessibleInterface(fixture.Memo())
          ->interface_cast(QAccessible::EditableTextInterface));
  QVERIFY(editable != nullptr);
  editable->insertText(2, QStringLiteral("\nX"));
  QCOMPARE(fixture.Text(), QStringLiteral("AA\r\nX BB"));
  editable->replaceText(0, 2, QStringLiteral("Y"));
  QCOMPARE(fixture.Text(), QStringLiteral("Y\r\nX BB"));
  editable->deleteText(1, 3);
  QCOMPARE(fixture.Text(), QStringLiteral("YX BB"));
  Press(fixture.Memo(), {"Ctrl+Z"});
  QCOMPARE(fixture.Text(), QStringLiteral("Y\r\nX BB"));
}

void MemoViewTest::screenReaderScrollKeepsTheSelection() {
  MemoFixture fixture;
  fixture.Set("[A]A" + QString("⏎B").repeated(200));
  QAccessibleTextInterface* text =
      QAccessible::queryAccessibleInterface(fixture.Memo())->textInterface();
  QVERIFY(text != nullptr);
  const int last = static_cast<int>(fixture.Text().size()) - 1;
  text->scrollToSubstring(last, last + 1);
  QVERIFY(fixture.Memo()->verticalScrollBar()->value() > 0);
  QCOMPARE(fixture.Memo()->Model().Selected().Start(), 0);
  QCOMPARE(fixture.Memo()->Model().Selected().End(), 1);
}

QTEST_MAIN(MemoViewTest)
#include "memo_view_test.moc"
