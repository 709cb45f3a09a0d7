/*
 * Presents a LineBox to assistive technology as an editable text, through Qt's text and
 * editable-text interfaces. Once InstallLineBoxAccessibility has registered the factory, Qt
 * obtains these objects from it. They hold no text or selection of their own: queries read the box
 * or its model, and changes go through the box's ReplaceRange and SelectRange. The queries for a
 * piece of text all end in Range, which clamps the offsets and reports the ones used.
 */
#include "app/line_box_accessible.h"

#include <algorithm>
#include <utility>

#include "app/line_box.h"
#include "app/text/text_units.h"

namespace app {
namespace {

// qobject_cast also accepts subclasses, so the metaobject comparison limits this to LineBox
// itself. A null result lets Qt go on to other factories.
QAccessibleInterface* LineBoxFactory(const QString& /*className*/, QObject* object) {
  auto* box = qobject_cast<LineBox*>(object);
  return box != nullptr && object->metaObject() == &LineBox::staticMetaObject
             ? new LineBoxAccessible(box)
             : nullptr;
}

// The box has a single line, so sentence, paragraph and line all mean the entire text.
bool IsWholeLine(QAccessible::TextBoundaryType type) {
  return type == QAccessible::SentenceBoundary || type == QAccessible::ParagraphBoundary ||
         type == QAccessible::LineBoundary || type == QAccessible::NoBoundary;
}

}  // namespace

void InstallLineBoxAccessibility() {
  // The static is initialised once, so repeated calls do not register the factory again.
  static const bool installed = [] {
    QAccessible::installFactory(&LineBoxFactory);
    return true;
  }();
  (void)installed;
}

LineBoxAccessible::LineBoxAccessible(LineBox* box)
    : QAccessibleWidget(box, QAccessible::EditableText) {}

LineBox* LineBoxAccessible::Box() const {
  return static_cast<LineBox*>(widget());
}

// The casts matter because of multiple inheritance: each interface sits at its own address within
// the object, and the void pointer must already point to the right one.
void* LineBoxAccessible::interface_cast(QAccessible::InterfaceType type) {
  if (type == QAccessible::TextInterface) {
    return static_cast<QAccessibleTextInterface*>(this);
  }
  if (type == QAccessible::EditableTextInterface) {
    return static_cast<QAccessibleEditableTextInterface*>(this);
  }
  return QAccessibleWidget::interface_cast(type);
}

QString LineBoxAccessible::text(QAccessible::Text kind) const {
  if (kind == QAccessible::Value) {
    return Box()->text();
  }
  return QAccessibleWidget::text(kind);
}

void LineBoxAccessible::setText(QAccessible::Text kind, const QString& text) {
  if (kind == QAccessible::Value) {
    // Replaces the existing text as one range, by the same route as the other edits here.
    Box()->ReplaceRange(0, characterCount(), text);
    return;
  }
  QAccessibleWidget::setText(kind, text);
}

QAccessible::State LineBoxAccessible::state() const {
  QAccessible::State state = QAccessibleWidget::state();
  state.editable = true;
  state.selectableText = true;
  state.focusable = true;
  state.multiLine = false;
  return state;
}

void LineBoxAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
  const text::Selection selected = Box()->Model().Selected();
  // At most one selection exists, so another index, or an empty selection, reports 0 and 0.
  const bool exists = selectionIndex == 0 && !selected.Empty();
  *startOffset = exists ? selected.Start() : 0;
  *endOffset = exists ? selected.End() : 0;
}

int LineBoxAccessible::selectionCount() const {
  return Box()->hasSelectedText() ? 1 : 0;
}

void LineBoxAccessible::addSelection(int startOffset, int endOffset) {
  // With room for only one selection, adding one replaces what was selected.
  setSelection(0, startOffset, endOffset);
}

void LineBoxAccessible::removeSelection(int selectionIndex) {
  if (selectionIndex == 0) {
    // Collapses the selection onto the caret, which therefore stays where it is.
    const int caret = cursorPosition();
    Box()->SelectRange(caret, caret);
  }
}

void LineBoxAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
  if (selectionIndex == 0) {
    Box()->SelectRange(startOffset, endOffset);
  }
}

int LineBoxAccessible::cursorPosition() const {
  return Box()->cursorPosition();
}

void LineBoxAccessible::setCursorPosition(int position) {
  Box()->SelectRange(position, position);
}

// Clamps start to the text and then end to what follows start, so reversed offsets give an empty
// range. In a text of 5 units, 3 to 9 becomes 3 to 5, and 4 to 2 becomes 4 to 4. Either output
// pointer may be null.
QString LineBoxAccessible::Range(int start, int end, int* startOffset, int* endOffset) const {
  const int size = characterCount();
  start = std::clamp(start, 0, size);
  end = std::clamp(end, start, size);
  if (startOffset != nullptr) {
    *startOffset = start;
  }
  if (endOffset != nullptr) {
    *endOffset = end;
  }
  const std::u16string_view text = Box()->Model().Text();
  return QString::fromUtf16(text.data() + start, end - start);
}

QString LineBoxAccessible::text(int startOffset, int endOffset) const {
  return Range(startOffset, endOffset, nullptr, nullptr);
}

QString LineBoxAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                        int* startOffset, int* endOffset) const {
  const std::u16string_view text = Box()->Model().Text();
  const int size = characterCount();
  if (IsWholeLine(boundaryType)) {
    return Range(0, size, startOffset, endOffset);
  }
  offset = std::clamp(offset, 0, size);
  if (boundaryType == QAccessible::WordBoundary) {
    const auto [start, end] = text::WordAt(text, offset);
    return Range(start, end, startOffset, endOffset);
  }
  // An offset inside a surrogate pair steps back to its first half, so the character is returned
  // whole: with a pair at 2 and 3, offset 3 becomes 2.
  if (offset > 0 && text::IsSurrogatePairAt(text, offset - 1)) {
    --offset;
  }
  return Range(offset, text::NextPosition(text, offset), startOffset, endOffset);
}

QString LineBoxAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                            int* startOffset, int* endOffset) const {
  const std::u16string_view text = Box()->Model().Text();
  offset = std::clamp(offset, 0, characterCount());
  if (IsWholeLine(boundaryType)) {
    // Nothing comes before the only line, so the answer is an empty range at the start.
    return Range(0, 0, startOffset, endOffset);
  }
  if (boundaryType == QAccessible::WordBoundary) {
    // Goes to the start of the word at the offset first, then to the word before it. If that does
    // not move, there is no earlier word and the result is empty.
    const int start = text::WordAt(text, offset).first;
    const int previous = text::PreviousWordStart(text, start);
    if (previous == start) {
      return Range(start, start, startOffset, endOffset);
    }
    const auto [wordStart, wordEnd] = text::WordAt(text, previous);
    // The end is capped so that the result cannot reach into the word at the offset.
    return Range(wordStart, std::min(wordEnd, start), startOffset, endOffset);
  }
  return Range(text::PreviousPosition(text, offset), offset, startOffset, endOffset);
}

QString LineBoxAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                           int* startOffset, int* endOffset) const {
  const std::u16string_view text = Box()->Model().Text();
  const int size = characterCount();
  offset = std::clamp(offset, 0, size);
  if (IsWholeLine(boundaryType)) {
    return Range(size, size, startOffset, endOffset);
  }
  if (boundaryType == QAccessible::WordBoundary) {
    const int next = text::NextWordStart(text, offset);
    const auto [start, end] = text::WordAt(text, next);
    // Reaching the end of the text means that no word follows, which gives an empty range there.
    return next == size ? Range(size, size, startOffset, endOffset)
                        : Range(start, end, startOffset, endOffset);
  }
  // Steps over the character at the offset and returns the next one: in "abc", offset 0 gives "b",
  // from 1 to 2.
  const int next = text::NextPosition(text, offset);
  return Range(next, text::NextPosition(text, next), startOffset, endOffset);
}

int LineBoxAccessible::characterCount() const {
  return Box()->Model().Size();
}

QRect LineBoxAccessible::characterRect(int offset) const {
  const QRect local = Box()->CharacterRect(offset);
  // Accessibility works in screen coordinates. An empty rectangle is returned as a null one
  // instead of being mapped to a place on the screen.
  return local.isEmpty() ? QRect() : QRect(Box()->mapToGlobal(local.topLeft()), local.size());
}

int LineBoxAccessible::offsetAtPoint(const QPoint& point) const {
  const QPoint local = Box()->mapFromGlobal(point);
  // With one line only x decides the position; a point outside the text area gives -1.
  return Box()->TextRect().contains(local) ? Box()->PositionAt(local.x()) : -1;
}

void LineBoxAccessible::scrollToSubstring(int startIndex, int endIndex) {
  Box()->ShowRange(startIndex, endIndex);
}

// The text carries no formatting, so a single run without attributes covers all of it.
QString LineBoxAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
  *startOffset = 0;
  *endOffset = characterCount();
  (void)offset;
  return {};
}

void LineBoxAccessible::deleteText(int startOffset, int endOffset) {
  Box()->ReplaceRange(startOffset, endOffset, {});
}

void LineBoxAccessible::insertText(int offset, const QString& text) {
  // An empty range at the offset makes the replacement a pure insertion.
  Box()->ReplaceRange(offset, offset, text);
}

void LineBoxAccessible::replaceText(int startOffset, int endOffset, const QString& text) {
  Box()->ReplaceRange(startOffset, endOffset, text);
}

}  // namespace app
