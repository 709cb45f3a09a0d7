#include "bench/bare_edit_runner.h"

#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>

#include "bench/samples.h"
#include "bench/window_runner.h"

namespace bench {
namespace {

constexpr int kWordWidth = 5;

void Expect(bool holds, const char* what) {
  if (!holds) {
    qFatal("floor benchmark: %s", what);
  }
}

}  // namespace

BareEditRunner::BareEditRunner(const Workload& workload, const QPlainTextEdit& likeThis,
                               LayoutCache cache)
    : workload_(workload), cache_(cache), edit_(std::make_unique<QPlainTextEdit>()) {
  edit_->setFont(likeThis.font());
  edit_->setLineWrapMode(likeThis.lineWrapMode());
  edit_->setWordWrapMode(likeThis.wordWrapMode());
  edit_->setVerticalScrollBarPolicy(likeThis.verticalScrollBarPolicy());
  edit_->setHorizontalScrollBarPolicy(likeThis.horizontalScrollBarPolicy());
  edit_->resize(likeThis.size());
  edit_->show();
  Expect(QTest::qWaitForWindowExposed(edit_.get()), "the edit was not exposed");
  Expect(edit_->viewport()->size() == likeThis.viewport()->size(),
         "the viewport differs from txtData's");
}

BareEditRunner::~BareEditRunner() = default;

Timing BareEditRunner::Paste() {
  edit_->clear();
  QApplication::clipboard()->setText(workload_.pasted);
  QApplication::processEvents();
  const Timing timing = TimingOf([this] {
    edit_->paste();
    QApplication::processEvents();
  });
  Expect(edit_->document()->blockCount() == workload_.lines, "the paste went wrong");
  return timing;
}

void BareEditRunner::CacheFirstBlock() const {
  if (cache_ == LayoutCache::kOn) {
    edit_->document()->firstBlock().layout()->setCacheEnabled(true);
  }
}

Timing BareEditRunner::ReplaceByFormatted() {
  const Timing timing = TimingOf([this] {
    QTextCursor cursor(edit_->document());
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.removeSelectedText();
    cursor.insertText(workload_.formatted);
    cursor.endEditBlock();
    // Before the layout, which the repaint does.
    CacheFirstBlock();
    edit_->setTextCursor(QTextCursor(edit_->document()));
    edit_->ensureCursorVisible();
    QApplication::processEvents();
  });
  Expect(edit_->document()->isUndoAvailable(), "the replacement cannot be undone");
  return timing;
}

Timing BareEditRunner::SetPlainTextPasted() {
  edit_->clear();
  QApplication::processEvents();
  return TimingOf([this] {
    edit_->setPlainText(workload_.pasted);
    QApplication::processEvents();
  });
}

Timing BareEditRunner::SetPlainTextFormatted() {
  return TimingOf([this] {
    edit_->setPlainText(workload_.formatted);
    QApplication::processEvents();
  });
}

void BareEditRunner::ScrollToEnd() {
  QScrollBar* bar = edit_->verticalScrollBar();
  bar->setValue(bar->maximum());
  QApplication::processEvents();
}

Timing BareEditRunner::ClickNearEnd() {
  const QPoint point = PointOf(*edit_, workload_.clickPosition);
  Expect(edit_->viewport()->rect().contains(point), "the click point is not shown");
  const Timing timing = TimingOf([this, point] {
    QTest::mousePress(edit_->viewport(), Qt::LeftButton, {}, point);
    QTest::mouseRelease(edit_->viewport(), Qt::LeftButton, {}, point);
    QApplication::processEvents();
  });
  Expect(edit_->textCursor().position() == workload_.clickPosition, "the click missed");
  return timing;
}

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

Timing BareEditRunner::SelectClickedWord() {
  return Select(workload_.clickPosition - 1, kWordWidth);
}

Timing BareEditRunner::SelectOccurrence() {
  edit_->setTextCursor(QTextCursor(edit_->document()));
  QApplication::processEvents();
  return Select(workload_.searchPosition, static_cast<int>(workload_.pattern.size()));
}

}  // namespace bench
