/*
 * Splits UTF-16 text into caret steps, words and displayable characters, with positions counted in
 * 16-bit units. A surrogate pair and a CR LF each make one step, and the functions that move or
 * cut by characters share the same two tests for them. Word steps and word ranges instead compare
 * the class of neighbouring units, and the searches for the word before or after start from the
 * range around the given position. Nothing is kept between calls.
 */
#include "textview/engine/text_units.h"

#include <algorithm>

#include "analysis/dump_text.h"

namespace textview::engine {
namespace {

int SizeOf(std::u16string_view text) {
  return static_cast<int>(text.size());
}

// Unchecked: the position must lie inside the text.
char16_t At(std::u16string_view text, int position) {
  return text[static_cast<std::size_t>(position)];
}

// The class that counts for a word step: a CR LF is one line break.
CharClass ClassAt(std::u16string_view text, int position) {
  return ClassOf(At(text, position));
}

// What lies between the words that screen readers step through.
bool IsGapAt(std::u16string_view text, int position) {
  const CharClass kind = ClassAt(text, position);
  return kind == CharClass::kSpace || kind == CharClass::kLineBreak;
}

}  // namespace

// A position outside the text gives false, so PastJoined can ask about position - 1 even at 0.
bool IsSurrogatePairAt(std::u16string_view text, int position) {
  return position >= 0 && position + 1 < SizeOf(text) && IsHighSurrogate(At(text, position)) &&
         IsLowSurrogate(At(text, position + 1));
}

// Looks forwards only: asked at the LF of a CR LF, it answers 1, not 2. No break at the position
// gives 0.
int LineBreakLengthAt(std::u16string_view text, int position) {
  if (position < 0 || position >= SizeOf(text)) {
    return 0;
  }
  const char16_t c = At(text, position);
  if (c == u'\r') {
    return position + 1 < SizeOf(text) && At(text, position + 1) == u'\n' ? 2 : 1;
  }
  return c == u'\n' ? 1 : 0;
}

// Moves a position between the two halves of a pair or a CR LF behind them: in "a\r\nb", 2 becomes
// 3, while 1 and 3 stay.
int PastJoined(std::u16string_view text, int position) {
  const bool joined =
      IsSurrogatePairAt(text, position - 1) || LineBreakLengthAt(text, position - 1) == 2;
  return joined ? position + 1 : position;
}

int NextPosition(std::u16string_view text, int position) {
  if (position >= SizeOf(text)) {
    return SizeOf(text);
  }
  position = std::max(position, 0);
  if (IsSurrogatePairAt(text, position)) {
    return position + 2;
  }
  // An ordinary character has break length 0; the minimum of 1 keeps loops that step with this
  // function moving.
  return position + std::max(1, LineBreakLengthAt(text, position));
}

int PreviousPosition(std::u16string_view text, int position) {
  position = std::min(position, SizeOf(text));
  if (position <= 0) {
    return 0;
  }
  if (position >= 2 && (IsSurrogatePairAt(text, position - 2) ||
                        (At(text, position - 2) == u'\r' && At(text, position - 1) == u'\n'))) {
    return position - 2;
  }
  return position - 1;
}

std::pair<int, int> SurroundingRange(std::u16string_view text, int caret, int reach) {
  const int size = SizeOf(text);
  caret = std::clamp(caret, 0, size);
  int from = std::max(0, caret - reach);
  int to = std::min(size, caret + reach);
  // A cut inside a character moves towards the caret, which is never inside
  // the character the cut would split.
  if (from > 0 && from < caret && NextPosition(text, from - 1) > from) {
    // With a pair at 4 and 5, a caret at 10 and a reach of 5, from is 5 and becomes 6: the pair is
    // left out whole.
    ++from;
  }
  if (to > caret && to < size && NextPosition(text, to - 1) > to) {
    --to;
  }
  return {from, to};
}

// A lone surrogate comes back as it is. For a pair such as D83D DE00, high is 0x3D and low 0x200,
// which gives 0x1F600.
char32_t CodePointAt(std::u16string_view text, int position) {
  if (IsSurrogatePairAt(text, position)) {
    const char32_t high = At(text, position) - 0xD800u;
    const char32_t low = At(text, position + 1) - 0xDC00u;
    return 0x10000u + (high << 10) + low;
  }
  return At(text, position);
}

char32_t DisplayCodePoint(char32_t code) {
  if (code == u'\t') {
    return code;
  }
  if (code < 0x80) {
    return analysis::ControlPicture(static_cast<char16_t>(code));
  }
  // CodePointAt joins pairs and DisplayText skips them, so a surrogate arriving from either stands
  // alone and has no character to show.
  if (code >= 0xD800 && code <= 0xDFFF) {
    return 0xFFFD;
  }
  // A laid-out row would end at the line and the paragraph separator.
  if (code == 0x2028) {
    return 0x2424;
  }
  if (code == 0x2029) {
    return 0x00B6;
  }
  return code;
}

// Replaces unit by unit, so the result is as long as the text and positions mean the same in both.
std::u16string DisplayText(std::u16string_view text) {
  std::u16string shown(text);
  for (int position = 0; position < SizeOf(shown); ++position) {
    if (IsSurrogatePairAt(shown, position)) {
      // Moves onto the low half, which the loop's own increment then passes; both units stay
      // unchanged.
      ++position;
      continue;
    }
    shown[static_cast<std::size_t>(position)] =
        static_cast<char16_t>(DisplayCodePoint(At(shown, position)));
  }
  return shown;
}

std::u16string WithCrLfBreaks(std::u16string_view text) {
  std::u16string result;
  // Room for LF-only breaks every few dozen characters, as in a dump, and for
  // typing after the paste without moving the whole text at once.
  result.reserve(text.size() + text.size() / 16 + 16);
  // Everything before this index is already in the result, so the text between breaks is appended
  // in whole pieces.
  std::size_t copied = 0;
  for (std::size_t index = 0; index < text.size(); ++index) {
    const char16_t c = text[index];
    if (c != u'\r' && c != u'\n') {
      continue;
    }
    result.append(text.substr(copied, index - copied));
    result.append(u"\r\n");
    // Takes the LF along with its CR, or one break would become two. An LF followed by a CR still
    // counts as two breaks.
    if (c == u'\r' && index + 1 < text.size() && text[index + 1] == u'\n') {
      ++index;
    }
    copied = index + 1;
  }
  result.append(text.substr(copied));
  return result;
}

CharClass ClassOf(char16_t c) {
  // Must come before the test for units below 0x20, which would make CR and LF spaces.
  if (c == u'\r' || c == u'\n') {
    return CharClass::kLineBreak;
  }
  if (c == u' ' || c == u'\t' || c == 0x00A0 || c == 0x3000 || c < 0x20) {
    return CharClass::kSpace;
  }
  const bool asciiWord =
      (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
  // Surrogate halves count as word units too, so a run of one class never ends inside a pair.
  if (asciiWord || c >= 0x80) {
    return CharClass::kWord;
  }
  return CharClass::kPunctuation;
}

// Passes the run at the position and the spaces after it. In "ab, cd", 0 leads to 2 and 2 to 4. A
// line break is a stop of its own, and the position must not be negative.
int NextWordStart(std::u16string_view text, int position) {
  const int size = SizeOf(text);
  if (position >= size) {
    return size;
  }
  const CharClass first = ClassAt(text, position);
  if (first == CharClass::kLineBreak) {
    position = NextPosition(text, position);
  } else if (first != CharClass::kSpace) {
    while (position < size && ClassAt(text, position) == first) {
      ++position;
    }
  }
  while (position < size && ClassAt(text, position) == CharClass::kSpace) {
    ++position;
  }
  return position;
}

int PreviousWordStart(std::u16string_view text, int position) {
  position = std::min(position, SizeOf(text));
  while (position > 0 && ClassAt(text, position - 1) == CharClass::kSpace) {
    --position;
  }
  if (position == 0) {
    return 0;
  }
  const CharClass last = ClassAt(text, position - 1);
  if (last == CharClass::kLineBreak) {
    // Spaces at the start of a line are passed together with the break in front: in "ab\r\n  cd",
    // 6 leads to 2.
    return PreviousPosition(text, position);
  }
  while (position > 0 && ClassAt(text, position - 1) == last) {
    --position;
  }
  return position;
}

std::pair<int, int> WordAt(std::u16string_view text, int position) {
  const int size = SizeOf(text);
  position = std::clamp(position, 0, size);
  // At the end of the text or of a line, the run in front is taken: in "ab cd", 5 gives {3, 5}. An
  // empty line has none and gives an empty range.
  if (position == size || ClassAt(text, position) == CharClass::kLineBreak) {
    if (position == 0 || ClassAt(text, position - 1) == CharClass::kLineBreak) {
      return {position, position};
    }
    --position;
  }
  // Never a line break here, so the range stays within one line; on a blank it is the whole run of
  // spaces.
  const CharClass kind = ClassAt(text, position);
  int start = position;
  int end = position + 1;
  while (start > 0 && ClassAt(text, start - 1) == kind) {
    --start;
  }
  while (end < size && ClassAt(text, end) == kind) {
    ++end;
  }
  return {start, end};
}

// In "ab, cd", 4 starts from the range {4, 6}, goes back over the space to 3 and gives the comma,
// {2, 3}. With no word in front, the result is empty at 0.
std::pair<int, int> WordBefore(std::u16string_view text, int position) {
  int end = WordAt(text, position).first;
  while (end > 0 && IsGapAt(text, end - 1)) {
    --end;
  }
  if (end == 0) {
    return {0, 0};
  }
  // The run that ends there: a gap or another kind stands behind it.
  return WordAt(text, end - 1);
}

std::pair<int, int> WordAfter(std::u16string_view text, int position) {
  const int size = SizeOf(text);
  // On a gap of spaces this is already the gap's end; on a line break after a word it is that
  // word's end, and the loop passes the breaks.
  int start = WordAt(text, position).second;
  while (start < size && IsGapAt(text, start)) {
    ++start;
  }
  if (start == size) {
    return {size, size};
  }
  // The run that starts there: a gap or another kind stands in front of it.
  return WordAt(text, start);
}

}  // namespace textview::engine
