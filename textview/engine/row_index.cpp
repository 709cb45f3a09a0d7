#include "textview/engine/row_index.h"

#include <algorithm>

namespace textview::engine {

void RowIndex::Rebuild(std::u16string_view text, AdvanceTable& advances, int width) {
  width_ = width;
  textSize_ = static_cast<int>(text.size());
  starts_.assign(1, 0);
  WrapFrom(text, advances, width, 0, [this](int start) {
    starts_.push_back(start);
    return true;
  });
}

void RowIndex::Update(std::u16string_view text, AdvanceTable& advances, int start, int removed,
                      int inserted) {
  const int delta = inserted - removed;
  textSize_ += delta;
  // A row's end depends on the text up to the character that did not fit,
  // which lies at most at the start of the row after next, and on the unit
  // after it (a high surrogate's advance is a pair's or U+FFFD's): the edit
  // can move the ends of the two rows in front of the first row starting at
  // or after the unit before it.
  const int behind = std::max(0, start - 1);
  const int holding = RowOf(behind);
  const int first = std::max(0, Start(holding) == behind ? holding - 2 : holding - 1);

  std::vector<int> rewrapped;
  std::size_t old = static_cast<std::size_t>(first) + 1;
  std::size_t inStep = starts_.size();  // the first old row that the new rows fall back on
  WrapFrom(text, advances, width_, Start(first), [&](int rowStart) {
    if (rowStart >= start + inserted) {
      const int before = rowStart - delta;
      while (old < starts_.size() && starts_[old] < before) {
        ++old;
      }
      if (old < starts_.size() && starts_[old] == before) {
        inStep = old;
        return false;
      }
    }
    rewrapped.push_back(rowStart);
    return true;
  });

  for (std::size_t row = inStep; row < starts_.size(); ++row) {
    starts_[row] += delta;
  }
  const auto firstReplaced = starts_.begin() + first + 1;
  const auto lastReplaced = starts_.begin() + static_cast<std::ptrdiff_t>(inStep);
  const std::ptrdiff_t kept =
      std::min(lastReplaced - firstReplaced, static_cast<std::ptrdiff_t>(rewrapped.size()));
  std::copy_n(rewrapped.begin(), kept, firstReplaced);
  if (kept < lastReplaced - firstReplaced) {
    starts_.erase(firstReplaced + kept, lastReplaced);
  } else {
    starts_.insert(lastReplaced, rewrapped.begin() + kept, rewrapped.end());
  }
}

int RowIndex::ContentEnd(std::u16string_view text, int row) const {
  const int start = Start(row);
  const int end = End(row);
  if (end > start && text[static_cast<std::size_t>(end - 1)] == u'\n') {
    return end - 2 >= start && text[static_cast<std::size_t>(end - 2)] == u'\r' ? end - 2 : end - 1;
  }
  if (end > start && text[static_cast<std::size_t>(end - 1)] == u'\r') {
    return end - 1;
  }
  return end;
}

int RowIndex::RowOf(int position) const {
  const auto after = std::upper_bound(starts_.begin() + 1, starts_.end(), position);
  return static_cast<int>(after - starts_.begin()) - 1;
}

}  // namespace textview::engine
