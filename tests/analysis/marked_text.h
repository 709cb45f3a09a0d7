#pragma once

#include <string>
#include <string_view>

namespace analysis::testing {

// A data text with its selection, written compactly for fixtures:
//   "AA [BB] CC"  the selection BB (start 3, length 2)
//   "AA |BB"      the caret at 3, nothing selected
//   "AA BB"       no marker: the caret at 0
// Characters that are hard to see are written as symbols: "⏎" is CR LF (two
// code units), "␍" a lone CR, "␊" a lone LF and "⇥" a tab. The markers and
// symbols themselves cannot appear as data.
struct MarkedText {
  std::u16string text;
  int selStart = 0;
  int selLength = 0;

  bool operator==(const MarkedText&) const = default;
};

// Throws std::invalid_argument on a second marker, an unclosed or unopened
// bracket.
MarkedText ParseMarked(std::u16string_view notation);

// Always writes a marker: "[...]" around a selection, "|" at a bare caret.
// CR LF becomes "⏎" unless the selection splits it.
std::u16string FormatMarked(std::u16string_view text, int selStart, int selLength);

// The symbols above without markers, for plain texts in failure output.
std::u16string ShowInvisibles(std::u16string_view text);

}  // namespace analysis::testing
