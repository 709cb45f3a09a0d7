/*
 * Connects Qt's input methods with the text views: it reads the preedit out of an event, ends a
 * composition, and answers queries about the text near the caret. Apart from the absolute
 * position, answers refer to a window around the caret, so a query copies at most 2048 code units
 * however long the text is.
 */
#include "textview/input_method.h"

#include <algorithm>

#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>

#include "textview/engine/text_units.h"
#include "textview/qt_text.h"

namespace textview {
namespace {

// What an input method sees on either side of the caret: a text may be many
// megabytes.
constexpr int kSurroundingUnits = 1024;

}  // namespace

Preedit PreeditOf(const QInputMethodEvent& event) {
  Preedit preedit{event.preeditString(), static_cast<int>(event.preeditString().size())};
  for (const QInputMethodEvent::Attribute& attribute : event.attributes()) {
    if (attribute.type == QInputMethodEvent::Cursor) {
      // Held within the preedit: a start of 9 in a text of 4 units gives 4.
      preedit.cursor = std::clamp(attribute.start, 0, static_cast<int>(preedit.text.size()));
    }
  }
  return preedit;
}

void FinishComposition(Preedit& preedit) {
  if (preedit.Empty()) {
    return;
  }
  QGuiApplication::inputMethod()->commit();
  // Tested again because the commit's event may have replaced the caller's preedit through this
  // reference.
  if (!preedit.Empty()) {
    preedit = {};
    QGuiApplication::inputMethod()->reset();
  }
}

QVariant SurroundingTextQuery(Qt::InputMethodQuery query, std::u16string_view text,
                              engine::Selection selection) {
  const auto [from, to] = engine::SurroundingRange(text, selection.caret, kSurroundingUnits);
  const auto range = [text](int start, int end) {
    return FromView(
        text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)));
  };
  // With the caret at 5000 and a window from 3976, an anchor at 100 is reported as 0.
  const auto inRange = [from, to](int position) { return std::clamp(position, from, to); };
  switch (query) {
    case Qt::ImSurroundingText:
      return range(from, to);
    case Qt::ImCursorPosition:
      return selection.caret - from;
    case Qt::ImAnchorPosition:
      return inRange(selection.anchor) - from;
    case Qt::ImCurrentSelection:
      return range(inRange(selection.Start()), inRange(selection.End()));
    case Qt::ImTextBeforeCursor:
      return range(from, selection.caret);
    case Qt::ImTextAfterCursor:
      return range(selection.caret, to);
    case Qt::ImAbsolutePosition:
      return selection.caret;
    default:
      return {};
  }
}

}  // namespace textview
