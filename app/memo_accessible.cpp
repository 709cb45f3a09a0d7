/*
 * Answers a screen reader's questions about a memo from the memo's model and view, and passes
 * selection changes and edits back to the view. The factory builds the object for a memo widget;
 * it keeps no text or offsets of its own, so an answer reflects the model at the moment of the
 * call. The queries for text at, before and after an offset share UnitAt, which returns half-open
 * ranges, and reach a neighbouring unit by stepping from the edge of the current one.
 */
#include "app/memo_accessible.h"

#include <algorithm>

#include <QScrollBar>

#include "app/memo_view.h"
#include "app/text/text_units.h"

namespace app {
namespace {

// Copies [start, end) without checking it: the caller must have clamped both offsets to the text,
// with start not after end.
QString Slice(std::u16string_view text, int start, int end) {
  return QString::fromUtf16(text.data() + start, end - start);
}

QAccessibleInterface* MemoFactory(const QString& className, QObject* object) {
  // The name comparison is what makes the static_cast valid. Qt also asks with the names of an
  // object's base classes, so a class derived from MemoView can arrive here too.
  if (className == QLatin1String("app::MemoView") && object != nullptr && object->isWidgetType()) {
    return new MemoAccessible(static_cast<MemoView*>(object));
  }
  // Null tells Qt that this factory does not handle the object, and it goes on looking elsewhere.
  return nullptr;
}

// Where the logical line (between line breaks) around an offset begins and
// ends, its line break included.
std::pair<int, int> LineAt(std::u16string_view text, int offset) {
  // In "ab" CR LF "cd", offset 1 walks back to 0 and forward to 2, and the break adds two units:
  // {0, 4}. The last line has no break to add and ends at the text size.
  const auto size = static_cast<int>(text.size());
  int start = offset;
  while (start > 0 && !text::IsLineBreakUnit(text[static_cast<std::size_t>(start - 1)])) {
    --start;
  }
  int end = offset;
  while (end < size && !text::IsLineBreakUnit(text[static_cast<std::size_t>(end)])) {
    ++end;
  }
  return {start, end + text::LineBreakLengthAt(text, end)};
}

}  // namespace

void InstallMemoAccessibility() {
  // The initializer of a function-local static runs once, so calling this again does not register
  // the factory a second time.
  static const bool installed = [] {
    QAccessible::installFactory(MemoFactory);
    return true;
  }();
  (void)installed;
}

MemoAccessible::MemoAccessible(MemoView* memo)
    : QAccessibleWidget(memo, QAccessible::EditableText) {}

MemoView* MemoAccessible::Memo() const {
  // The cast needs no check because the constructor accepts nothing but a MemoView as the widget.
  return static_cast<MemoView*>(widget());
}

void* MemoAccessible::interface_cast(QAccessible::InterfaceType type) {
  // With several base classes, each interface sits at its own address inside the object. The cast
  // to the exact interface must come before the conversion to void*, or the caller would use the
  // wrong part of the object.
  if (type == QAccessible::TextInterface) {
    return static_cast<QAccessibleTextInterface*>(this);
  }
  if (type == QAccessible::EditableTextInterface) {
    return static_cast<QAccessibleEditableTextInterface*>(this);
  }
  return QAccessibleWidget::interface_cast(type);
}

QAccessible::State MemoAccessible::state() const {
  QAccessible::State state = QAccessibleWidget::state();
  state.editable = true;
  state.multiLine = true;
  state.selectableText = true;
  return state;
}

QString MemoAccessible::text(QAccessible::Text type) const {
  // The value of the memo is its whole text, copied on each request; other kinds, such as the
  // name, come from the base class.
  if (type == QAccessible::Value) {
    return text(0, characterCount());
  }
  return QAccessibleWidget::text(type);
}

void MemoAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
  const text::Selection selected = Memo()->Model().Selected();
  // At most one selection exists, at index 0. Another index, or a bare caret, yields 0 and 0, so
  // both outputs are set in every case.
  const bool exists = selectionIndex == 0 && !selected.Empty();
  *startOffset = exists ? selected.Start() : 0;
  *endOffset = exists ? selected.End() : 0;
}

int MemoAccessible::selectionCount() const {
  return Memo()->Model().Selected().Empty() ? 0 : 1;
}

void MemoAccessible::addSelection(int startOffset, int endOffset) {
  // There is no second selection to add, so the new range takes the place of the current one.
  setSelection(0, startOffset, endOffset);
}

void MemoAccessible::removeSelection(int selectionIndex) {
  if (selectionIndex == 0) {
    // Collapses the selection onto the caret, which therefore stays where it is.
    const int caret = cursorPosition();
    Memo()->SetSelection(caret, caret);
  }
}

void MemoAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
  if (selectionIndex == 0) {
    Memo()->SetSelection(startOffset, endOffset);
  }
}

int MemoAccessible::cursorPosition() const {
  return Memo()->Model().Selected().caret;
}

void MemoAccessible::setCursorPosition(int position) {
  Memo()->SetSelection(position, position);
}

QString MemoAccessible::text(int startOffset, int endOffset) const {
  const int size = characterCount();
  const int start = std::clamp(startOffset, 0, size);
  // A negative end means the end of the text. Using start as the lower bound turns a reversed
  // range into an empty one: with size 10, offsets 7 and 3 give [7, 7).
  const int end = std::clamp(endOffset < 0 ? size : endOffset, start, size);
  return Slice(Memo()->Model().Text(), start, end);
}

std::pair<int, int> MemoAccessible::UnitAt(int offset,
                                           QAccessible::TextBoundaryType boundaryType) const {
  const text::MemoModel& model = Memo()->Model();
  const std::u16string_view all = model.Text();
  const int size = characterCount();
  // The text size itself remains a valid offset, since the caret can stand after the last
  // character.
  offset = std::clamp(offset, 0, size);
  switch (boundaryType) {
    case QAccessible::CharBoundary:
      return {offset, text::NextPosition(all, offset)};
    case QAccessible::WordBoundary:
      return text::WordAt(all, offset);
    // A line here is a row as laid out by the memo, whereas sentence and paragraph below both mean
    // the text between line breaks.
    case QAccessible::LineBoundary: {
      const int row = model.Rows().RowOf(offset);
      return {model.Rows().Start(row), model.Rows().End(row)};
    }
    case QAccessible::SentenceBoundary:
    case QAccessible::ParagraphBoundary:
      return LineAt(all, offset);
    case QAccessible::NoBoundary:
      return {0, size};
  }
  // Reached for a boundary type outside the cases above; the empty range makes the text queries
  // return an empty string.
  return {offset, offset};
}

QString MemoAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                     int* startOffset, int* endOffset) const {
  const auto [start, end] = UnitAt(offset, boundaryType);
  *startOffset = start;
  *endOffset = end;
  return text(start, end);
}

QString MemoAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                         int* startOffset, int* endOffset) const {
  // Steps back from the start of the current unit and asks for the unit found there. By character
  // in "abc", offset 2 has start 2, the step gives 1 and the answer is "b" at [1, 2).
  const int start = UnitAt(offset, boundaryType).first;
  if (start == 0) {
    *startOffset = *endOffset = 0;
    return {};
  }
  const int before = text::PreviousPosition(Memo()->Model().Text(), start);
  return textAtOffset(before, boundaryType, startOffset, endOffset);
}

QString MemoAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                        int* startOffset, int* endOffset) const {
  // The end is exclusive, so it is already an offset in the following unit and needs no further
  // step.
  const int end = UnitAt(offset, boundaryType).second;
  if (end >= characterCount()) {
    *startOffset = *endOffset = characterCount();
    return {};
  }
  return textAtOffset(end, boundaryType, startOffset, endOffset);
}

int MemoAccessible::characterCount() const {
  return static_cast<int>(Memo()->Model().Text().size());
}

QRect MemoAccessible::characterRect(int offset) const {
  MemoView* memo = Memo();
  const std::u16string_view all = memo->Model().Text();
  // The offset equal to the count is a caret position with no character behind it, so it has no
  // rectangle.
  if (offset < 0 || offset >= characterCount()) {
    return {};
  }
  // The width is the distance between the carets before and after the character: left edges at 40
  // and 48 give 8. If the second caret is on another row, that distance means nothing and the
  // width is 1.
  const QRect left = memo->CaretRect(offset);
  const int next = text::NextPosition(all, offset);
  const QRect right = memo->CaretRect(next);
  // A character at the end of a row: as wide as the caret can tell.
  const int width = right.top() == left.top() ? std::max(1, right.left() - left.left()) : 1;
  // Caret rectangles are relative to the viewport, but accessibility clients expect screen
  // coordinates.
  const QRect inViewport(left.left(), left.top(), width, left.height());
  return QRect(memo->viewport()->mapToGlobal(inViewport.topLeft()), inViewport.size());
}

int MemoAccessible::offsetAtPoint(const QPoint& point) const {
  MemoView* memo = Memo();
  const QPoint inViewport = memo->viewport()->mapFromGlobal(point);
  // A point on the scroll bars or frame lies outside the viewport and gets -1, not the nearest
  // character.
  if (!memo->viewport()->rect().contains(inViewport)) {
    return -1;
  }
  return memo->HitAt(inViewport).position;
}

void MemoAccessible::scrollToSubstring(int startIndex, int endIndex) {
  // Works through the selection, so the substring replaces whatever was selected before.
  Memo()->SetSelection(startIndex, endIndex);
}

QString MemoAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
  *startOffset = *endOffset = offset;
  return {};
}

void MemoAccessible::deleteText(int startOffset, int endOffset) {
  // The three edits share ReplaceRange: a deletion puts in an empty string, an insertion replaces
  // an empty range.
  Memo()->ReplaceRange(startOffset, endOffset, QString());
}

void MemoAccessible::insertText(int offset, const QString& text) {
  Memo()->ReplaceRange(offset, offset, text);
}

void MemoAccessible::replaceText(int startOffset, int endOffset, const QString& text) {
  Memo()->ReplaceRange(startOffset, endOffset, text);
}

}  // namespace app
