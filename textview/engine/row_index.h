#pragma once

#include <algorithm>
#include <cstddef>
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
//
// An edit in a long text without spaces or line breaks moves every later row
// end, so the rows after an edit are wrapped again only as far as someone
// asks for them. The index keeps the rows it knows exactly (settled) in front;
// after them come rows of earlier texts, shifted by the edits since and all
// behind them (unsettled). They come in runs, each the exact rows of one
// earlier text from its first row on: rows from a row start depend on nothing
// before it, so where a new row starts on one of them, that run is exact from
// there to its end. Where a run ends, the row after its last one is not known,
// but after the last run, whose rows reach the end of the text. Every answer
// about a row or a position settles the rows it needs first, so it is always
// exact; only Count() is an estimate while rows are unsettled. The index
// reads the text it was last given (Rebuild, Update), which must stay in
// place until the next call.
class RowIndex {
 public:
  // Rows an edit wraps again past its end before leaving the rest until
  // asked: a few screens.
  static constexpr int kEagerRows = 256;

  // One empty row.
  explicit RowIndex(int eagerRows = kEagerRows) : eagerRows_(std::max(eagerRows, 0)) {}

  // Wraps the whole text at the width (1/64 pixel) in one pass.
  void Rebuild(std::u16string_view text, AdvanceTable& advances, int width);

  // After [start, start + removed) of the indexed text became [start, start +
  // inserted) of the given one: wraps again from the first row the edit can
  // change until the rows fall back into step with the old ones, or for
  // eagerRows rows past the edit, and shifts the starts after that.
  void Update(std::u16string_view text, AdvanceTable& advances, int start, int removed,
              int inserted);

  // The same text, now at another place in memory (its buffer was swapped).
  void Follow(std::u16string_view text) { text_ = text; }

  int Width() const { return width_; }
  int TextSize() const { return textSize_; }
  // The number of rows: exact once every row is settled, before that the
  // settled rows and the shifted rows of the last full wrap after them.
  int Count() const { return static_cast<int>(starts_.size()); }
  bool Settled() const { return settled_ == starts_.size(); }
  // Settles the rows up to the given one, or all of them where the text has
  // fewer.
  void SettleThrough(int row) const;
  // Whether the row exists, settled.
  bool Has(int row) const {
    SettleThrough(row);
    return row >= 0 && row < Count();
  }

  int Start(int row) const {
    SettleThrough(row);
    return starts_[static_cast<std::size_t>(row)];
  }
  // The start of the next row, or the end of the text for the last row.
  int End(int row) const { return Has(row + 1) ? Start(row + 1) : textSize_; }
  // The end of the row's characters, before its line break if it has one.
  int ContentEnd(std::u16string_view text, int row) const;
  // Whether the row ends at a line break rather than by wrapping (or the end).
  bool EndsWithLineBreak(std::u16string_view text, int row) const {
    return ContentEnd(text, row) != End(row);
  }
  // The row whose characters hold the position; a position at a row start
  // belongs to that row, the end of the text to the last row.
  int RowOf(int position) const;

  // Every row start, all settled.
  const std::vector<int>& Starts() const;

 private:
  // Wraps on from the last settled row until the row `row`, or a row starting
  // after `position`, is settled, or every row is.
  void Settle(int row, int position) const;
  // A new row starts on the unsettled start: the last start of its run,
  // which is settled up to there.
  std::size_t TakeRunEnd(std::size_t unsettled) const;
  // Replaces starts [from, to) by the given ones; the ends of runs among
  // them go, the others move along.
  void Replace(std::size_t from, std::size_t to, const std::vector<int>& starts) const;

  mutable std::vector<int> starts_{0};
  // How many of the first starts are settled.
  mutable std::size_t settled_ = 1;
  // The last unsettled start of each run but the last, ascending.
  mutable std::vector<std::size_t> runEnds_;
  std::u16string_view text_;
  AdvanceTable* advances_ = nullptr;
  int textSize_ = 0;
  int width_ = 0;
  int eagerRows_;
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

// The end of the run of spaces and tabs from the position.
inline int SkipBlanks(const char16_t* text, int size, int position) {
  while (position < size && (text[position] == u' ' || text[position] == u'\t')) {
    ++position;
  }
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
      if (x > width) {
        // The rest of the run hangs too, whatever its advances.
        position = SkipBlanks(data, size, position);
      }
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
