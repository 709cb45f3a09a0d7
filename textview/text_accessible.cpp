/*
 * Answers the screen reader's questions about a text view and passes its edits on. Reads start
 * from Text() and Selected(), which the subclass supplies, and changes end in Select() or
 * Replace(), so no text or selection is stored here. The queries around an offset all find their
 * range as [start, end) and hand it to Unit(), which reports the bounds and cuts out the text. The
 * free functions at the end work the other way: they send Qt's accessibility events after the view
 * has changed.
 */
#include "textview/text_accessible.h"

#include <algorithm>

#include <QWidget>

#include "textview/engine/text_units.h"
#include "textview/qt_text.h"

namespace textview {

TextAccessible::TextAccessible(QWidget* view, bool multiLine)
    : QAccessibleWidget(view, QAccessible::EditableText), multiLine_(multiLine) {}

// The class has several bases, and each interface lies at its own address within the object. The
// cast must come before the conversion to void*, which would otherwise lose the adjustment.
void* TextAccessible::interface_cast(QAccessible::InterfaceType type) {
  if (type == QAccessible::TextInterface) {
    return static_cast<QAccessibleTextInterface*>(this);
  }
  if (type == QAccessible::EditableTextInterface) {
    return static_cast<QAccessibleEditableTextInterface*>(this);
  }
  return QAccessibleWidget::interface_cast(type);
}

QAccessible::State TextAccessible::state() const {
  QAccessible::State state = QAccessibleWidget::state();
  state.editable = true;
  state.selectableText = true;
  state.focusable = true;
  state.multiLine = multiLine_;
  return state;
}

// Only the value is the view's text; the name, description and other kinds come from the base
// class.
QString TextAccessible::text(QAccessible::Text type) const {
  if (type == QAccessible::Value) {
    return text(0, characterCount());
  }
  return QAccessibleWidget::text(type);
}

void TextAccessible::setText(QAccessible::Text type, const QString& text) {
  if (type == QAccessible::Value) {
    Replace(0, characterCount(), text);
    return;
  }
  QAccessibleWidget::setText(type, text);
}

// There is at most one selection, with index 0. Any other index, or a bare caret, gives 0 and 0.
// The offsets are in text order, so which end holds the caret is not told here.
void TextAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
  const engine::Selection selected = Selected();
  const bool exists = selectionIndex == 0 && !selected.Empty();
  *startOffset = exists ? selected.Start() : 0;
  *endOffset = exists ? selected.End() : 0;
}

int TextAccessible::selectionCount() const {
  return Selected().Empty() ? 0 : 1;
}

// As only one selection can exist, adding one replaces the current one.
void TextAccessible::addSelection(int startOffset, int endOffset) {
  setSelection(0, startOffset, endOffset);
}

// Collapses the selection to its caret, which stays where it is.
void TextAccessible::removeSelection(int selectionIndex) {
  if (selectionIndex == 0) {
    const int caret = cursorPosition();
    Select(caret, caret);
  }
}

void TextAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
  if (selectionIndex == 0) {
    // The start offset becomes the anchor and the end offset the caret.
    Select(startOffset, endOffset);
  }
}

int TextAccessible::cursorPosition() const {
  return Selected().caret;
}

void TextAccessible::setCursorPosition(int position) {
  Select(position, position);
}

int TextAccessible::characterCount() const {
  return static_cast<int>(Text().size());
}

// A negative end means the end of the text. In a text of 10 units, (4, -1) gives [4, 10) and (8,
// 3) gives the empty [8, 8): the start is clamped first and is then the lower limit for the end,
// which keeps the limits in order.
QString TextAccessible::text(int startOffset, int endOffset) const {
  const int size = characterCount();
  const int start = std::clamp(startOffset, 0, size);
  const int end = std::clamp(endOffset < 0 ? size : endOffset, start, size);
  return QString::fromUtf16(Text().data() + start, end - start);
}

QString TextAccessible::Unit(std::pair<int, int> unit, int* startOffset, int* endOffset) const {
  *startOffset = unit.first;
  *endOffset = unit.second;
  return text(unit.first, unit.second);
}

// Offsets beyond the text are clamped to its ends. Sentences are not told apart from paragraphs,
// and a boundary type outside the cases gives an empty range at the offset.
std::pair<int, int> TextAccessible::UnitAt(int offset,
                                           QAccessible::TextBoundaryType boundaryType) const {
  const std::u16string_view all = Text();
  offset = std::clamp(offset, 0, characterCount());
  switch (boundaryType) {
    case QAccessible::CharBoundary:
      // An offset inside a pair or a CR LF stands for the whole character.
      if (offset > 0 && engine::NextPosition(all, offset - 1) > offset) {
        --offset;
      }
      return {offset, engine::NextPosition(all, offset)};
    case QAccessible::WordBoundary:
      return engine::WordAt(all, offset);
    case QAccessible::LineBoundary:
      return LineAt(offset);
    case QAccessible::SentenceBoundary:
    case QAccessible::ParagraphBoundary:
      return ParagraphAt(offset);
    case QAccessible::NoBoundary:
      return {0, characterCount()};
  }
  return {offset, offset};
}

QString TextAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                     int* startOffset, int* endOffset) const {
  return Unit(UnitAt(offset, boundaryType), startOffset, endOffset);
}

// Finds the unit around the offset, steps back one position from its start and takes the unit
// there. In "a\r\nb" the character before offset 3 is thus the whole CR LF, [1, 3). Words have a
// search of their own, and nothing before the first unit gives the empty {0, 0}.
QString TextAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                         int* startOffset, int* endOffset) const {
  const std::u16string_view all = Text();
  offset = std::clamp(offset, 0, characterCount());
  if (boundaryType == QAccessible::WordBoundary) {
    return Unit(engine::WordBefore(all, offset), startOffset, endOffset);
  }
  const int start = UnitAt(offset, boundaryType).first;
  if (start == 0 || boundaryType == QAccessible::NoBoundary) {
    return Unit({0, 0}, startOffset, endOffset);
  }
  const auto [unitStart, unitEnd] = UnitAt(engine::PreviousPosition(all, start), boundaryType);
  // The end is cut at the current unit's start, so the two never overlap.
  return Unit({unitStart, std::min(unitEnd, start)}, startOffset, endOffset);
}

// The end of the unit around the offset is where the next one starts. In a text that ends with
// this unit the answer is empty and lies at the text's end.
QString TextAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                        int* startOffset, int* endOffset) const {
  const int size = characterCount();
  offset = std::clamp(offset, 0, size);
  if (boundaryType == QAccessible::WordBoundary) {
    return Unit(engine::WordAfter(Text(), offset), startOffset, endOffset);
  }
  const int end = UnitAt(offset, boundaryType).second;
  if (end >= size || boundaryType == QAccessible::NoBoundary) {
    return Unit({size, size}, startOffset, endOffset);
  }
  return Unit(UnitAt(end, boundaryType), startOffset, endOffset);
}

QRect TextAccessible::characterRect(int offset) const {
  // The text's end is a valid caret position but has no character, so it gets a null rectangle
  // like any offset outside.
  if (offset < 0 || offset >= characterCount()) {
    return {};
  }
  const QRect box = CharacterBox(offset);
  return box.isEmpty() ? QRect() : QRect(widget()->mapToGlobal(box.topLeft()), box.size());
}

int TextAccessible::offsetAtPoint(const QPoint& point) const {
  return OffsetAt(widget()->mapFromGlobal(point));
}

void TextAccessible::scrollToSubstring(int startIndex, int endIndex) {
  Show(startIndex, endIndex);
}

QString TextAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
  // One run without attributes: the views draw every character alike.
  (void)offset;
  *startOffset = 0;
  *endOffset = characterCount();
  return {};
}

void TextAccessible::deleteText(int startOffset, int endOffset) {
  Replace(startOffset, endOffset, {});
}

void TextAccessible::insertText(int offset, const QString& text) {
  // An empty range at the offset makes the replacement a pure insertion.
  Replace(offset, offset, text);
}

void TextAccessible::replaceText(int startOffset, int endOffset, const QString& text) {
  Replace(startOffset, endOffset, text);
}

// The text now must be the one after the change, since the inserted part is cut from it: start 3
// with 2 inserted reads [3, 5). Five removed units whose text was not kept become five spaces.
TextUpdate DescribeTextChange(std::u16string_view now, const engine::TextChange& change) {
  const engine::EditExtent& extent = change.extent;
  return {
      extent.start,
      change.removed ? QString::fromStdU16String(*change.removed) : QString(extent.removed, u' '),
      FromView(now.substr(static_cast<std::size_t>(extent.start),
                          static_cast<std::size_t>(extent.inserted)))};
}

void TellTextChange(QWidget* view, std::u16string_view now, const engine::TextChange& change) {
  const TextUpdate told = DescribeTextChange(now, change);
  QAccessibleTextUpdateEvent update(view, told.position, told.removed, told.inserted);
  QAccessible::updateAccessibility(&update);
}

// The caret is told separately because the selection event carries its ends in text order. A bare
// caret sends a selection whose start and end are equal.
void TellSelection(QWidget* view, engine::Selection selection) {
  QAccessibleTextCursorEvent cursor(view, selection.caret);
  QAccessible::updateAccessibility(&cursor);
  QAccessibleTextSelectionEvent selected(view, selection.Start(), selection.End());
  QAccessible::updateAccessibility(&selected);
}

}  // namespace textview
