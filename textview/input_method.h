#pragma once

#include <string_view>

#include <QString>
#include <QVariant>

#include "textview/engine/edit_history.h"

class QInputMethodEvent;

namespace textview {

// The input method's text not yet committed, shown at the caret, and where
// the input method puts the caret inside it.
struct Preedit {
  QString text;
  int cursor = 0;

  bool Empty() const { return text.isEmpty(); }
};

// The preedit an input method event leaves: its text, and the caret where its
// cursor attribute says, else after the text.
Preedit PreeditOf(const QInputMethodEvent& event);

// Ends a composition before the caret leaves it, as a mouse press does: the
// input method commits it (its event arrives before this returns) or, where
// none answers, the preedit is dropped and the input method reset.
void FinishComposition(Preedit& preedit);

// What both views tell an input method of their text: the exact text around
// the caret (CR LF as it is stored, as the positions count it), the caret,
// anchor and selection within it, the text before and after the caret, and
// the caret's position in the whole text. An invalid QVariant for any other
// query.
QVariant SurroundingTextQuery(Qt::InputMethodQuery query, std::u16string_view text,
                              engine::Selection selection);

}  // namespace textview
