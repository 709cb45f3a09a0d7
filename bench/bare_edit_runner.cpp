/*
 * Times editing steps on one bare QPlainTextEdit. Where a step needs focus, caret or clipboard in
 * a given state, it arranges that off the clock; inside TimingOf it then acts and drains the event
 * queue, so that layout and repaint fall into the sample. Steps driven by a key or a click check
 * the document or caret as well. All share one document, so order matters: UndoFormat needs a
 * Format of the dump in lines before it, and ClickNearEnd needs its target scrolled into view.
 */
#include "bench/bare_edit_runner.h"

#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>

#include "bench/input_steps.h"
#include "bench/samples.h"

namespace bench {
namespace {

constexpr int kWordWidth = 5;

void Expect(bool holds, const char* what) {
  if (!holds) {
    qFatal("reference benchmark: %s", what);
  }
}

// The document counts a CR LF as one character.
int ShownLength(const QPlainTextEdit& edit) {
  // characterCount includes the final paragraph separator, so an empty document reports 1 and has
  // length 0.
  return edit.document()->characterCount() - 1;
}

}  // namespace

BareEditRunner::BareEditRunner(const Workload& workload, const QWidget& likeThis)
    : workload_(workload), edit_(MakeReferenceEdit(likeThis, /*takesFocus=*/true)) {}

// Defined here because unique_ptr needs the complete QPlainTextEdit to delete it, and the header
// only declares the class.
BareEditRunner::~BareEditRunner() = default;

int BareEditRunner::Length() const {
  return ShownLength(*edit_);
}

Timing BareEditRunner::Paste(Pasted which) {
  edit_->clear();
  QApplication::clipboard()->setText(workload_.Text(which));
  edit_->setFocus();
  QApplication::processEvents();
  const bool lines = which == Pasted::kLines;
  const Timing timing = TimingOf([this, lines] {
    QTest::keyClick(edit_.get(), Qt::Key_V, Qt::ControlModifier);
    // The key event is handled before keyClick returns, so the paragraph exists here and gets its
    // cache before processEvents paints it.
    if (!lines) {
      edit_->document()->firstBlock().layout()->setCacheEnabled(true);
    }
    QApplication::processEvents();
  });
  Expect(edit_->document()->blockCount() == (lines ? workload_.lines : 1), "the paste went wrong");
  // Each CR LF is two characters in the QString: "ab\r\ncd\r\nef" has 10 and makes 3 lines, so 10
  // - 2 = 8 are expected.
  Expect(Length() == workload_.Text(which).size() - (lines ? workload_.lines - 1 : 0),
         "the paste went wrong");
  return timing;
}

Timing BareEditRunner::Format(Pasted from) {
  const QString formatted = workload_.Formatted(from);
  const Timing timing = TimingOf([this, &formatted] {
    QTextCursor cursor(edit_->document());
    // One edit block joins the removal and the insertion, so the single Ctrl+Z in UndoFormat takes
    // back both.
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.removeSelectedText();
    cursor.insertText(formatted);
    cursor.endEditBlock();
    // Before the layout, which the repaint does: without it every paint
    // shapes the whole paragraph again.
    edit_->document()->firstBlock().layout()->setCacheEnabled(true);
    edit_->setTextCursor(QTextCursor(edit_->document()));
    edit_->ensureCursorVisible();
    QApplication::processEvents();
  });
  Expect(edit_->document()->isUndoAvailable(), "the replacement cannot be undone");
  return timing;
}

Timing BareEditRunner::UndoFormat() {
  edit_->setFocus();
  const Timing timing = TimingOf([this] {
    QTest::keyClick(edit_.get(), Qt::Key_Z, Qt::ControlModifier);
    QApplication::processEvents();
  });
  Expect(edit_->document()->blockCount() == workload_.lines, "Ctrl+Z did not bring the dump back");
  // Off the clock, the formatted text comes back for the steps that follow; the cache flag belongs
  // to the block's layout, so the rebuilt paragraph needs it again.
  edit_->redo();
  edit_->document()->firstBlock().layout()->setCacheEnabled(true);
  QApplication::processEvents();
  return timing;
}

void BareEditRunner::PlaceCaret(int position) {
  QTextCursor cursor(edit_->document());
  cursor.setPosition(position);
  edit_->setTextCursor(cursor);
  QApplication::processEvents();
}

Timing BareEditRunner::Keystroke(int position, bool backspace) {
  const int before = Length();
  edit_->setFocus();
  // A position past the end becomes the end. Backspace takes the character before the caret, so it
  // needs at least 1; at 0 the length check below fails.
  PlaceCaret(std::min(position, before));
  const Timing timing = TimingOf([this, backspace] {
    QTest::keyClick(edit_.get(), backspace ? Qt::Key_Backspace : Qt::Key_A);
    QApplication::processEvents();
  });
  Expect(Length() == before + (backspace ? -1 : 1), "the key did not edit the text");
  return timing;
}

void BareEditRunner::ScrollToEnd() {
  QScrollBar* bar = edit_->verticalScrollBar();
  bar->setValue(bar->maximum());
  QApplication::processEvents();
}

Timing BareEditRunner::ClickNearEnd() {
  QTextCursor at(edit_->document());
  at.setPosition(workload_.clickPosition);
  // The rectangle is in viewport coordinates and follows the current scroll position, so scrolling
  // must be finished before this.
  const QPoint point = ClickPoint(edit_->cursorRect(at));
  Expect(edit_->viewport()->rect().contains(point), "the click point is not shown");
  const Timing timing = TimingOf([this, point] {
    QTest::mousePress(edit_->viewport(), Qt::LeftButton, {}, point);
    QTest::mouseRelease(edit_->viewport(), Qt::LeftButton, {}, point);
    QApplication::processEvents();
  });
  Expect(edit_->textCursor().position() == workload_.clickPosition, "the click missed");
  return timing;
}

// Both ends must lie inside the document, since setPosition leaves the cursor unmoved otherwise.
// The caret ends at start + length, the end that ensureCursorVisible brings into view.
Timing BareEditRunner::Select(int start, int length) {
  return TimingOf([this, start, length] {
    QTextCursor cursor(edit_->document());
    cursor.setPosition(start);
    cursor.setPosition(start + length, QTextCursor::KeepAnchor);
    edit_->setTextCursor(cursor);
    edit_->ensureCursorVisible();
    QApplication::processEvents();
  });
}

Timing BareEditRunner::ChangeType() {
  return Select(workload_.clickPosition - 1, kWordWidth);
}

Timing BareEditRunner::SearchStep() {
  PlaceCaret(0);
  return Select(workload_.searchPosition, static_cast<int>(workload_.pattern.size()));
}

Timing BareEditRunner::PageDown() {
  const int position = PageDownStart(Length());
  edit_->setFocus();
  PlaceCaret(position);
  const Timing timing = TimingOf([this] {
    QTest::keyClick(edit_.get(), Qt::Key_PageDown);
    QApplication::processEvents();
  });
  Expect(edit_->textCursor().position() > position, "Page Down did not move the caret");
  return timing;
}

Timing BareEditRunner::CtrlEnd() {
  const int length = Length();
  edit_->setFocus();
  // An A at index 1 leaves the text freshly edited near its start. With length 100 the end is then
  // 101, and Backspace with the caret at 2 removes that A, back to 100.
  PlaceCaret(1);
  QTest::keyClick(edit_.get(), Qt::Key_A);
  PlaceCaret(0);
  edit_->verticalScrollBar()->setValue(0);
  QApplication::processEvents();
  const Timing timing = TimingOf([this] {
    QTest::keyClick(edit_.get(), Qt::Key_End, Qt::ControlModifier);
    QApplication::processEvents();
  });
  Expect(edit_->textCursor().position() == length + 1, "Ctrl+End did not go to the end");
  PlaceCaret(2);
  QTest::keyClick(edit_.get(), Qt::Key_Backspace);
  QApplication::processEvents();
  Expect(Length() == length, "Backspace did not take the A back");
  return timing;
}

Timing BareEditRunner::WheelStep(bool down) {
  return WheelStepOn(*edit_, down);
}

Timing BareEditRunner::Resize(bool wider) {
  const int step = wider ? kResizeStep : -kResizeStep;
  return TimingOf([this, step] {
    edit_->resize(edit_->width() + step, edit_->height());
    QApplication::processEvents();
  });
}

}  // namespace bench
