#include "app/line_break_map.h"

#include <algorithm>

namespace app {

LineBreakMap::LineBreakMap() : LineBreakMap(std::vector<int>{}) {}

LineBreakMap::LineBreakMap(const std::vector<int>& lineLengths)
    : lengths_(lineLengths.empty() ? std::vector<int>{0} : lineLengths) {
  shownStarts_.reserve(lengths_.size());
  int start = 0;
  for (const int length : lengths_) {
    shownStarts_.push_back(start);
    start += length + 1;
  }
  shownLength_ = start - 1;
}

int LineBreakMap::ToLogic(int shown) const {
  shown = std::clamp(shown, 0, shownLength_);
  const auto after = std::upper_bound(shownStarts_.begin(), shownStarts_.end(), shown);
  const int line = static_cast<int>(after - shownStarts_.begin()) - 1;
  return shown + line;
}

int LineBreakMap::ToShown(int logic, Between between) const {
  logic = std::clamp(logic, 0, LogicLength());
  // The last line that starts at or before the position.
  int low = 0;
  int high = LineCount() - 1;
  while (low < high) {
    const int middle = low + (high - low + 1) / 2;
    if (LogicStart(middle) <= logic) {
      low = middle;
    } else {
      high = middle - 1;
    }
  }
  const int offset = logic - LogicStart(low);
  if (offset <= lengths_[low]) {
    return shownStarts_[low] + offset;
  }
  // Between CR and LF: the break is the one shown character after the line.
  const int lineEnd = shownStarts_[low] + lengths_[low];
  return between == Between::kLineEnd ? lineEnd : lineEnd + 1;
}

}  // namespace app
