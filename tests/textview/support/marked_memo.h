#pragma once

#include <QFont>
#include <QString>

namespace textview {
class MemoView;
}  // namespace textview

namespace textview::testing {

// A text with CR LF breaks and a selection marked, for readable failures:
// "AA [BB] CC" is the selection BB, "AA |BB" a caret; "⏎" is a CR LF, "␍" and
// "␊" a CR and an LF on their own, as where a selection splits a break.
QString Marked(const QString& text, int start, int end);

// A memo's text with its selection marked.
QString Marked(const MemoView& memo);

// The font the views' tests measure with: the family that stands in for the
// window's own on this system, at a character height in pixels.
QFont TestFont(int pixelSize);

}  // namespace textview::testing
