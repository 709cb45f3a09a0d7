#pragma once

#include <string>
#include <string_view>

#include "textview/engine/edit_history.h"

namespace textview::engine::testing {

// A text with its selection, written compactly for fixtures:
//   "AB|CD"     the caret at 2, nothing selected
//   "A^BC|D"    the anchor at 1, the caret at 3
//   "A|BC^D"    the same selection made backwards
//   "ABCD"      no marker: the caret at 0
// "⏎" is CR LF (two code units), "␍" a lone CR, "␊" a lone LF, "⇥" a tab; the
// markers and symbols cannot appear as text.
struct CaretText {
  std::u16string text;
  Selection selection;
};

// Throws std::invalid_argument on a repeated marker or an anchor without a
// caret.
CaretText ParseCaret(std::u16string_view notation);

// Always writes the caret; CR LF as "⏎" unless a marker stands between them.
std::u16string FormatCaret(std::u16string_view text, Selection selection);

}  // namespace textview::engine::testing
