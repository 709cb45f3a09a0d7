/*
 * Shows the model's wrapped text in a scroll area whose vertical bar counts rows, not pixels: its
 * value is the top row. Edits and caret moves change the model first and then pass through
 * AfterEdit or AfterCaretMove, changes by the logic through ApplyLogicChanges; these bring scroll
 * range, blinking, input method, screen readers and signals up to date. A new font or size leads
 * to Rewrap. Painting and hit testing share RowTop, RowAtY and the row layouts, so what is drawn
 * and what is clicked agree.
 */
#include "textview/memo_view.h"

#include <algorithm>
#include <cmath>

#include <QApplication>
#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleHints>

#include "textview/engine/text_units.h"
#include "textview/font_advances.h"
#include "textview/memo_accessible.h"

namespace textview {
namespace {

// The blank border around the text, as Qt's text edits keep it.
constexpr int kMargin = 4;
}  // namespace

// The model measures with advances_ and the layouts read both, so the three members must stay
// declared in this order. UpdateFontMetrics comes last, as it wraps the rows and sets the scroll
// range.
MemoView::MemoView(analysis::TextControl& text, QWidget* parent)
    : QAbstractScrollArea(parent),
      advances_(FontMeasure(ViewFont(font())), kTabStopUnits),
      model_(text, advances_),
      layouts_(model_, advances_, viewport()) {
  InstallMemoAccessibility();
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_InputMethodEnabled);
  viewport()->setCursor(Qt::IBeamCursor);
  viewport()->setBackgroundRole(QPalette::Base);
  verticalScrollBar()->setSingleStep(1);
  UpdateFontMetrics();
}

MemoView::~MemoView() = default;

void MemoView::SetContextMenuExtension(std::function<void(QMenu&)> extend) {
  extendMenu_ = std::move(extend);
}

// The advance table and the row height must be new before Rewrap, which wraps with the one and
// divides by the other. The height is rounded up, 17.2 to 18, and is at least 1 so that it can be
// a divisor.
void MemoView::UpdateFontMetrics() {
  const QFont view = ViewFont(font());
  advances_.Reset(FontMeasure(view), kTabStopUnits);
  layouts_.SetFont(view);
  const QFontMetricsF metrics(view, viewport());
  rowHeight_ = std::max(1, static_cast<int>(std::ceil(metrics.height())));
  ascent_ = metrics.ascent();
  Rewrap(true);
}

// Keeps the reader's place by character, not by row number: if the top row began at position 500,
// the row that now holds position 500 becomes the top one.
void MemoView::Rewrap(bool newAdvances) {
  // Taken before the rows change: the new scroll range may clamp the top row.
  const int first = model_.Rows().Start(TopRow());
  if (newAdvances) {
    model_.Rewrap();
  }
  const int width = std::max(0, viewport()->width() - 2 * kMargin);
  model_.SetWidth(width * engine::kUnitsPerPixel);
  UpdateScrollBars();
  verticalScrollBar()->setValue(model_.Rows().RowOf(first));
  // Asked for explicitly, because the bar's value may be the same as before and then nothing
  // scrolls.
  viewport()->update();
}

// After a deletion the bar may still point past the last row until its range is updated; the last
// row stands in for it.
int MemoView::TopRow() const {
  const engine::RowIndex& rows = model_.Rows();
  const int value = verticalScrollBar()->value();
  return rows.Has(value) ? value : rows.Count() - 1;
}

// Counts whole rows below the top margin: a height of 205 with rows of 20 gives 201 / 20 = 10.
int MemoView::VisibleRows() const {
  return std::max(1, (viewport()->height() - kMargin) / rowHeight_);
}

int MemoView::RowTop(int row) const {
  return kMargin + (row - TopRow()) * rowHeight_;
}

// Rounds down also for negative values, where integer division would round towards zero. With a
// margin of 4 and rows of 20, y = 0 gives -1, the row above the top one, whose lowest pixels lie
// in the margin. Points past the text give the last row.
int MemoView::RowAtY(int y) const {
  const int offset = static_cast<int>(std::floor(static_cast<double>(y - kMargin) / rowHeight_));
  const engine::RowIndex& rows = model_.Rows();
  const int row = std::max(0, TopRow() + offset);
  return rows.Has(row) ? row : rows.Count() - 1;
}

void MemoView::UpdateScrollBars() {
  // The rows on screen and before them are settled, so the range counts them
  // exactly and estimates only the rest (see RowIndex).
  model_.Rows().SettleThrough(verticalScrollBar()->value() + VisibleRows());
  QScrollBar* bar = verticalScrollBar();
  bar->setPageStep(VisibleRows());
  bar->setRange(0, std::max(0, model_.Rows().Count() - VisibleRows()));
}

// Scrolling brings rows on screen that were only estimated, so the range is worked out again.
void MemoView::scrollContentsBy(int /*dx*/, int /*dy*/) {
  UpdateScrollBars();
  viewport()->update();
}

void MemoView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  Rewrap(false);
}

void MemoView::changeEvent(QEvent* event) {
  QAbstractScrollArea::changeEvent(event);
  if (event->type() == QEvent::FontChange) {
    UpdateFontMetrics();
  } else if (event->type() == QEvent::PaletteChange) {
    viewport()->update();
  }
}

void MemoView::EnsureCaretVisible() {
  EnsureRowVisible(model_.CaretRow());
}

// Scrolls no further than needed: with top row 10 and 10 visible rows, row 25 makes 16 the top.
// The range is updated first because setValue clamps to it.
void MemoView::EnsureRowVisible(int row) {
  UpdateScrollBars();
  const int top = TopRow();
  if (row < top) {
    verticalScrollBar()->setValue(row);
  } else if (row >= top + VisibleRows()) {
    verticalScrollBar()->setValue(row - VisibleRows() + 1);
  }
}

// The end of a wrapped row and the start of the next are one position. For the caret the model
// knows which row is meant; for other positions RowOf decides.
QRect MemoView::CaretRect(int position) const {
  const engine::Selection selection = model_.Selected();
  const int row = position == selection.caret ? model_.CaretRow() : model_.Rows().RowOf(position);
  const int x = kMargin + static_cast<int>(std::floor(layouts_.CaretX(row, position)));
  return {x, RowTop(row), 1, rowHeight_};
}

QRect MemoView::CharacterRect(int position) const {
  const int row = model_.Rows().RowOf(position);
  const int next = engine::NextPosition(model_.Text(), position);
  const int left = static_cast<int>(std::floor(layouts_.CaretX(row, position)));
  // The end of the last character may belong to the next row; CaretX limits it to this row's
  // content end.
  const int right = static_cast<int>(std::floor(layouts_.CaretX(row, next)));
  // A line break has no width of its own: as wide as the caret.
  return {kMargin + left, RowTop(row), std::max(1, right - left), rowHeight_};
}

QRect MemoView::DrawnCaretRect() const {
  const int caret = model_.Selected().caret;
  if (preedit_.Empty()) {
    return CaretRect(caret);
  }
  const int row = model_.CaretRow();
  const int start = model_.Rows().Start(row);
  const int inRow = std::min(caret, model_.Rows().ContentEnd(model_.Text(), row)) - start;
  const std::unique_ptr<QTextLayout> layout = layouts_.WithPreedit(row, caret, preedit_.text);
  // The layout counts the uncommitted text in its offsets: with the caret 5 into the row and the
  // input method's cursor at 2, the caret is drawn at 7.
  const qreal x = layout->lineAt(0).cursorToX(inRow + preedit_.cursor);
  return {kMargin + static_cast<int>(std::floor(x)), RowTop(row), 1, rowHeight_};
}

MemoView::Hit MemoView::HitAt(const QPoint& viewportPoint) const {
  const engine::RowIndex& rows = model_.Rows();
  const int row = RowAtY(viewportPoint.y());
  const int position = layouts_.PositionAtX(row, viewportPoint.x() - kMargin);
  // If row 0 covers 0 to 10 and wraps, a click past its end gives 10, which is also where row 1
  // starts; the flag keeps the caret on row 0.
  const bool upstream = rows.Has(row + 1) && position == rows.Start(row + 1) &&
                        !rows.EndsWithLineBreak(model_.Text(), row);
  return {position, upstream};
}

void MemoView::ApplyLogicChanges() {
  const engine::MemoModel::LogicChanges changes = model_.TakeLogicChanges();
  if (!changes.text && !changes.selection) {
    return;
  }
  UpdateScrollBars();
  // A change of selection alone leaves the scroll position as it is unless the logic asked for the
  // scroll.
  if (changes.text || changes.scrollToSelectionEnd) {
    EnsureCaretVisible();
  }
  RestartBlink();
  viewport()->update();
  updateMicroFocus();
  NotifyAccessibility();
  if (model_.TextVersion() != reportedVersion_) {
    // Stored before the signal, so a slot that comes back here does not report the same version
    // again.
    reportedVersion_ = model_.TextVersion();
    emit textChanged();
  }
  ReportSelection();
}

// Here selectionChanged goes out before textChanged, the other way round from ApplyLogicChanges.
void MemoView::AfterEdit() {
  AfterCaretMove();  // brings the scroll range up to date with the rows
  if (model_.TextVersion() != reportedVersion_) {
    reportedVersion_ = model_.TextVersion();
    emit textChanged();
  }
}

void MemoView::AfterCaretMove() {
  EnsureCaretVisible();
  RestartBlink();
  viewport()->update();
  updateMicroFocus();
  NotifyAccessibility();
  ReportSelection();
}

void MemoView::ReportSelection() {
  const engine::Selection selected = model_.Selected();
  // Putting the ends in order drops the direction: going from anchor 8, caret 3 to anchor 3, caret
  // 8 emits nothing.
  const engine::Selection range{selected.Start(), selected.End()};
  if (range != reportedSelection_) {
    reportedSelection_ = range;
    emit selectionChanged();
  }
}

void MemoView::RestartBlink() {
  caret_.Restart(this, hasFocus());
}

void MemoView::focusInEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusInEvent(event);
  RestartBlink();
  viewport()->update();
}

void MemoView::focusOutEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusOutEvent(event);
  caret_.Stop();
  // Repaints everything, since the selection's colours depend on the focus as well as the caret.
  viewport()->update();
}

void MemoView::timerEvent(QTimerEvent* event) {
  if (caret_.Blink(*event)) {
    // Only the caret's own strip is repainted, a pixel wider on both sides.
    viewport()->update(DrawnCaretRect().adjusted(-1, 0, 1, 0));
  } else if (event->timerId() == autoScroll_.timerId()) {
    QScrollBar* bar = verticalScrollBar();
    if (dragPoint_.y() < 0) {
      bar->setValue(bar->value() - 1);
    } else if (dragPoint_.y() >= viewport()->height()) {
      bar->setValue(bar->value() + 1);
    }
    // The mouse may rest outside the viewport and send no moves, so the drag is repeated with the
    // stored point after the rows have shifted under it.
    DragTo(dragPoint_);
  } else {
    QAbstractScrollArea::timerEvent(event);
  }
}

void MemoView::paintEvent(QPaintEvent* event) {
  QPainter painter(viewport());
  const QRect area = event->rect();
  const engine::RowIndex& rows = model_.Rows();
  // Starts at the row under the top of the damaged area and stops at the first row below it, so
  // the cost does not grow with the text.
  for (int row = RowAtY(area.top()); rows.Has(row) && RowTop(row) <= area.bottom(); ++row) {
    PaintRow(painter, row, area);
  }
}

void MemoView::PaintRow(QPainter& painter, int row, const QRect& /*area*/) const {
  const engine::RowIndex& rows = model_.Rows();
  const std::u16string_view text = model_.Text();
  const engine::Selection selection = model_.Selected();
  const int start = rows.Start(row);
  const int contentEnd = rows.ContentEnd(text, row);
  const int end = rows.End(row);
  const bool caretRow = model_.CaretRow() == row;

  std::unique_ptr<QTextLayout> withPreedit;
  const QTextLayout* layout = &layouts_.Of(row);
  if (caretRow && !preedit_.Empty()) {
    withPreedit = layouts_.WithPreedit(row, selection.caret, preedit_.text);
    layout = withPreedit.get();
  }

  const QPalette::ColorGroup group = hasFocus() ? QPalette::Active : QPalette::Inactive;
  const QBrush highlight = palette().brush(group, QPalette::Highlight);
  QList<QTextLayout::FormatRange> selections;
  const int laidOutEnd = layouts_.LaidOutEnd(row);
  // The selection is cut to the laid-out part of this row and then made relative to the row's
  // start.
  const int from = std::max(selection.Start(), start);
  const int to = std::min(selection.End(), laidOutEnd);
  if (from < to) {
    QTextLayout::FormatRange range;
    range.start = from - start;
    range.length = to - from;
    range.format.setBackground(highlight);
    range.format.setForeground(palette().brush(group, QPalette::HighlightedText));
    selections.append(range);
  }
  const QPointF origin(kMargin, RowTop(row));
  painter.setPen(palette().color(group, QPalette::Text));
  layout->draw(&painter, origin, selections);

  // A selected line break shows as a highlighted space after the row.
  if (contentEnd < end && selection.Start() < end && selection.End() > contentEnd) {
    const qreal x =
        origin.x() + (contentEnd == laidOutEnd ? layout->lineAt(0).cursorToX(contentEnd - start)
                                               : layouts_.CaretX(row, contentEnd));
    const qreal width = QFontMetricsF(layout->font()).horizontalAdvance(QLatin1Char(' '));
    painter.fillRect(QRectF(x, origin.y(), width, rowHeight_), highlight);
  }

  // A caret among spaces hanging far past the width is not on the screen.
  if (caretRow && hasFocus() && caret_.Shown() && selection.caret <= laidOutEnd) {
    const int inRow = std::min(selection.caret, contentEnd) - start;
    layout->drawCursor(&painter, origin, inRow + preedit_.cursor, 1);
  }
}

// Runs before reportedVersion_ is brought up to date, so it goes by a version of its own.
void MemoView::NotifyAccessibility() {
  TellScreenReaders(this, model_, toldVersion_);
}

}  // namespace textview
