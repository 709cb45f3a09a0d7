#include "textview/engine/row_index.h"

#include <algorithm>
#include <climits>
#include <iterator>

namespace textview::engine {

void RowIndex::Rebuild(std::u16string_view text, AdvanceTable& advances, int width) {
  text_ = text;
  advances_ = &advances;
  width_ = width;
  textSize_ = static_cast<int>(text.size());
  starts_.assign(1, 0);
  WrapFrom(text, advances, width, 0, [this](int start) {
    starts_.push_back(start);
    return true;
  });
  settled_ = starts_.size();
  runEnds_.clear();
}

void RowIndex::Replace(std::size_t from, std::size_t to, const std::vector<int>& starts) const {
  const auto first = starts_.begin() + static_cast<std::ptrdiff_t>(from);
  const auto last = starts_.begin() + static_cast<std::ptrdiff_t>(to);
  const std::ptrdiff_t kept = std::min(last - first, static_cast<std::ptrdiff_t>(starts.size()));
  std::copy_n(starts.begin(), kept, first);
  if (kept < last - first) {
    starts_.erase(first + kept, last);
  } else {
    starts_.insert(last, starts.begin() + kept, starts.end());
  }
  const auto gone = std::lower_bound(runEnds_.begin(), runEnds_.end(), from);
  const auto moved = std::lower_bound(gone, runEnds_.end(), to);
  const std::size_t inserted = starts.size();
  for (auto end = moved; end != runEnds_.end(); ++end) {
    *end = *end - (to - from) + inserted;
  }
  runEnds_.erase(gone, moved);
}

std::size_t RowIndex::TakeRunEnd(std::size_t unsettled) const {
  const auto end = std::lower_bound(runEnds_.begin(), runEnds_.end(), unsettled);
  if (end == runEnds_.end()) {
    return starts_.size() - 1;
  }
  const std::size_t last = *end;
  runEnds_.erase(end);
  return last;
}

void RowIndex::Settle(int row, int position) const {
  const auto wanted = [row, position](std::size_t settledRow, int start) {
    return settledRow < static_cast<std::size_t>(std::max(row, 0)) && start <= position;
  };
  while (!Settled() && wanted(settled_ - 1, starts_[settled_ - 1])) {
    std::vector<int> wrapped;
    std::size_t unsettled = settled_;  // the first unsettled start not passed
    bool inStep = false;
    bool enough = false;
    WrapFrom(text_, *advances_, width_, starts_[settled_ - 1], [&](int start) {
      while (unsettled < starts_.size() && starts_[unsettled] < start) {
        ++unsettled;
      }
      if (unsettled < starts_.size() && starts_[unsettled] == start) {
        inStep = true;
        return false;
      }
      wrapped.push_back(start);
      // Stopping needs an unsettled row after this one: the rows after the
      // last one of the text are all known.
      enough = !wanted(settled_ + wrapped.size() - 1, start) && unsettled < starts_.size();
      return !enough;
    });
    if (inStep) {
      const std::size_t last = TakeRunEnd(unsettled);
      const std::size_t settled = settled_ + wrapped.size() + (last - unsettled) + 1;
      Replace(settled_, unsettled, wrapped);
      settled_ = settled;
    } else if (enough) {
      Replace(settled_, unsettled, wrapped);
      settled_ += wrapped.size();
    } else {
      // The end of the text.
      Replace(settled_, starts_.size(), wrapped);
      settled_ = starts_.size();
    }
  }
}

void RowIndex::SettleThrough(int row) const {
  if (static_cast<std::size_t>(std::max(row, 0)) >= settled_) {
    Settle(row, INT_MAX);
  }
}

void RowIndex::Update(std::u16string_view text, AdvanceTable& advances, int start, int removed,
                      int inserted) {
  text_ = text;
  advances_ = &advances;
  const int delta = inserted - removed;
  textSize_ += delta;
  // A row's end depends on the text up to the character that did not fit,
  // which lies at most at the start of the row after next, and on the unit
  // after it (a high surrogate's advance is a pair's or U+FFFD's): the edit
  // can move the ends of the two rows in front of the first row starting at
  // or after the unit before it. Where the settled rows end before that unit,
  // the edit leaves at least the rows up to two before the last settled one.
  const int behind = std::max(0, start - 1);
  const auto settledEnd = starts_.begin() + static_cast<std::ptrdiff_t>(settled_);
  const auto atOrAfter = std::lower_bound(starts_.begin(), settledEnd, behind);
  const int first = std::max(0, static_cast<int>(atOrAfter - starts_.begin()) - 2);

  std::vector<int> rewrapped;
  std::size_t old = static_cast<std::size_t>(first) + 1;  // the first old start not passed
  bool inStep = false;
  bool enough = false;
  int pastEdit = 0;  // new rows starting after the inserted text
  WrapFrom(text, advances, width_, starts_[static_cast<std::size_t>(first)], [&](int rowStart) {
    if (rowStart >= start + inserted) {
      const int before = rowStart - delta;
      while (old < starts_.size() && starts_[old] < before) {
        ++old;
      }
      if (old < starts_.size() && starts_[old] == before) {
        inStep = true;
        return false;
      }
      // The rest can wait where old rows remain after this one.
      enough = ++pastEdit > eagerRows_ && starts_.back() > before;
      if (enough) {
        old = static_cast<std::size_t>(
            std::upper_bound(starts_.begin() + static_cast<std::ptrdiff_t>(old), starts_.end(),
                             before) -
            starts_.begin());
      }
    }
    rewrapped.push_back(rowStart);
    return !enough;
  });

  const std::size_t kept = inStep || enough ? old : starts_.size();  // the first old start kept
  const std::size_t removedRows = kept - (static_cast<std::size_t>(first) + 1);
  std::size_t settled = 0;  // after the replacement
  if (inStep && kept < settled_) {
    settled = settled_ - removedRows + rewrapped.size();
  } else if (inStep) {
    settled = TakeRunEnd(kept) - removedRows + rewrapped.size() + 1;
  } else if (enough) {
    settled = static_cast<std::size_t>(first) + 1 + rewrapped.size();
    // The settled rows left after the eager ones are a run of their own.
    if (kept < settled_ && settled_ < starts_.size()) {
      runEnds_.insert(runEnds_.begin(), settled_ - 1);
    }
  } else {
    settled = rewrapped.size() + static_cast<std::size_t>(first) + 1;
  }
  for (std::size_t row = kept; row < starts_.size(); ++row) {
    starts_[row] += delta;
  }
  Replace(static_cast<std::size_t>(first) + 1, kept, rewrapped);
  settled_ = settled;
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
  Settle(INT_MAX, position);
  const auto settledEnd = starts_.begin() + static_cast<std::ptrdiff_t>(settled_);
  const auto after = std::upper_bound(starts_.begin() + 1, settledEnd, position);
  return static_cast<int>(after - starts_.begin()) - 1;
}

const std::vector<int>& RowIndex::Starts() const {
  SettleThrough(INT_MAX);
  return starts_;
}

}  // namespace textview::engine
