#pragma once

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "textview/engine/advance_table.h"

namespace textview::engine {

// Where each visual row of a wrapped text starts. A row ends at a line break
// (CR LF, lone CR or lone LF, which belongs to the row) or where the next
// character does not fit the width: after the last run of spaces and tabs on
// the row, or before that character when the row has no such run. Spaces and
// tabs never wrap by themselves; they hang past the width. A row holds at
// least one character, and never splits a surrogate pair or a CR LF. A text
// ending in a line break has an empty last row.
class RowIndex {
 public:
  // One empty row.
  RowIndex() = default;

  // Wraps the whole text at the width (1/64 pixel) in one pass.
  void Rebuild(std::u16string_view text, AdvanceTable& advances, int width);

  // After [start, start + removed) of the indexed text became [start, start +
  // inserted) of the given one: wraps again from the first row the edit can
  // change until the rows fall back into step with the old ones, and shifts
  // the starts after that.
  void Update(std::u16string_view text, AdvanceTable& advances, int start, int removed,
              int inserted);

  int Width() const { return width_; }
  int Count() const { return static_cast<int>(starts_.size()); }
  int Start(int row) const { return starts_[static_cast<std::size_t>(row)]; }
  // The start of the next row, or the end of the text for the last row.
  int End(int row) const { return row + 1 < Count() ? Start(row + 1) : textSize_; }
  // The end of the row's characters, before its line break if it has one.
  int ContentEnd(std::u16string_view text, int row) const;
  // Whether the row ends at a line break rather than by wrapping (or the end).
  bool EndsWithLineBreak(std::u16string_view text, int row) const {
    return ContentEnd(text, row) != End(row);
  }
  // The row whose characters hold the position; a position at a row start
  // belongs to that row, the end of the text to the last row.
  int RowOf(int position) const;

  const std::vector<int>& Starts() const { return starts_; }

 private:
  std::vector<int> starts_{0};
  int textSize_ = 0;
  int width_ = 0;
};

// Where the plain characters from `position` on overflow the row: the first
// position at which the sum of advances from x would pass the width, or where
// a unit needs more than a lookup (see AdvanceTable::kSpecial). Returns that
// position; x becomes the sum up to it.
inline int AddUpPlain(const char16_t* text, int size, const std::int32_t* entries, int width,
                      int position, int& x) {
  int sum = x;
  // Four at a time: advances are never negative, so a block that stays within
  // the row has no unit that overflows it, and a special unit overflows.
  while (position + 4 <= size) {
    const int block = sum + entries[text[position]] + entries[text[position + 1]] +
                      entries[text[position + 2]] + entries[text[position + 3]];
    if (block > width) {
      break;
    }
    sum = block;
    position += 4;
  }
  while (position < size) {
    const int next = sum + entries[text[position]];
    if (next > width) {
      break;
    }
    sum = next;
    ++position;
  }
  x = sum;
  return position;
}

// Wraps from a row start and calls onRow(start) with the start of each
// following row, until it returns false or the text ends.
template <typename OnRow>
void WrapFrom(std::u16string_view text, AdvanceTable& advances, int width, int from,
              OnRow&& onRow) {
  const char16_t* const data = text.data();
  const int size = static_cast<int>(text.size());
  width = std::clamp(width, 0, AdvanceTable::kSpecial - 1);
  int rowStart = from;
  int position = from;
  int x = 0;
  while (position < size) {
    position = AddUpPlain(data, size, advances.Entries(), width, position, x);
    if (position == size) {
      return;
    }
    const char16_t c = data[position];
    if (c == u'\r' || c == u'\n') {
      position += LineBreakLengthAt(text, position);
      rowStart = position;
      x = 0;
      if (!onRow(position)) {
        return;
      }
      continue;
    }
    // The unit did not fit, or needs more than a lookup.
    const int advance = advances.At(text, position, x);
    const int step = IsHighSurrogate(c) && IsSurrogatePairAt(text, position) ? 2 : 1;
    // Spaces and tabs hang past the width; a row holds at least one character.
    if (c == u' ' || c == u'\t' || x + advance <= width || position == rowStart) {
      // Past the width only "past it" matters; the bound keeps a run of
      // millions of hanging spaces from overflowing x.
      x = std::min(x + advance, width + 1);
      position += step;
      continue;
    }
    // Break after the row's last space or tab, else before this character.
    int breakAt = position;
    for (int before = position; before > rowStart; --before) {
      const char16_t previous = data[before - 1];
      if (previous == u' ' || previous == u'\t') {
        breakAt = before;
        break;
      }
    }
    position = rowStart = breakAt;
    x = 0;
    if (!onRow(position)) {
      return;
    }
  }
}

}  // namespace textview::engine
