/*
 * Answers screen readers' questions about a LineBox by passing them to the box or its model, so it
 * holds no copy of the text or the selection.
 */
#include "textview/line_box_accessible.h"

#include "textview/line_box.h"

namespace textview {

void InstallLineBoxAccessibility() {
  InstallTextAccessibility<LineBox, LineBoxAccessible>();
}

LineBoxAccessible::LineBoxAccessible(LineBox* box) : TextAccessible(box, false) {}

LineBox* LineBoxAccessible::Box() const {
  return static_cast<LineBox*>(widget());
}

std::u16string_view LineBoxAccessible::Text() const {
  return Box()->Model().Text();
}

engine::Selection LineBoxAccessible::Selected() const {
  return Box()->Model().Selected();
}

void LineBoxAccessible::Select(int anchor, int caret) {
  Box()->SelectRange(anchor, caret);
}

void LineBoxAccessible::Replace(int start, int end, const QString& text) {
  Box()->ReplaceRange(start, end, text);
}

void LineBoxAccessible::Show(int start, int end) {
  Box()->ShowRange(start, end);
}

// The whole text is one line, so the offset plays no part: 12 characters give {0, 12}.
std::pair<int, int> LineBoxAccessible::LineAt(int /*offset*/) const {
  return {0, characterCount()};
}

std::pair<int, int> LineBoxAccessible::ParagraphAt(int /*offset*/) const {
  return {0, characterCount()};
}

QRect LineBoxAccessible::CharacterBox(int offset) const {
  return Box()->CharacterRect(offset);
}

// The text area is tested first because PositionAt gets the x alone and could not tell a point
// above or below the text; -1 means no character there.
int LineBoxAccessible::OffsetAt(const QPoint& widgetPoint) const {
  return Box()->TextRect().contains(widgetPoint) ? Box()->PositionAt(widgetPoint.x()) : -1;
}

}  // namespace textview
