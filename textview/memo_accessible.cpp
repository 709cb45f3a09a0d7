/*
 * Answers screen readers from a MemoView: text and selection come from its model, lines from its
 * wrapped rows, while changes go through the view's own edit methods. The view measures in
 * viewport coordinates, so points and boxes are converted here to and from those of the widget.
 */
#include "textview/memo_accessible.h"

#include "textview/engine/text_units.h"
#include "textview/memo_view.h"

namespace textview {

void InstallMemoAccessibility() {
  InstallTextAccessibility<MemoView, MemoAccessible>();
}

MemoAccessible::MemoAccessible(MemoView* memo) : TextAccessible(memo, true) {}

MemoView* MemoAccessible::Memo() const {
  return static_cast<MemoView*>(widget());
}

std::u16string_view MemoAccessible::Text() const {
  return Memo()->Model().Text();
}

engine::Selection MemoAccessible::Selected() const {
  return Memo()->Model().Selected();
}

void MemoAccessible::Select(int anchor, int caret) {
  Memo()->SetSelection(anchor, caret);
}

void MemoAccessible::Replace(int start, int end, const QString& text) {
  Memo()->ReplaceRange(start, end, text);
}

void MemoAccessible::Show(int start, int end) {
  Memo()->ShowRange(start, end);
}

std::pair<int, int> MemoAccessible::LineAt(int offset) const {
  const engine::RowIndex& rows = Memo()->Model().Rows();
  const int row = rows.RowOf(offset);
  return {rows.Start(row), rows.End(row)};
}

// Walks outward from the offset to the nearest break on each side and counts the closing break in.
// In "ab", CR, LF, "cd", offset 3 lies between CR and LF; it steps back to 2 and gives {0, 4}.
std::pair<int, int> MemoAccessible::ParagraphAt(int offset) const {
  const std::u16string_view all = Text();
  const auto size = static_cast<int>(all.size());
  // Between the CR and the LF of a break is still the paragraph it ends.
  if (offset > 0 && engine::LineBreakLengthAt(all, offset - 1) == 2) {
    --offset;
  }
  int start = offset;
  while (start > 0 && !engine::IsLineBreakUnit(all[static_cast<std::size_t>(start - 1)])) {
    --start;
  }
  int end = offset;
  while (end < size && !engine::IsLineBreakUnit(all[static_cast<std::size_t>(end)])) {
    ++end;
  }
  return {start, end + engine::LineBreakLengthAt(all, end)};
}

// Only the corner needs mapping, since the viewport is shifted inside the widget but not scaled.
QRect MemoAccessible::CharacterBox(int offset) const {
  MemoView* memo = Memo();
  const QRect box = memo->CharacterRect(offset);
  return {memo->viewport()->mapTo(memo, box.topLeft()), box.size()};
}

// A point over the scroll bar or frame gives -1, as HitAt would otherwise answer with the nearest
// row.
int MemoAccessible::OffsetAt(const QPoint& widgetPoint) const {
  MemoView* memo = Memo();
  const QPoint inViewport = memo->viewport()->mapFrom(memo, widgetPoint);
  if (!memo->viewport()->rect().contains(inViewport)) {
    return -1;
  }
  return memo->HitAt(inViewport).position;
}

}  // namespace textview
