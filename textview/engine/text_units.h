#pragma once

#include <string>
#include <string_view>
#include <utility>

// Characters as an editor steps over them, on UTF-16 code units: a surrogate
// pair and a CR LF line break are one step; a lone CR or a lone LF is a line
// break of its own. Positions are code-unit offsets.
namespace textview::engine {

constexpr bool IsHighSurrogate(char16_t c) {
  return c >= 0xD800 && c <= 0xDBFF;
}
constexpr bool IsLowSurrogate(char16_t c) {
  return c >= 0xDC00 && c <= 0xDFFF;
}
constexpr bool IsLineBreakUnit(char16_t c) {
  return c == u'\r' || c == u'\n';
}

// Whether a pair starts at the position (a high surrogate, then a low one).
bool IsSurrogatePairAt(std::u16string_view text, int position);

// The length of the line break that starts at the position: 2 for CR LF, 1 for
// a lone CR or LF, 0 where none starts.
int LineBreakLengthAt(std::u16string_view text, int position);

// The next and the previous position a caret may take: one step over a
// surrogate pair or a CR LF, one code unit otherwise; clamped to the text.
int NextPosition(std::u16string_view text, int position);
int PreviousPosition(std::u16string_view text, int position);

// Where the caret goes after an edit that ended at the position. An edit can
// join the units on either side of its end into one character, a high
// surrogate before a low one or a CR before an LF: the caret goes past that
// character rather than split it.
int PastJoined(std::u16string_view text, int position);

// The code point that starts at the position; a lone surrogate reads as
// itself.
char32_t CodePointAt(std::u16string_view text, int position);

// What the view draws for a code point: control characters (but the tab) as
// their visible pictures (U+2400 + code, U+2421 for DEL), lone surrogates as
// U+FFFD, the line and paragraph separators as U+2424 and U+00B6, everything
// else as itself. Each picture is one code unit, so drawn
// text and stored text keep the same positions.
char32_t DisplayCodePoint(char32_t code);
// The drawn form of a run of stored text, unit for unit.
std::u16string DisplayText(std::u16string_view text);

// Every line break written as LF, CR or CR LF becomes one CR LF, as a memo
// stores it; all other characters stay.
std::u16string WithCrLfBreaks(std::u16string_view text);

// The part of a text that an input method sees around the caret: at most
// `reach` code units on either side, cut where a character starts (never
// inside a surrogate pair or a CR LF), with the caret inside it.
std::pair<int, int> SurroundingRange(std::u16string_view text, int caret, int reach);

// Words for word steps and double-clicks: runs of word characters (letters,
// digits, "_" and every character beyond ASCII but white space), runs of
// punctuation, runs of white space, and line breaks.
enum class CharClass { kSpace, kLineBreak, kWord, kPunctuation };
CharClass ClassOf(char16_t c);

// Where Ctrl+Right and Ctrl+Left go: to the start of the next word (past the
// rest of this one and the white space after it), or to the start of this or
// the previous word. A line break is a word of its own.
int NextWordStart(std::u16string_view text, int position);
int PreviousWordStart(std::u16string_view text, int position);

// The run around a position that a double-click selects: the run of the
// character behind the position, or before it at the end of a line.
std::pair<int, int> WordAt(std::u16string_view text, int position);

// Words as screen readers step through them: runs of word characters and runs
// of punctuation, with white space and line breaks between them. From the run
// around a position (WordAt), the nearest word that ends at or before its
// start, and the nearest that starts at or after its end; an empty range at
// the edge of the text when there is none.
std::pair<int, int> WordBefore(std::u16string_view text, int position);
std::pair<int, int> WordAfter(std::u16string_view text, int position);

}  // namespace textview::engine
